// "along the 60th parallel (60 N)": a latitude or longitude in brackets of
// its own, equal to the value already read for the one input of its axis
// the capability takes, says that value again: it is read with it. Where
// the capability takes another input of the axis (a true-scale latitude, a
// second longitude) that is open, the bracket is left to be placed.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void read_bracketed_restatements(ValueReaderState& s, const ReaderContext& c);

// A bracket right after a value read for an input that says the value again
// in words must agree with it: a number written alone ("2 (two)"), a number
// of what a count input counts ("k = 2 (three nearest neighbours)") or the
// word of an exponent ("power 2 (inverse-cube weighting)"). One that says
// another value doubts the reading, naming both.
void check_bracketed_restatements(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// A restatement set off after a value or a word (in brackets, between
// dashes, after "i.e.", "that is" or a comma) must say what was read:
// a direction the heading points ("180°, i.e. south"), the hemisphere of a
// latitude's or longitude's sign ("-33.87 (south of the equator)"), the
// choice the words outside it name ("row-standardised weights, i.e. with
// each row summing to one"). One that agrees is read with the value; one
// that says another thing, or names a value by a system the reading cannot
// compare ("k0 0.9999 (the UTM scale factor)"), or a size where the value is
// a count or a precision ("7 characters (cells about 5 km across)"), leaves
// the reading in doubt, naming both sayings.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Directions, hemispheres, choices and values named by a system: run once
// the choices are read.
void check_set_off_restatements(ValueReaderState& s, const ReaderContext& c);

// A size set aside inside a restatement of a count or a precision: run once
// every number is weighed.
void check_set_off_sizes(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

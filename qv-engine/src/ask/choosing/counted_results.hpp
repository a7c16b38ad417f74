// Whether a reading's result can answer a question that asks for a count.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "How many cells drain through ..." asks for a count: a reading whose target
// (or, naming none, its main result) is a code or a text (a D8 direction code, a band letter) answers something
// else, however well its words score, and is doubted. "How many metres"
// asks for a measure, not a count, and is left alone.
void check_counted_result(ValueReaderState& s, const ReaderContext& c);

// "How many flurbs are within 2 km of A?" counts a thing that no capability
// knows and that the question names nowhere else: no result of this reading
// is that count, whatever it counts.
void check_counted_thing(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

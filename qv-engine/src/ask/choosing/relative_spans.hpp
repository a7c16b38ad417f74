// Numbers said as a span from another value of the question.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "to a point 15 degrees further north", "a further 10° east", "15° beyond
// it", "20 km past there": a number said as how far beyond another value it
// lies is no value of its own. The end it gives is the start plus the span,
// which no input takes: a reading that placed the span as a value is doubted,
// naming the span.
void check_relative_spans(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

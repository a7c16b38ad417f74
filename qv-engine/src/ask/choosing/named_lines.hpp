// "Midpoint of the great ellipse between A and B", "midpoint by the great
// ellipse between ...", "vertex of the rhumb line joining A and B": the line between two points a result is asked of, named by
// words another capability's name says and this one's texts do not. That
// line is not the one this capability computes on, so the reading is in
// doubt, naming it.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_named_lines(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

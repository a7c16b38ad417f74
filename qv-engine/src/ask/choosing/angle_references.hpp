// A direction stated from another base than its input's: an azimuth the
// capability takes clockwise from north, written "from south", "from east",
// "from the y axis" or "relative to the ship's heading", is refused naming
// the base, never read as if from north.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_angle_references(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

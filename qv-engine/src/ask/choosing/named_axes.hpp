// A list of axes the question names as a frame ("north, east and down
// offsets") names results: where the capability gives results along some of them, each one
// named must be one it gives, "down" and "up" as much as "north".
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_named_axes(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

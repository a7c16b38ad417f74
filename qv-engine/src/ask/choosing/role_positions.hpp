// A role the capability places at the start of its list ("distances ...
// starting at 0 (the observer)") said to stand at its other end ("the
// observer is at the last point") is not where the capability reads it: the
// reading is doubted.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_role_positions(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// A profile written as pairs joined by arrows ("0 -> 312, 4000 -> 286"):
// the distances and the values along them.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Pairs "distance -> value" fill the capability's two lists of a profile:
// its first open list of distances and the list declared after it.
void read_profile_pairs(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// A bearing asked of a line whose bearing is constant.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A rhumb line keeps one bearing from end to end. "The initial bearing",
// "the final course", "the back azimuth" ask for a bearing that changes
// along the line (the great circle's, or the reverse one): a capability
// whose bearing is constant answers another value, and the reading is
// doubted. So is a bearing from one point to another asked with no word
// of the rhumb line: that is the geodesic's initial azimuth.
void check_constant_bearing(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

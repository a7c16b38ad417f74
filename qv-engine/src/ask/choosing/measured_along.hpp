// A stated length and the thing it was measured along.
#pragma once

#include <cstddef>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "8,4 cm is 420 m along the dike": the "along" phrase at `along` follows a
// length read as an input and says where that length lies, not a line the
// computation follows, for a capability that follows no line of its own
// (a map's scale). A capability that travels or measures along a line (a
// geodesic, a rhumb line, a profile, a parallel) keeps it as its method:
// "420 km along the zorblat from A" is a line it may not follow.
bool says_where_a_length_lies(const ValueReaderState& s, const ReaderContext& c, std::size_t along);

}  // namespace qv

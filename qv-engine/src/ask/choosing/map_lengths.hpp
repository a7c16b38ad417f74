// Whether a length read into a distance on the map is one a map can hold.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A distance measured on the map written in kilometres or miles ("How long
// would 2 km be on a 1:25000 map?") is the ground distance the question
// gives, whatever words placed it: read as a map distance it would answer a
// ground distance thousands of times too long. The reading is doubted,
// naming the value.
void check_map_lengths(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

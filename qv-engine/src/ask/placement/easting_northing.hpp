// A location written with the surveyor's labels, "E 104.0, N 207.5" or
// "easting 5210, northing 880": the x and y of a capability that computes
// in a plane and has no inputs of those names.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void read_easting_northing(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

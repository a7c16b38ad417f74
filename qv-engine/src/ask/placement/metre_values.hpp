// Lists and grids a capability reads in metres (a window of elevations, a
// profile's distances and ground heights, a DEM) that the question says are
// in another length unit ("elevations in feet", "distances (km)"): their
// values are converted into metres, so that a window in feet gives its
// ruggedness in metres, not feet called metres.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void convert_metre_values(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

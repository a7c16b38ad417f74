// Latitudes and longitudes given to a capability of planar coordinates.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The point-pattern, interpolation and polygon capabilities measure their
// points on a plane. A question that says its points are latitudes and
// longitudes (the words, or a datum such as WGS84, with no projection, grid
// or easting said) and has them read into those x and y inputs is doubted:
// distances and areas in degrees are no answer to it.
void check_geographic_points(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

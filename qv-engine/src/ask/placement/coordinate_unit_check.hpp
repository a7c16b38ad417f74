// A value in the coordinates' own units (a study area, a bandwidth), however
// it was placed, is read wrong when the question writes its lengths in more
// than one unit: "coordinates in m, study area 1 km2" is no area of 1.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_coordinate_units(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// A value in the coordinates' own units (a study area, a bandwidth), however
// it was placed, is read wrong when the question writes its lengths in more
// than one unit: "coordinates in m, study area 1 km2" is no area of 1. Two
// lines compared point by point, said in two units, are read wrong alike.
#pragma once

#include <optional>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The number a filled input holds, when it holds one number.
std::optional<double> held_number(const InputValue& v);

void check_coordinate_units(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

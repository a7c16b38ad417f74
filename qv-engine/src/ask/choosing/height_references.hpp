// Heights stated above the ground or above sea level, placed where another
// reference is meant.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A height said to be above the ground ("3000 m AGL", "flying 150 m above
// the ground") or above sea level ("420 m MSL", "1200 m above sea level")
// measures from something the question does not tie to the ellipsoid: with
// no ground height or geoid given, it is no ellipsoidal height, and a height
// above sea level is no height above the ground. Such a height placed in an
// input that measures from another reference is doubted, naming it. Runs
// once the inputs are collected.
void check_height_references(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

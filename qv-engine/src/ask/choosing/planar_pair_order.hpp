// Planar pairs said to be written y first.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The readers take planar pairs x first, as "(x, y)" writes them. A question
// that says its pairs are y first ("(y, x in km)", "as northing, easting")
// beside x and y inputs read from pairs is doubted: each point would be
// mirrored.
void check_planar_pair_order(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// Whether a grid of elevations is written as the capability reads it: rows
// from the north, columns from the west, heights in metres.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A capability whose grid runs from the north ("row 0 to the north") reads
// the first row written as the northern one. A question that says the
// south is at the top or first ("south at the top", "first row south",
// "rows S->N", "bottom row north"), or the east on the left, writes the grid
// the other way round, and the reading is doubted. So is a grid "in metres"
// whose heights the question gives in another unit ("heights in feet").
void check_grid_orientation(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

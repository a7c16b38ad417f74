// Values of a map written as a grid, "1 1 0 / 1 0 0 / 0 0 1" read "row by
// row": the one value per area of a capability whose weights matrix has a
// row and a column per area.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Whether the question numbers its areas "row by row" ("row-by-row", "by
// rows", "across each row").
bool says_row_by_row(const std::vector<Token>& tokens);

// A found grid whose cells are as many as the rows of the filled weights
// matrix fills, flattened row by row, the open list that matrix is square
// of; only where the question says the areas are numbered row by row.
void place_grid_values(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

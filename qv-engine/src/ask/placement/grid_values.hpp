// Values of a map written as a grid, "1 1 0 / 1 0 0 / 0 0 1" read "row by
// row": the one value per area of a capability whose weights matrix has a
// row and a column per area.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The two sides of a grid written at token k ("3 x 4", "2 by 2", "3 \u00d7 3",
// "4x4"), as written; `end` is one past its last token.
struct WrittenGridSides {
    std::size_t first = 0;
    std::size_t second = 0;
    std::size_t end = 0;
};
std::optional<WrittenGridSides> grid_sides_at(const std::vector<Token>& tokens, std::size_t k);

// The rows and columns of a rectangular array of numbers; nothing otherwise.
std::optional<std::pair<std::size_t, std::size_t>> grid_shape(const JsonValue& list);

// Whether the question numbers its areas "row by row" ("row-by-row", "by
// rows", "across each row").
bool says_row_by_row(const std::vector<Token>& tokens);

// A found grid whose cells are as many as the rows of the filled weights
// matrix fills, flattened row by row, the open list that matrix is square
// of; only where the question says the areas are numbered row by row.
void place_grid_values(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

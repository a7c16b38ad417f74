// A matrix written as its rows in brackets one after another: "[250, 247,
// 245], [252, 248, 244], [255, 251, 246]".
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/pack/pack.hpp"
#include "qv-engine/src/text/json.hpp"

namespace qv {

struct BracketRows {
    JsonValue matrix;                  // the rows as one array of arrays
    std::vector<std::size_t> covered;  // the rows and the commas or "and" between them
};

// The run of at least two bracketed rows of numbers from t, all as long (two
// numbers or more), none of them used.
std::optional<BracketRows> bracket_rows_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                           std::size_t t);

// A capability whose lists are matrices only (a DEM, a window, a confusion
// matrix): rows in brackets can be no vectors of its own.
bool takes_matrices_only(const Procedure& p);

}  // namespace qv

// Values written as pairs joined by an arrow, one pair after another: a
// profile "0 -> 312, 4000 -> 286, 8000 -> 251" or "0 m → 120 m, 200 m → 118"
// on lines of their own or between commas, or joined by a colon written on to
// the first value, "0: 620, 5000: 595", or side by side each with its unit,
// "0 km 248 m, 1.5 km 231 m". Each side is a column; a unit
// written on some values of a column is the unit of the whole column.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

struct ArrowColumn {
    std::vector<double> values;      // as written
    std::optional<UnitReading> unit;  // the one unit written in the column, if any
};

struct ArrowPairs {
    ArrowColumn from;
    ArrowColumn to;
    std::vector<std::size_t> covered;  // the numbers, units, arrows and the separators between pairs
    bool one_unit = true;              // false when a column is written in two units: no sound reading
};

// The arrow at k, "->" (two signs) or "→": the tokens it spans, 0 when none.
std::size_t arrow_length(const std::vector<Token>& tokens, std::size_t k);
// The tokens of a two-way arrow at k, "<->" or "\u2194" (a link both ways); 0 when none.
std::size_t two_way_arrow_length(const std::vector<Token>& tokens, std::size_t k);

// The run of at least `min_pairs` arrow pairs from t, none of its tokens
// used.
std::optional<ArrowPairs> arrow_pairs_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                         std::size_t t, std::size_t min_pairs);

}  // namespace qv

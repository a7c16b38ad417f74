// Points written as tuples one after another: "(0, 0, 52), (50, 0, 55) and
// (100, 0, 61)", every tuple as long, read as the columns of their
// coordinates; and the labels written before points.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

struct TupleRun {
    std::vector<std::vector<double>> columns;  // one per coordinate, one entry per tuple
    std::vector<std::size_t> covered;          // the tuples' tokens and the commas and "and" between
};

// The run of at least `min_tuples` tuples of `width` numbers from t, none
// of them used.
std::optional<TupleRun> tuple_run_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t,
                                     std::size_t width, std::size_t min_tuples);

// The tokens of a point's label written right before it, "A(10,10)",
// "P1 (2, 3)", "#4 (180, 420)": a short code that starts with a capital, or
// "#" and a whole number. 0 when the tokens at k are no label.
std::size_t point_label_length(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k);

}  // namespace qv

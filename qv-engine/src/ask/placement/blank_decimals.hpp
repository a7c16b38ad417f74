// Values written with decimal commas and parted by blanks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Values written with decimal commas and parted by blanks: "x = 1,5 2,5 4,0
// 6,5", "readings: 12,5 14,0 9,5". Two such values at least, each digits, a
// comma and digits written together. The run is read whole or not at all:
// `doubt` says why it may be read otherwise (a pair grouped in thousands,
// "1,200"; a number after it of another shape; points of the plane as
// likely as values), and the caller refuses naming it.
struct BlankDecimals {
    std::vector<double> values;
    std::vector<std::size_t> covered;
    std::string written;
    std::string doubt;
};

std::optional<BlankDecimals> blank_decimal_run(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t);

// Whether the label before token t ("x =", "ys:") names one axis, whose values
// are single numbers, never points.
bool one_axis_label_before(const std::vector<Token>& tokens, std::size_t t);

}  // namespace qv

// Reading decimal number text that the JSON grammar does not cover ("1.",
// ".5", "+2", "inf").
#pragma once

#include <optional>
#include <string_view>

namespace qv {

// The whole text as an optional "+" or "-" and either a decimal literal
// (digits with at most one point and at least one digit, then an optional
// exponent) or inf, infinity, nan in any letter case. The nearest float:
// overflow gives an infinity, underflow a zero.
std::optional<double> read_decimal(std::string_view text);

}  // namespace qv

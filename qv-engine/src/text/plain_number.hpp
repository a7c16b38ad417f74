// Numbers for people to read: plain digits, never an exponent, within the
// range where plain digits stay readable, grouped in threes.
#pragma once

#include <optional>
#include <string>

namespace qv {

// x to `significant` digits in plain notation: the integer digits never
// rounded away, trailing zeros of the fraction dropped, and a run of five or
// more integer digits grouped in threes with a narrow no-break space
// ("5 411 717.18", "1234"). Nothing when x is not finite, or |x| (zero
// aside) is below 1e-4 or, once rounded, not below `plain_below`.
std::optional<std::string> grouped_plain_number(double x, unsigned significant, double plain_below);

}  // namespace qv

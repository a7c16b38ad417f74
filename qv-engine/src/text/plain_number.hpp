// Numbers for people to read: plain digits, never an exponent, within the
// range where plain digits stay readable, grouped in threes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// x to `significant` digits in plain notation: the integer digits never
// rounded away, trailing zeros of the fraction dropped, and a run of five or
// more integer digits grouped in threes with a narrow no-break space
// ("5 411 717.18", "1234"). Nothing when x is not finite, or |x| (zero
// aside) is below 1e-4 or, once rounded, not below `plain_below`.
std::optional<std::string> grouped_plain_number(double x, unsigned significant, double plain_below);

// x to `significant` digits times a power of ten, as a person writes a
// number too small or too large for plain digits: "3.483 × 10⁻⁵" (narrow
// no-break spaces around the sign, so that it never breaks across lines),
// trailing zeros of the digits dropped. "nan", "inf", "-inf" when x is not
// finite.
std::string power_of_ten_text(double x, unsigned significant);

// Digits and minus signs raised: "-5" as "⁻⁵".
std::string superscript_text(std::string_view digits);

// x plain and grouped (as grouped_plain_number) where plain digits stay
// readable, else as power_of_ten_text: never a program's "e" form.
std::string people_number_text(double x, unsigned significant, double plain_below);

// Digits the engine computes a value to, and the limit of plain notation,
// with which an answer's values are written.
inline constexpr unsigned kAnswerDigits = 12;
inline constexpr double kPlainNumberLimit = 1e15;

// A value as the answer writes it, with every digit computed: plain and
// grouped below kPlainNumberLimit ("5 411 717.17687"), else times a power
// of ten ("6.70552253723 × 10⁻⁷").
// The figures write a value the answer shows with it too, so that one value
// reads the same in the answer and in a caption or legend.
std::string answer_number_text(double x);

}  // namespace qv

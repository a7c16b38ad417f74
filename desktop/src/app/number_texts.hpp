// How the window writes a computed number: the answer with every digit the
// engine computed, the explanation with six; both plain from 1e-4 up to
// 1e15 and grouped as the figures group ("5 411 717.18"), so that one value
// reads the same wherever it shows.
#pragma once

#include <string>

namespace desk {

// Digits the engine computes a value to: the answer shows them all.
inline constexpr unsigned kAnswerDigits = 12;
inline constexpr unsigned kExplanationDigits = 6;
// Below this, numbers are written plainly; from it on with an exponent.
inline constexpr double kPlainNumberLimit = 1e15;

std::string answer_number_text(double x);
// Six significant digits, the integer digits never rounded away.
std::string explanation_number_text(double x);

}  // namespace desk

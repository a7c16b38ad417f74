// How the window writes a computed number: with every digit the engine
// computed wherever the value shows (the answer, its explanation, the
// figures' captions), so that one value reads the same everywhere; plain
// from 1e-4 up to 1e15 and grouped as the figures group ("5 411 717.17687"),
// else times a power of ten ("3.48324957522 × 10⁻⁵"), never a program's
// exponent form.
#pragma once

#include <string>

#include "qv-engine/src/text/plain_number.hpp"

namespace desk {

using qv::kAnswerDigits;
using qv::kPlainNumberLimit;
// The state report's short form of a value.
inline constexpr unsigned kSummaryDigits = 6;

using qv::answer_number_text;
// Six significant digits, the integer digits never rounded away.
std::string summary_number_text(double x);

}  // namespace desk

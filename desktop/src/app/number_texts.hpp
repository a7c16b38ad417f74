// How the window writes a computed number: the answer with every digit the
// engine computed, the explanation with six; both plain from 1e-4 up to
// 1e15 and grouped as the figures group ("5 411 717.18"), so that one value
// reads the same wherever it shows.
#pragma once

#include <string>

#include "qv-engine/src/text/plain_number.hpp"

namespace desk {

// The answer shows every digit the engine computed (the engine's own
// writer, which the figures share); below the limit, numbers are written
// plainly, from it on with an exponent.
using qv::kAnswerDigits;
using qv::kPlainNumberLimit;
inline constexpr unsigned kExplanationDigits = 6;

using qv::answer_number_text;
// Six significant digits, the integer digits never rounded away.
std::string explanation_number_text(double x);

}  // namespace desk

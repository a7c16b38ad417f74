// A value the question says someone gives for a result ("my teacher says s
// is 4") is set aside by the reader; once the answer is computed it is
// compared with the answer's value, and the comparison said beside it.
#pragma once

#include <string>
#include <vector>

#include "qv-engine/src/answer/answer.hpp"
#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// One sentence per claimed result the answer holds as a number: whether the
// claim agrees with it to the claim's written digits.
std::vector<std::string> compare_claims(const std::vector<LeftoverValue>& left_over, const std::vector<AnswerValue>& values);

}  // namespace qv

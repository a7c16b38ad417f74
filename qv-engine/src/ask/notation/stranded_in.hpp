#pragma once

#include <string>
#include <vector>

namespace qv {

// "What UTM zone is 40.4168, -3.7038 in?", "Which grid square does 52.1, 4.3
// fall in?": a sentence that opens with "what" or "which" and a noun, and
// says where something is, lies or falls, ends with the preposition its
// asked noun needs, so the "in" before its "?" is no unit. "What is 3 in?"
// opens with the verb and stays a length in inches. `words` are the
// sentence's words before that "in", lower-cased, in order.
bool ends_with_stranded_in(const std::vector<std::string>& words);

}  // namespace qv

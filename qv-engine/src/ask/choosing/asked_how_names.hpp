// "How long is the semi-major axis?", "how wide is the swath width?": the
// result asked after "how", a word of measure and "is the", named by its
// own name and closing its sentence.
#pragma once

#include <string>
#include <vector>

#include "qv-engine/src/ask/reader/reader_base.hpp"

namespace qv {

// The words of the thing so asked when they are one result's own name
// (every word of it, or every word they say held by its own name and no
// other's); empty otherwise.
std::vector<std::string> own_result_asked_how(const Procedure& p, const std::vector<Token>& tokens);

}  // namespace qv

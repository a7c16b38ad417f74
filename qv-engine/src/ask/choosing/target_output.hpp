// The output of a capability that a question asks for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/reader/reader_base.hpp"

namespace qv {

// The symbol of the one output the question's words single out, or nothing.
std::optional<std::string> find_target_output(const Procedure& procedure, const std::vector<Token>& tokens);

// Asked words in normal form with the pieces of hyphenated words, stop words
// and dataset words left out; repeats kept.
std::vector<std::string> target_words(const std::vector<Token>& tokens);

}  // namespace qv

// Words that say what the data's values stand for, "(1 = neighbour)", "1
// means the regions share a border": a legend, never the question's topic.
#pragma once

#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

// One flag per token: a word of a legend that follows a small whole number
// and "=", "means" or "is", up to the end of its bracket or clause.
std::vector<bool> legend_word_flags(const std::vector<Token>& tokens);

}  // namespace qv

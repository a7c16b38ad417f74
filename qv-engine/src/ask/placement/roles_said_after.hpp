// A role said with "as" right after a point: "the mast at 57.15, -2.09,
// 95 m as the observer and the tower at ... as the target". The role is
// that point's, never the next one's, though its word stands before it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "qv-engine/src/ask/notation/role_words.hpp"

namespace qv {

// The role the words right after a point's last token give it: an optional
// comma, "as", a determiner and a role word ("as the observer", "as
// target"); nothing otherwise.
std::optional<WordRole> role_said_as_after(const std::vector<Token>& tokens, std::size_t last);

// Whether the role word at k is so said of the value that ends right
// before `stop`.
bool role_said_of_value_before(const std::vector<Token>& tokens, std::size_t k, std::size_t stop);

}  // namespace qv

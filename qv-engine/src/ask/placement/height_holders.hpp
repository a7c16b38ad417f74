// The things a question gives heights to at the two ends of a line of sight,
// and the role its words give each: "Can a 2 m tall observer see the top of
// a 30 m mast?" makes 2 m the observer's and 30 m the target's; "From the top
// of a 30 m tower, can I see a 2 m person?" the other way round.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/role_words.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

struct HolderRole {
    std::optional<WordRole> role;  // none: the words give two roles
    std::string words;             // the words that gave the roles, as written ("observer", "see")
};

// The role of the thing whose height is the number at t, its unit taking
// `width` more tokens; none when the words say nothing of it.
std::optional<HolderRole> height_holder_role(const std::vector<Token>& tokens, std::size_t t, std::size_t width);

// "origin and point heights 500 m and 12000 m", "the heights of the
// observer and the target are 2 m and 30 m", "heights 650 m and 500 m
// respectively" after the point and the origin are named: the roles of the
// two heights whose values start at `first` and `second` (the second's unit
// ends before `after`), in the order of the things named; none when no such
// things are named. Two equal roles are returned as they are: the words
// contradict each other.
std::optional<std::pair<WordRole, WordRole>> respective_roles(const std::vector<Token>& tokens, std::size_t first,
                                                              std::size_t second, std::size_t after);

}  // namespace qv

// The unit a question says one of its quantities is written in, in words
// of their own rather than after each number: "(lengths in m)", "travel
// times are in minutes", "elevations (ft)".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

// The unit said for the quantity one of `nouns` names: a unit word after
// "in" within a few words of the noun ("lengths are given in m"), alone in
// brackets just after it ("elevations (ft)"), or once after a run of numbers
// it heads ("distances 0, 1, 2 km"), as `unit_name` names it
// (empty for a word that is no such unit). Empty when none is said, or when
// two different units are.
std::string said_unit(const std::vector<Token>& tokens, std::initializer_list<std::string_view> nouns,
                      std::string (*unit_name)(std::string_view lower_word));

}  // namespace qv

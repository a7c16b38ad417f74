// The words that give a thing a question names its role: the first of two
// points (from, observer, start ...), the second (to, target ...), a map's
// centre or a local frame's origin (centre, origin ...), the verbs of
// looking whose subject looks and whose object is looked at ("the balloon
// must aim its camera at the dish"), and the nouns whose height a question
// states for one end of a line of sight ("a 2 m tall observer").
//
// The rows are in role_words.cpp, one `RoleWord` a row: the word as it
// is written, lower case; the role it gives; and how it gives it (`RoleSort`).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

enum class WordRole : std::uint8_t { First, Second, Centre };

enum class RoleSort : std::uint8_t {
    Point,    // said next to a stated point or a name: "from", "to", "origin", "observer"
    Looking,  // a verb of looking: its subject is the first, what it looks at the second
    Holder,   // a noun that holds one end of a line of sight: "observer", "eye", "target"
    Place,    // a noun that makes the centre after it a place: "town centre", "event center"
    Speaker,  // a possessive: the writer's ("my": the first end) or another person's ("his": the other end)
};

struct RoleWord {
    std::string_view word;
    WordRole role = WordRole::First;
    RoleSort sort = RoleSort::Point;
};

// The row of `word` (lower case) of the sort, or none.
std::optional<WordRole> role_of_word(std::string_view word, RoleSort sort);

// The role of the point and end words a code written in capitals
// abbreviates, its letters in the word's order from its first ("TGT":
// target, "BS": base); none when it abbreviates none or words of both roles.
std::optional<WordRole> role_abbreviated_by(std::string_view code);

// Whether the token at k is a verb of looking: "aim", "sees", "pointed"; a
// "point" only after a word that makes it a verb ("must point", "to point"),
// and "look" not in "look angles".
bool is_looking_verb(const std::vector<Token>& tokens, std::size_t k);

// Whether the centre word at k names the place of a thing rather than a
// map's centre or a frame's origin: "the town centre", "event center",
// "the city's centre", "the Barbican Centre", "the centre of Geneva",
// "centre of town"; not "the map's centre", "projection centre", "a chart
// whose centre is", "centre of the map".
bool is_place_centre(const std::vector<Token>& tokens, std::size_t k);

}  // namespace qv

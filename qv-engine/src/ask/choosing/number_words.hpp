// The words on one number of the question, as the last check of a reading
// weighs them: its value, the word in its unit's place, the nouns it counts,
// the label of the item it belongs to, and the words that introduce it.
// "Metro has 8900000 people": value 8900000, counts "person", label "Metro",
// introduced by "has". "false easting 500000 links": the word "links" stands
// in the unit's place, and no unit table knows it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

struct NumberWords {
    std::size_t position = 0;
    double value = 0.0;
    bool unit_known = false;               // a unit table reads the tokens after it ("m", "km/h", "°")
    std::optional<std::size_t> word_after;  // the word right after it, when a word stands there
    std::vector<std::string> counted;       // normal forms of the nouns after it: "columns of pixels" column, pixel
    std::string label;                      // "Metro" of "Metro has 8900000 people", "B" of "B: 80"
    std::vector<std::string> intro;         // normal forms of the words before it in its clause, nearest first, at most 3
};

NumberWords number_words(const std::vector<Token>& tokens, std::size_t position);

// The number and the words after it that the record read, as written:
// "5472 columns of pixels".
std::string number_phrase(const std::vector<Token>& tokens, const NumberWords& w);

}  // namespace qv

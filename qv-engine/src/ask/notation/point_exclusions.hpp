// Points a question names to leave out of the points it states: "exclude
// D", "without C", "except station B", "leaving out D", "but not A and C".
// The phrases are the table's words of leaving out; one turned by a
// negation ("do not leave out D", "never drop D") keeps what it names, and
// one in doubt ("maybe drop D?") is neither read nor kept.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

struct LeftOutPoints {
    std::vector<std::string> labels;  // as written, "D", "P2", "#4"
    std::vector<std::size_t> tokens;  // the words that leave them out and the labels
    std::vector<std::size_t> kept;    // phrases that say to keep what they name ("never drop D")
};

// The labels every phrase of leaving out names, among tokens not yet used.
LeftOutPoints left_out_points(const std::vector<Token>& tokens, const TokenMarks& used);

// The label written right before the point at p ("B(3,4)", "#4 (1, 2)"),
// empty when none.
std::string label_before(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t p);

}  // namespace qv

// Points a question names to leave out of the points it states: "exclude
// D", "without C", "except B", "leaving out D", "but not A and C".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

struct LeftOutPoints {
    std::vector<std::string> labels;  // as written, "D", "P2", "#4"
    std::vector<std::size_t> tokens;  // the words that leave them out and the labels
};

// The labels every phrase of leaving out names, among tokens not yet used.
LeftOutPoints left_out_points(const std::vector<Token>& tokens, const std::vector<bool>& used);

// The label written right before the point at p ("B(3,4)", "#4 (1, 2)"),
// empty when none.
std::string label_before(const std::vector<Token>& tokens, const std::vector<bool>& used, std::size_t p);

}  // namespace qv

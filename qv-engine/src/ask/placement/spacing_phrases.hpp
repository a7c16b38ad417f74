// The words that give a length as the spacing of points along a line.
#pragma once

#include <cstddef>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

// The numbers written as a spacing, each by its position: "every 50 m",
// "with 50 m spacing", "50 m apart", "at 50 m intervals", "a spacing of
// 50 m", "spaced 50 m", "interval: 50 m". `unit_length(k)` is the number of
// tokens of the unit after the number at k (0 when none is read there): the
// words after the unit are weighed past it. Numbers already used are left out.
template <class UnitLength>
std::vector<std::size_t> spacing_numbers(const std::vector<Token>& tokens, const TokenMarks& used, UnitLength unit_length);

// Whether the word opens a spacing before its number ("every", "spacing",
// "spaced", "interval") or closes one after the number's unit ("spacing",
// "apart", "intervals").
bool spacing_word_before(const Token& word);
bool spacing_word_after(const Token& word);
// "of", "=", ":", "at" between a spacing word and its number.
bool spacing_joiner(const Token& word);

template <class UnitLength>
std::vector<std::size_t> spacing_numbers(const std::vector<Token>& tokens, const TokenMarks& used, UnitLength unit_length) {
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Number || used[k]) continue;
        const std::size_t unit = unit_length(k);
        if (unit == 0) continue;
        std::size_t b = k;
        if (b > 0 && spacing_joiner(tokens[b - 1])) --b;
        const bool before = b > 0 && spacing_word_before(tokens[b - 1]);
        const std::size_t a = k + 1 + unit;
        const bool after = a < tokens.size() && spacing_word_after(tokens[a]);
        if (before || after) out.push_back(k);
    }
    return out;
}

}  // namespace qv

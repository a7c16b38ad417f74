/*
 * Marks the words that explain a coded value, so that a caller can tell them from the question's
 * topic. A legend is recognised by a small whole number, a sign of meaning after it and an opening
 * before it; the words that follow are then flagged token by token.
 */
#include "qv-engine/src/ask/choosing/legend_words.hpp"

#include <cmath>
#include <string_view>

namespace qv {

namespace {

constexpr std::size_t kLongestLegend = 6;

// Whole numbers from 0 to 9 only: 1 passes, while 0.5 and 12 do not.
bool legend_value(const Token& t) {
    return t.kind == TokenKind::Number && t.value >= 0.0 && t.value <= 9.0 && std::trunc(t.value) == t.value;
}

bool says_means(const Token& t) {
    return t.text == "=" || t.lower == "means" || t.lower == "meaning" || t.lower == "denotes" ||
           t.lower == "indicates" || t.lower == ":";
}

}  // namespace

std::vector<bool> legend_word_flags(const std::vector<Token>& tokens) {
    std::vector<bool> flags(tokens.size(), false);
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (!legend_value(tokens[i]) || !says_means(tokens[i + 1])) continue;
        // inside brackets, "(1 = neighbour)", or after "where"/"with": "where 1 = shares a border"
        const bool bracketed = i > 0 && tokens[i - 1].text == "(";
        const bool introduced = i > 0 && (tokens[i - 1].lower == "where" || tokens[i - 1].lower == "with");
        if (!bracketed && !introduced) continue;
        std::size_t k = i + 2;
        // Flagging stops at the first token that is not a word, or after six words, so a legend
        // without a closing bracket cannot claim the rest of the question.
        for (std::size_t words = 0; k < tokens.size() && words < kLongestLegend; ++k, ++words) {
            if (tokens[k].kind != TokenKind::Word) break;
            flags[k] = true;
        }
        // a legend of both values: "(1 = neighbours, 0 = not)"
        if (bracketed && k + 3 < tokens.size() && tokens[k].text == "," && legend_value(tokens[k + 1]) &&
            says_means(tokens[k + 2])) {
            // The second value needs its own pass, because it follows a comma and the outer loop
            // asks for a bracket, "where" or "with" before the number. In "(1 = neighbours, 0 =
            // not)" k stops on the comma, k + 1 is the 0, k + 2 the "=", and flagging starts at
            // "not".
            for (std::size_t j = k + 3, words = 0; j < tokens.size() && words < kLongestLegend; ++j, ++words) {
                if (tokens[j].kind != TokenKind::Word) break;
                flags[j] = true;
            }
        }
    }
    return flags;
}

}  // namespace qv

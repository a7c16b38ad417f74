/*
 * Walks the name's adjacent token pairs; a single pair that shows the word standing alone, or its
 * qualifier present in the question, settles the answer as false.
 */
#include "qv-engine/src/ask/choosing/compound_heads.hpp"

#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

bool head_said_without_its_compound(std::string_view name, std::string_view word, const WordSet& question) {
    const std::vector<Token> tokens = tokenize_text(name);
    bool headed = false;
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        const Token& before = tokens[k - 1];
        if (tokens[k].kind != TokenKind::Word || normalize_word(tokens[k].lower) != word) continue;
        if (before.kind != TokenKind::Word || is_stop_word(before.lower)) return false;  // said alone in the name too
        // For "rhumb line" and "line", a question with "rhumb" gives false; without it, true.
        if (question.count(normalize_word(before.lower))) return false;
        headed = true;
    }
    return headed;
}

}  // namespace qv

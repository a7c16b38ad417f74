/*
 * Tells whether a word of the question labels data already placed, by following it to the first
 * colon or equals sign within a few tokens and testing that the next token is a number or list
 * marked as input.
 */
#include "qv-engine/src/ask/choosing/data_labels.hpp"

#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

// The longest label read before its colon: "households per node 0-7".
constexpr std::size_t kMaxLabel = 6;

}  // namespace

bool labels_placed_values(const std::vector<Token>& tokens, const TokenMarks& used, std::string_view word) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || normalize_word(without_apostrophes(tokens[i].lower)) != word) continue;
        for (std::size_t k = i + 1; k < tokens.size() && k <= i + kMaxLabel; ++k) {
            if (is_sentence_mark(tokens[k])) break;
            if (tokens[k].text != ":" && tokens[k].text != "=") continue;
            const std::size_t v = k + 1;
            if (v < tokens.size() && v < used.size() && used[v].use == TokenUse::Input &&
                (tokens[v].kind == TokenKind::Number || tokens[v].kind == TokenKind::List)) {
                return true;
            }
            // Only the first colon or equals sign after the word counts; a later occurrence of the
            // word still gets its own try.
            break;
        }
    }
    return false;
}

}  // namespace qv

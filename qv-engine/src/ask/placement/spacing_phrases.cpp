/*
 * Matches one token at a time against fixed word lists, from which spacing_numbers decides whether
 * a number with a unit is a spacing.
 */
#include "qv-engine/src/ask/placement/spacing_phrases.hpp"

#include <string_view>

namespace qv {

namespace {

bool is_word_of(const Token& word, std::initializer_list<std::string_view> words) {
    if (word.kind != TokenKind::Word) return false;
    for (std::string_view w : words) {
        if (word.lower == w) return true;
    }
    return false;
}

}  // namespace

bool spacing_word_before(const Token& word) {
    return is_word_of(word, {"every", "spacing", "spaced", "interval", "intervals", "step"});
}

bool spacing_word_after(const Token& word) {
    return is_word_of(word, {"spacing", "spaced", "apart", "interval", "intervals", "steps"});
}

bool spacing_joiner(const Token& word) {
    // "=" and ":" are compared by text, since is_word_of refuses tokens that are not words.
    return word.text == "=" || word.text == ":" || is_word_of(word, {"of", "at"});
}

}  // namespace qv

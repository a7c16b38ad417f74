#include "qv-engine/src/ask/choosing/number_words.hpp"

#include "qv-engine/src/ask/notation/text_values.hpp"

namespace qv {

namespace {

constexpr std::size_t kCountedReach = 4;  // "columns of pixels across"
constexpr std::size_t kIntroReach = 3;

bool is_word_at(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Word;
}

bool starts_upper(const Token& t) { return !t.text.empty() && t.text[0] >= 'A' && t.text[0] <= 'Z'; }

}  // namespace

NumberWords number_words(const std::vector<Token>& tokens, std::size_t position) {
    NumberWords w;
    w.position = position;
    if (position >= tokens.size()) return w;
    w.value = tokens[position].value;
    w.unit_known = read_unit_tokens(tokens, position).has_value();
    if (is_word_at(tokens, position + 1)) w.word_after = position + 1;
    if (!w.unit_known) {
        // the nouns it counts: words after it, across "of", to the first other small word
        for (std::size_t k = position + 1; k < tokens.size() && k <= position + kCountedReach; ++k) {
            if (!is_word_at(tokens, k)) break;
            if (tokens[k].lower == "of") continue;
            if (is_stop_word(tokens[k].lower)) break;
            w.counted.push_back(normalize_word(tokens[k].lower));
        }
    }
    // the item it belongs to: "Metro has 8900000", "B: 80", "Metro 8900000"
    if (position >= 1) {
        std::size_t k = position - 1;
        if ((tokens[k].text == ":" || tokens[k].text == "=" ||
             (tokens[k].kind == TokenKind::Word && one_of(tokens[k].lower, {"has", "had", "have", "with", "is"}))) &&
            k >= 1) {
            --k;
        }
        // a name, or the noun of an item that has the number ("the capital has 8900000")
        const bool joined = k + 1 < position;
        if (is_word_at(tokens, k) && (starts_upper(tokens[k]) || (joined && !is_stop_word(tokens[k].lower)))) {
            w.label = tokens[k].text;
        }
    }
    for (std::size_t k = position; k-- > 0 && w.intro.size() < kIntroReach;) {
        if (tokens[k].kind != TokenKind::Word) break;
        if (is_stop_word(tokens[k].lower)) continue;
        w.intro.push_back(normalize_word(tokens[k].lower));
    }
    return w;
}

std::string number_phrase(const std::vector<Token>& tokens, const NumberWords& w) {
    if (w.position >= tokens.size()) return {};
    std::string out = tokens[w.position].text;
    std::size_t end = w.position + 1;
    if (!w.counted.empty()) {
        std::size_t seen = 0;
        while (end < tokens.size() && seen < w.counted.size()) {
            if (tokens[end].lower != "of") ++seen;
            ++end;
        }
    } else if (w.word_after) {
        end = *w.word_after + 1;
    }
    for (std::size_t k = w.position + 1; k < end; ++k) {
        if (tokens[k].space_before) out += ' ';
        out += tokens[k].text;
    }
    return out;
}

}  // namespace qv

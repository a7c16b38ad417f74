/*
 * Builds the record of one number by scanning the tokens around it, then turns that record back
 * into text. number_words walks forward for a unit or counted nouns, and backward for a label and
 * introducing words. number_phrase retraces the forward walk from the record's position and noun
 * count, so it needs the same token list the record was built from.
 */
#include "qv-engine/src/ask/choosing/number_words.hpp"

#include "qv-engine/src/ask/notation/text_values.hpp"

namespace qv {

namespace {

constexpr std::size_t kCountedReach = 3;  // "columns of pixels"
constexpr std::size_t kIntroReach = 3;
constexpr std::size_t kLabelReach = 4;  // "Metro is home to"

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
    // Nouns are gathered only when no unit was read, so a unit word is not also taken for a
    // counted thing. A stop word or non-word ends the walk.
    if (!w.unit_known) {
        // the nouns it counts: the word after it, and the word after "of"
        // ("columns of pixels")
        for (std::size_t k = position + 1; k < tokens.size() && k <= position + kCountedReach; ++k) {
            if (!is_word_at(tokens, k) || is_stop_word(tokens[k].lower)) break;
            w.counted.push_back(normalize_word(tokens[k].lower));
            // A noun is followed by another only across "of". For "5472 columns of pixels" k goes
            // from position + 1 to position + 3, the last place in reach, so at most two nouns are
            // kept.
            if (k + 2 >= tokens.size() || tokens[k + 1].lower != "of") break;
            ++k;
        }
    }
    // the item it belongs to: "Metro has 8900000", "the capital has 8900000", "B: 80", "Metro 8900000"
    if (position >= 1) {
        std::size_t k = position - 1;
        const bool has = tokens[k].kind == TokenKind::Word && one_of(tokens[k].lower, {"has", "had", "have", "with"});
        if ((has || tokens[k].text == ":" || tokens[k].text == "=") && k >= 1) --k;
        // After "has" a lower-case word can be the label ("capital"), while after ":" or "=" or
        // directly before the number it must start with a capital.
        if (is_word_at(tokens, k) && (starts_upper(tokens[k]) || (has && !is_stop_word(tokens[k].lower)))) {
            w.label = tokens[k].text;
        }
        // a name earlier in its clause: "Metro is home to 8900000"
        for (std::size_t j = position, seen = 0; w.label.empty() && j-- > 0 && seen < kLabelReach; ++seen) {
            if (!is_word_at(tokens, j)) break;
            if (starts_upper(tokens[j]) && !is_stop_word(tokens[j].lower)) w.label = tokens[j].text;
        }
    }
    // Stop words are passed over without using up the limit of three; a number or symbol ends the
    // walk.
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
            // "of" is not among the counted nouns, so it is stepped over without being counted:
            // two nouns in "columns of pixels" span three tokens.
            if (tokens[end].lower != "of") ++seen;
            ++end;
        }
    } else if (w.word_after && !is_stop_word(tokens[*w.word_after].lower)) {
        // Reached only with a known unit, since any other word here that is no stop word would
        // have been counted.
        end = *w.word_after + 1;
    }
    for (std::size_t k = w.position + 1; k < end; ++k) {
        if (tokens[k].space_before) out += ' ';
        out += tokens[k].text;
    }
    return out;
}

}  // namespace qv

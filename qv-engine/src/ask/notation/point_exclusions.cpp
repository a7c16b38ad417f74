#include "qv-engine/src/ask/notation/point_exclusions.hpp"

#include <optional>
#include <string_view>

#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/pasted_points.hpp"

namespace qv {

namespace {

constexpr std::size_t kLongestLabelTokens = 2;

bool is_word(const std::vector<Token>& tokens, std::size_t k, std::string_view lower) {
    return k < tokens.size() && tokens[k].lower == lower;
}

// Words that turn a leaving out into keeping ("do not leave out D",
// "never drop D"), just before its phrase.
bool negates_leaving_out(const std::vector<Token>& tokens, std::size_t k) {
    for (std::size_t back = 1; back <= 3 && back <= k; ++back) {
        const std::string& w = tokens[k - back].lower;
        if (one_of(w, {"not", "never", "dont", "don't", "don\u2019t", "doesnt", "doesn't", "nor", "no", "without",
                       "neednt", "needn't", "needn\u2019t"})) {
            return true;
        }
        // "not to drop D", "no need to leave out D"; any other word ends the search
        if (back == 1 && w != "to") break;
        if (back == 2 && w != "need") break;
    }
    return false;
}

// Whether the clause goes on after the labels a leaving out names with a
// verb that judges or conditions it ("leaving out D would be wrong", "drop
// D is what I think"): then it is no plain instruction.
bool judged_after(const std::vector<Token>& tokens, std::size_t r) {
    return r < tokens.size() &&
           one_of(tokens[r].lower, {"would", "could", "might", "may", "should", "will", "is", "was", "seems", "be",
                                    "makes", "sounds", "isnt", "isn't", "isn\u2019t", "wouldnt", "wouldn't"});
}

// Whether a word of doubt governs the leaving out at k ("maybe drop D?").
bool doubts_leaving_out(const std::vector<Token>& tokens, std::size_t k) {
    return k > 0 && meaning_word_at(tokens, k - 1, FieldKind::Doubt).has_value();
}

// A lower-case noun naming what the label labels ("station" of "except station B").
bool is_item_noun(const Token& t) {
    if (t.kind != TokenKind::Word || t.text.size() < 3 || is_stop_word(t.lower)) return false;
    for (char ch : t.text) {
        if (ch < 'a' || ch > 'z') return false;
    }
    return true;
}

// A label as point_label_length reads it, or a name written as a place's
// ("Zorblat (12.4, 8.1)", "all but Zorblat"): its length in tokens, 0 when none.
std::size_t item_label_length(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    if (const std::size_t length = point_label_length(tokens, used, k)) return length;
    if (k >= tokens.size() || used[k]) return 0;
    const Token& t = tokens[k];
    if (t.kind != TokenKind::Word || t.text.size() < 3 || t.text[0] < 'A' || t.text[0] > 'Z') return 0;
    for (std::size_t i = 1; i < t.text.size(); ++i) {
        if (t.text[i] < 'a' || t.text[i] > 'z') return 0;
    }
    if (is_stop_word(t.lower) || meaning_word_at(tokens, k, FieldKind::Exclusion)) return 0;
    return 1;
}

std::string label_text(const std::vector<Token>& tokens, std::size_t k, std::size_t length) {
    std::string text;
    for (std::size_t j = k; j < k + length; ++j) text += tokens[j].text;
    return text;
}

bool ends_clause(const std::vector<Token>& tokens, std::size_t k) {
    return k >= tokens.size() || one_of(tokens[k].text, {".", ",", ";", ":", "?", "!", ")"});
}

// The labels written before a leaving out that ends its clause: "C
// excluded", "B and D are dropped". Their first token, or k when none.
std::size_t labels_before(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k,
                          std::vector<std::string>& labels) {
    std::size_t r = k;
    if (r > 0 && one_of(tokens[r - 1].lower, {"is", "are", "was", "were", "be", "been", "gets", "get"})) --r;
    std::size_t begin = k;
    while (r > 0) {
        std::size_t length = 0;
        for (std::size_t back = 1; back <= kLongestLabelTokens && back <= r; ++back) {
            if (item_label_length(tokens, used, r - back) == back) length = back;
        }
        if (length == 0) break;
        labels.insert(labels.begin(), label_text(tokens, r - length, length));
        r -= length;
        begin = r;
        if (r > 0 && one_of(tokens[r - 1].lower, {"and", "&"})) --r;
        else if (r > 0 && tokens[r - 1].text == "," && r > 1 && item_label_length(tokens, used, r - 2) > 0) --r;
        else break;
    }
    if (labels.empty()) return k;
    return begin;
}

// The label "it" stands for after a leaving out ("B is a duplicate: skip
// it"): the label that opens the clause before, said to be something ("B
// is ..."), with no value between. Its token, or none.
std::optional<std::size_t> label_it_stands_for(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    constexpr std::size_t kWordsBack = 8;
    for (std::size_t j = k, seen = 0; j > 0 && seen < kWordsBack; --j, ++seen) {
        const Token& t = tokens[j - 1];
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List || one_of(t.text, {".", "?", "!"})) return std::nullopt;
        if (item_label_length(tokens, used, j - 1) != 1 || j >= tokens.size()) continue;
        const bool opens = j == 1 || one_of(tokens[j - 2].text, {",", ";", ":", "."});
        if (opens && one_of(tokens[j].lower, {"is", "was", "looks", "seems", "appears"})) return j - 1;
    }
    return std::nullopt;
}

}  // namespace

LeftOutPoints left_out_points(const std::vector<Token>& tokens, const TokenMarks& used) {
    LeftOutPoints out;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (used[k]) continue;
        const std::optional<MeaningWordAt> word = meaning_word_at(tokens, k, FieldKind::Exclusion);
        if (!word) continue;
        const std::size_t phrase = word->end - k;
        const bool keeps = negates_leaving_out(tokens, k);
        if (doubts_leaving_out(tokens, k)) continue;  // neither read nor kept: the reading's check names it
        std::vector<std::size_t> covered;
        for (std::size_t j = k; j < k + phrase; ++j) covered.push_back(j);
        std::size_t r = k + phrase;
        // "exclude point D", "without the points B and C"
        if (is_word(tokens, r, "the")) covered.push_back(r++);
        if (is_word(tokens, r, "point") || is_word(tokens, r, "points")) {
            covered.push_back(r++);
        } else if (r < tokens.size() && is_item_noun(tokens[r]) && !meaning_word_at(tokens, r, FieldKind::Exclusion) &&
                   item_label_length(tokens, used, r + 1) > 0) {
            covered.push_back(r++);  // "except station B", "drop well W2"
        }
        std::vector<std::string> labels;
        for (;;) {
            const std::size_t length = item_label_length(tokens, used, r);
            if (length == 0) break;
            labels.push_back(label_text(tokens, r, length));
            for (std::size_t j = r; j < r + length; ++j) covered.push_back(j);
            r += length;
            const bool comma = is_word(tokens, r, ",");
            const std::size_t joiner = r + (comma ? 1 : 0);
            if (is_word(tokens, joiner, "and") || is_word(tokens, joiner, "or") || is_word(tokens, joiner, "&")) {
                if (item_label_length(tokens, used, joiner + 1) == 0) break;
                if (comma) covered.push_back(r);
                covered.push_back(joiner);
                r = joiner + 1;
            } else if (comma && item_label_length(tokens, used, joiner) > 0) {
                covered.push_back(r);
                r = joiner;
            } else {
                break;
            }
        }
        // "C excluded", "B and D are dropped": the labels before it
        if (labels.empty() && !keeps && ends_clause(tokens, r)) {
            const std::size_t begin = labels_before(tokens, used, k, labels);
            for (std::size_t j = begin; j < k; ++j) covered.push_back(j);
        }
        // "B is a duplicate: skip it"
        if (labels.empty() && !keeps && r < tokens.size() && one_of(tokens[r].lower, {"it", "this"}) &&
            ends_clause(tokens, r + 1)) {
            if (const std::optional<std::size_t> it = label_it_stands_for(tokens, used, k)) {
                labels.push_back(tokens[*it].text);
                covered.push_back(*it);
                covered.push_back(r++);
            }
        }
        if (labels.empty()) continue;
        // neither read nor kept: the reading's check names it
        if (judged_after(tokens, r)) {
            k = r - 1;
            continue;
        }
        if (keeps) {
            // the words that turn it are read with it
            out.kept.push_back(k - 1);
            if (tokens[k - 1].lower == "to") out.kept.push_back(k - 2);
            out.kept.insert(out.kept.end(), covered.begin(), covered.end());
            k = r - 1;
            continue;
        }
        out.labels.insert(out.labels.end(), labels.begin(), labels.end());
        out.tokens.insert(out.tokens.end(), covered.begin(), covered.end());
        k = r - 1;
    }
    return out;
}

std::string label_before(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t p) {
    for (std::size_t back = 1; back <= kLongestLabelTokens && back <= p; ++back) {
        if (item_label_length(tokens, used, p - back) == back) return label_text(tokens, p - back, back);
    }
    return {};
}

}  // namespace qv

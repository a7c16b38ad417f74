#include "qv-engine/src/ask/placement/list_roles.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/pasted_edges.hpp"

namespace qv {

namespace {

bool is_length_word(const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    const std::string unit = network_unit_name(t.lower);
    return unit == "km" || unit == "m" || unit == "mi" || unit == "ft" || unit == "nmi";
}

bool is_copula(std::string_view w) { return w == "is" || w == "are" || w == "was" || w == "were"; }
bool is_article(std::string_view w) { return w == "the" || w == "a" || w == "an"; }
bool is_preposition(std::string_view w) { return w == "from" || w == "of" || w == "to" || w == "at" || w == "in"; }

// The first token after the run of numbers starting at `start` ("1, 2, 3
// and 4").
std::size_t after_numbers(const std::vector<Token>& tokens, std::size_t start) {
    std::size_t k = start;
    while (k < tokens.size() && (tokens[k].kind == TokenKind::Number || tokens[k].text == "," || tokens[k].lower == "and")) {
        ++k;
    }
    while (k > start && tokens[k - 1].kind != TokenKind::Number) --k;  // a trailing joiner is no part of it
    return k;
}

// The position of the "at" that a list starting at `start` follows: "at 1,
// 2 km", "at distances 1, 2 km", "at distances of 1, 2 km"; none when the
// list follows no such words.
std::optional<std::size_t> at_before(const std::vector<Token>& tokens, std::size_t start) {
    std::size_t k = start;
    if (k > 0 && tokens[k - 1].lower == "of") --k;
    if (k > 0 && (tokens[k - 1].lower == "distances" || tokens[k - 1].lower == "radii")) --k;
    if (k == 0 || tokens[k - 1].lower != "at") return std::nullopt;
    return k - 1;
}

// "at 1, 2, 3 km": the list follows "at" and a length follows it.
bool is_where_list(const std::vector<Token>& tokens, std::size_t start) {
    if (!at_before(tokens, start)) return false;
    const std::size_t end = after_numbers(tokens, start);
    return end < tokens.size() && is_length_word(tokens[end]);
}

void add_word(std::vector<ContextWord>& out, const Token& t) {
    if (t.kind != TokenKind::Word || is_stop_word(t.lower)) return;
    out.push_back(ContextWord{normalize_word(t.lower), 1.5f});
}

// The subject of "is" at `copula`: the noun phrase just before it ("the
// density is"), or, where that phrase is the object of a preposition that
// goes on from a list of places ("... at 1, 2 km from the centre is"), the
// words before that "at" ("density at ...").
std::vector<ContextWord> subject_of(const std::vector<Token>& tokens, std::size_t copula) {
    std::vector<ContextWord> out;
    std::size_t k = copula;
    std::vector<std::size_t> phrase;
    while (k > 0 && tokens[k - 1].kind == TokenKind::Word && !is_article(tokens[k - 1].lower) &&
           !is_preposition(tokens[k - 1].lower) && phrase.size() < 3) {
        phrase.push_back(--k);
    }
    if (k > 0 && is_article(tokens[k - 1].lower)) --k;
    const bool object = k > 0 && is_preposition(tokens[k - 1].lower);
    if (!object) {
        for (std::size_t j : phrase) add_word(out, tokens[j]);
        return out;
    }
    // back past the preposition and the length to the list of places
    k -= 1;
    if (k > 0 && is_length_word(tokens[k - 1])) --k;
    if (k == 0 || tokens[k - 1].kind != TokenKind::Number) return out;
    while (k > 0 && (tokens[k - 1].kind == TokenKind::Number || tokens[k - 1].text == "," || tokens[k - 1].lower == "and")) --k;
    if (!is_where_list(tokens, k)) return out;
    for (std::size_t j = *at_before(tokens, k), words = 0; j > 0 && words < 3; --j, ++words) {
        const Token& t = tokens[j - 1];
        if (t.kind != TokenKind::Word) break;
        add_word(out, t);
    }
    return out;
}

}  // namespace

std::optional<std::vector<ContextWord>> worded_list_context(const std::vector<Token>& tokens, std::size_t start) {
    if (start >= tokens.size()) return std::nullopt;
    if (is_where_list(tokens, start)) {
        // where the values are: a distance, and the words of the phrase after
        // its unit ("from the centre")
        std::vector<ContextWord> out{ContextWord{"distance", 1.5f}};
        std::size_t k = after_numbers(tokens, start) + 1;
        if (k < tokens.size() && is_preposition(tokens[k].lower)) {
            for (std::size_t j = k + 1; j < tokens.size() && j < k + 3; ++j) {
                if (tokens[j].kind != TokenKind::Word) break;
                if (is_article(tokens[j].lower)) continue;
                add_word(out, tokens[j]);
                break;
            }
        }
        return out;
    }
    if (start == 0 || !is_copula(tokens[start - 1].lower)) return std::nullopt;
    std::vector<ContextWord> subject = subject_of(tokens, start - 1);
    if (subject.empty()) return std::nullopt;
    return subject;
}

namespace {

// The noun an input's meaning opens with, the last word of its first
// phrase: "distances from the centre" gives distances, "population
// densities at those distances" densities.
std::string own_noun(const ProcedureInput& in) {
    std::string last;
    for (const Token& t : tokenize_text(in.meaning)) {
        if (t.kind != TokenKind::Word || is_stop_word(t.lower)) break;
        last = t.lower;
    }
    return last.empty() ? last : normalize_word(last);
}

}  // namespace

std::optional<std::vector<std::size_t>> lists_named_by_nouns(const std::vector<Token>& tokens,
                                                             const std::vector<std::size_t>& starts,
                                                             const std::vector<const ProcedureInput*>& inputs) {
    std::vector<std::size_t> out;
    for (std::size_t start : starts) {
        if (start == 0 || start > tokens.size()) return std::nullopt;
        const Token& label = tokens[start - 1];
        if (label.kind != TokenKind::Word || is_stop_word(label.lower)) return std::nullopt;
        // the noun opens its phrase: "for distances", "and densities", never "density gradient distances"
        if (start >= 2 && tokens[start - 2].kind == TokenKind::Word && !is_stop_word(tokens[start - 2].lower)) {
            return std::nullopt;
        }
        const std::string noun = normalize_word(label.lower);
        std::optional<std::size_t> named;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (own_noun(*inputs[i]) != noun) continue;
            if (named) return std::nullopt;
            named = i;
        }
        if (!named || std::find(out.begin(), out.end(), *named) != out.end()) return std::nullopt;
        out.push_back(*named);
    }
    return out;
}

}  // namespace qv

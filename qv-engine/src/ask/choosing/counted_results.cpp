#include "qv-engine/src/ask/choosing/counted_results.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/ask/notation/notation_text.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/placement/second_values.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/ask/search/ask_index.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// The noun that "how many" counts ("how many cells"), or nothing where the
// question asks no count or asks a measure ("how many metres", "how many km2").
std::optional<std::string> counted_noun(const std::vector<Token>& tokens) {
    for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
        if (tokens[i].lower != "many" || tokens[i - 1].lower != "how") continue;
        if (tokens[i + 1].kind != TokenKind::Word || read_unit_tokens(tokens, i)) return std::nullopt;
        return tokens[i + 1].text;
    }
    return std::nullopt;
}

// A result that is a code or letters: its kind is text, or the head of its
// meaning (before "of", a bracket or a colon) names a code or a letter.
bool is_code_or_text(const ProcedureOutput& out) {
    if (out.kind == "text") return true;
    const std::string meaning = uni_lower(out.meaning);
    std::size_t end = meaning.size();
    for (std::string_view stop : {" of ", "(", ":"}) end = std::min(end, meaning.find(stop));
    const std::vector<Token> head = tokenize_text(meaning.substr(0, end));
    for (const Token& t : head) {
        if (t.lower == "code" || t.lower == "codes" || t.lower == "letter" || t.lower == "letters") return true;
    }
    return false;
}

// The one word "how many" counts when a stop word, a mark or the end
// follows it ("how many flurbs are", "how many flurbs?"), with its token;
// none where the question asks no count, asks a measure ("how many
// hectares", "how many km2"), or counts with more words ("how many separate pieces is"),
// whose head the reader cannot tell.
std::vector<std::size_t> counted_phrase(const std::vector<Token>& tokens) {
    for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
        if (tokens[i].lower != "many" || tokens[i - 1].lower != "how") continue;
        const Token& noun = tokens[i + 1];
        if (read_unit_tokens(tokens, i) || noun.kind != TokenKind::Word || is_stop_word(noun.lower)) return {};
        // a unit's symbol, or its name written out ("hectares")
        if (parse_unit(noun.lower).unit || read_unit_tokens(tokenize_text("1 " + noun.lower), 0) ||
            !unit_word_symbol(noun.lower).empty() || read_length_unit(make_notation_text(noun.lower), 0)) {
            return {};
        }
        // "km2", "m3": a unit with its power, no thing
        if (std::any_of(noun.text.begin(), noun.text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return {};
        if (i + 2 < tokens.size() && tokens[i + 2].kind == TokenKind::Word && !is_stop_word(tokens[i + 2].lower)) return {};
        return {i + 1};
    }
    return {};
}

// Whether the word of token k names a thing the reader knows: a word of
// some capability, or one the question writes again outside the counted
// phrase, beside its own things ("people per node ... how many people").
bool known_thing(const AskIndex& index, const std::vector<Token>& tokens, const std::vector<std::size_t>& phrase,
                 std::size_t k) {
    for (const std::string& piece : question_words(std::vector<Token>{tokens[k]})) {
        const std::string normal = normalize_word(piece);
        if (std::binary_search(index.vocabulary.begin(), index.vocabulary.end(), normal)) return true;
        for (std::size_t j = 0; j < tokens.size(); ++j) {
            if (std::find(phrase.begin(), phrase.end(), j) != phrase.end() || tokens[j].kind != TokenKind::Word) continue;
            for (const std::string& other : question_words(std::vector<Token>{tokens[j]})) {
                if (normalize_word(other) == normal) return true;
            }
        }
    }
    return false;
}

// The words of the thing a result counts: those of its meaning after
// "number of", up to a stop word or a bracket ("number of nodes reached (the
// facility included)": nodes, reached); none for a result that counts nothing.
std::vector<std::string> counted_thing_words(const ProcedureOutput& out) {
    const std::vector<Token> meaning = tokenize_text(uni_lower(out.meaning));
    if (meaning.size() < 3 || meaning[0].lower != "number" || meaning[1].lower != "of") return {};
    std::vector<std::string> words;
    for (std::size_t k = 2; k < meaning.size() && meaning[k].kind == TokenKind::Word && !is_stop_word(meaning[k].lower);
         ++k) {
        words.push_back(normalize_word(meaning[k].lower));
    }
    return words;
}

bool is_asking_word(std::string_view w) {
    return w == "which" || w == "what" || w == "where" || w == "when" || w == "who" || w == "whom" || w == "whose" ||
           w == "how";
}

}  // namespace

namespace {

// The words after the question's first asking word and `second` ("how
// many nodes", "which nodes") up to a stop word or a mark, in normal form;
// none where the question opens otherwise or counts a measure ("how many
// metres").
std::vector<std::string> asked_things(const std::vector<Token>& tokens, std::string_view first,
                                      std::string_view second) {
    std::size_t at = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Word && is_asking_word(tokens[i].lower)) {
            at = i;
            break;
        }
    }
    std::size_t k = at + 1;
    if (at >= tokens.size() || tokens[at].lower != first) return {};
    if (!second.empty()) {
        if (k >= tokens.size() || tokens[k].lower != second || read_unit_tokens(tokens, k)) return {};
        ++k;
    }
    std::vector<std::string> words;
    for (; k < tokens.size() && words.size() < 3; ++k) {
        if (tokens[k].kind != TokenKind::Word || is_stop_word(tokens[k].lower)) break;
        words.push_back(normalize_word(without_apostrophes(tokens[k].lower)));
    }
    return words;
}

bool holds_any(const std::vector<std::string>& words, const std::vector<std::string>& asked) {
    return std::any_of(asked.begin(), asked.end(),
                       [&](const std::string& w) { return std::find(words.begin(), words.end(), w) != words.end(); });
}

}  // namespace

std::optional<std::string> counted_result(const Procedure& procedure, const std::vector<Token>& tokens) {
    const std::vector<std::string> counted = asked_things(tokens, "how", "many");
    if (counted.empty()) return std::nullopt;
    std::optional<std::string> found;
    for (const ProcedureOutput& out : procedure.outputs) {
        if (!holds_any(counted_thing_words(out), counted)) continue;
        if (found) return std::nullopt;  // two results count it: the question does not say which
        found = out.symbol;
    }
    return found;
}

std::optional<std::string> listed_result(const Procedure& procedure, const std::vector<Token>& tokens) {
    std::vector<std::string> things = asked_things(tokens, "which", "");
    if (things.empty()) things = asked_things(tokens, "what", "");
    if (things.empty()) return std::nullopt;
    bool counted = false;
    for (const ProcedureOutput& out : procedure.outputs) counted = counted || holds_any(counted_thing_words(out), things);
    if (!counted) return std::nullopt;
    // the one other result whose meaning names those things
    std::optional<std::string> found;
    for (const ProcedureOutput& out : procedure.outputs) {
        if (!counted_thing_words(out).empty() || !holds_any(content_words(out.meaning), things)) continue;
        if (found) return std::nullopt;
        found = out.symbol;
    }
    return found;
}

void check_counted_thing(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<std::size_t> phrase = counted_phrase(c.tokens);
    if (phrase.empty() ||
        std::any_of(phrase.begin(), phrase.end(), [&](std::size_t k) { return known_thing(c.index, c.tokens, phrase, k); })) {
        return;
    }
    s.candidate.doubt.push_back("the question asks how many " + c.tokens[phrase.front()].text +
                                ", which this capability does not count");
}

void check_counted_result(ValueReaderState& s, const ReaderContext& c) {
    // a reading that names no result answers with the capability's main one
    const std::string asked = s.candidate.target.value_or(c.procedure.primary);
    const auto target = std::find_if(c.procedure.outputs.begin(), c.procedure.outputs.end(),
                                     [&](const ProcedureOutput& o) { return o.symbol == asked; });
    if (target == c.procedure.outputs.end() || !is_code_or_text(*target)) return;
    const std::optional<std::string> noun = counted_noun(c.tokens);
    if (!noun) return;
    s.candidate.doubt.push_back("the question asks how many " + *noun + ", and " + target->symbol +
                                " is a code, not a count");
}

}  // namespace qv

#include "qv-engine/src/ask/choosing/unknown_result_kinds.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/choosing/asked_words.hpp"
#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

std::string normal_of(std::string_view written) { return normalize_word(without_apostrophes(uni_lower(written))); }

// The words that name this capability or one of its results.
WordSet result_naming_vocabulary(const Procedure& p) {
    WordSet words;
    insert_content_words(words, p.name);
    for (const std::string& k : p.keywords) insert_content_words(words, k);
    for (const ProcedureOutput& out : p.outputs) {
        insert_content_words(words, out.meaning);
        insert_content_words(words, reader_text(out));
        for (const std::string& row : out.words) insert_content_words(words, row);
        insert_symbol_pieces(words, out.symbol);
        words.insert(normalize_word(uni_lower(out.symbol)));
    }
    return words;
}

// The one token the word is written as, where it is written once.
const Token* written_once_as(const std::vector<Token>& tokens, const std::string& w) {
    const Token* found = nullptr;
    for (const Token& t : tokens) {
        if (t.kind != TokenKind::Word) continue;
        const std::vector<std::string> pieces = hyphen_parts(t.lower);
        const bool same = normal_of(t.lower) == w ||
                          std::any_of(pieces.begin(), pieces.end(), [&](const std::string& x) { return normalize_word(x) == w; });
        if (!same) continue;
        if (found) return nullptr;
        found = &t;
    }
    return found;
}

// The nouns that name this capability's results themselves: the last word
// of the head of each result's meaning and of the capability's name and
// keywords ("index" of "shape index"), and the pieces of
// each result's symbol ("x", "distance" of std_distance).
WordSet result_nouns(const Procedure& p) {
    WordSet nouns;
    auto insert_head_noun = [&](std::string_view text) {
        const std::vector<Token> tokens = tokenize_text(text);
        const std::vector<std::string> head = read_name_phrase(tokens, 0, tokens.size()).head;
        if (head.empty()) return;
        const std::vector<std::string> pieces = hyphen_parts(uni_lower(head.back()));
        if (!pieces.empty()) nouns.insert(normalize_word(pieces.back()));
    };
    insert_head_noun(p.name);
    for (const std::string& k : p.keywords) insert_head_noun(k);
    for (const ProcedureOutput& out : p.outputs) {
        insert_head_noun(out.meaning);
        insert_symbol_pieces(nouns, out.symbol);
        nouns.insert(normalize_word(uni_lower(out.symbol)));
    }
    return nouns;
}

}  // namespace

std::optional<std::string> unknown_kind_of_result(const ReaderContext& c, const NamePhrase& asked) {
    if (asked.head.size() < 2) return std::nullopt;
    std::vector<std::string_view> written;
    for (const Token& t : c.tokens) {
        if (t.kind == TokenKind::Word) written.push_back(t.lower);
    }
    if (written_languages(std::span<const std::string_view>(written)) != 0) return std::nullopt;
    const WordSet naming = result_naming_vocabulary(c.procedure);
    const WordSet nouns = result_nouns(c.procedure);
    auto names = [&](const Token& t) { return t.kind == TokenKind::Word && naming.count(normal_of(t.lower)) != 0; };
    for (std::size_t i = 0; i + 1 < asked.head.size(); ++i) {
        const std::string w = normal_of(asked.head[i]);
        if (utf8_length(w) < 3 || stop_or_dataset(w) || is_role_word(w) || is_request_word(w)) continue;
        const std::vector<std::string> pieces = hyphen_parts(w);
        const bool unknown = std::none_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
            const std::string n = normalize_word(piece);
            return utf8_length(n) < 3 || stop_or_dataset(n) || naming.count(n) || index_word_weight(c.index, n).has_value() ||
                   !word_meanings(n, WordForm::Word).empty();
        });
        if (!unknown) continue;
        const Token* t = written_once_as(c.tokens, w);
        if (!t || t->lower.ends_with("'s") || t->lower.ends_with("\u2019s")) continue;
        // a word of letters alone: "MGA2020", "ITM" are names of systems
        const std::u32string letters = code_points(t->text);
        const bool capitals = std::all_of(letters.begin(), letters.end(), [](char32_t cp) { return !uni_is_lowercase(cp); });
        if (capitals || std::any_of(t->text.begin(), t->text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) continue;
        // it opens the asked phrase, and so the question's sentence ("Brisket
        // compactness index of ...", "The kiglash x of ..."): a word inside a
        // sentence may be any word of the person's own
        const std::size_t at = static_cast<std::size_t>(t - c.tokens.data());
        std::size_t first = at;
        if (first > 0 && one_of(c.tokens[first - 1].lower, {"the", "a", "an"})) --first;
        // or asked by its verb, the words of a result ending the question
        // ("what is the Zorblat index?"): a name there is a kind of it
        const bool asked_by_verb = first > 0 && first != at && one_of(c.tokens[first - 1].lower, {"is", "are"});
        if (first > 0 && !is_sentence_mark(c.tokens[first - 1]) && !asked_by_verb) continue;
        if (uni_is_uppercase(letters.front()) && first != at && !asked_by_verb) continue;  // "the Zorblat x": a name
        // right before the words of a result, its noun last, asked of something: "...
        // compactness index of", "... x of"
        std::size_t next = at + 1;
        while (next < c.tokens.size() && names(c.tokens[next])) ++next;
        const bool ends_question = next == c.tokens.size() || c.tokens[next].text == "?";
        if (next == at + 1 || !(next < c.tokens.size() && c.tokens[next].lower == "of") && !(asked_by_verb && ends_question)) {
            continue;
        }
        if (!nouns.count(normal_of(c.tokens[next - 1].lower))) continue;
        // in the question's last sentence: a heading over data pasted after
        // it ("Binned semivariances of ...:") may be any words of the person's
        bool last_sentence = true;
        for (std::size_t k = next; k + 1 < c.tokens.size() && last_sentence; ++k) {
            last_sentence = !is_sentence_mark(c.tokens[k]) && c.tokens[k].text != ":";
        }
        if (!last_sentence) continue;
        return w;
    }
    return std::nullopt;
}

}  // namespace qv

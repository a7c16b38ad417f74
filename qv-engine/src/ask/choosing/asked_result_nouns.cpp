#include "qv-engine/src/ask/choosing/asked_result_nouns.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/choosing/target_output.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// Every word the capability is known by: its name, topic and keywords, the
// words of its inputs and of its results.
WordSet capability_vocabulary(const Procedure& p) {
    WordSet words;
    insert_content_words(words, p.name);
    insert_content_words(words, p.topic);
    for (const std::string& k : p.keywords) insert_content_words(words, k);
    for (const ProcedureInput& in : p.inputs) {
        insert_content_words(words, in.meaning);
        insert_content_words(words, reader_text(in));
        insert_symbol_and_pieces(words, in.symbol);
        for (const std::string& choice : in.choices) insert_content_words(words, replace_byte(choice, '_', ' '));
    }
    for (const ProcedureOutput& out : p.outputs) {
        insert_content_words(words, out.meaning);
        insert_content_words(words, reader_text(out));
        insert_symbol_and_pieces(words, out.symbol);
    }
    return words;
}

// The capability's own texts write this word as it is ("coordinates").
bool writes_word(const Procedure& p, const std::string& lower) {
    auto in_text = [&](std::string_view text) {
        for (const Token& t : tokenize_text(text)) {
            if (t.kind == TokenKind::Word && t.lower == lower) return true;
        }
        return false;
    };
    if (in_text(p.name) || in_text(p.topic)) return true;
    for (const std::string& k : p.keywords) {
        if (in_text(k)) return true;
    }
    for (const ProcedureOutput& out : p.outputs) {
        if (in_text(out.meaning) || in_text(reader_text(out))) return true;
    }
    for (const ProcedureInput& in : p.inputs) {
        if (in_text(in.meaning) || in_text(reader_text(in))) return true;
    }
    return false;
}

// The output this word names by its symbol or by the last word of its
// meaning's head ("geohash" of "the geohash (lower case)").
const ProcedureOutput* output_named_by(const Procedure& p, const std::string& word) {
    for (const ProcedureOutput& out : p.outputs) {
        if (normalize_word(uni_lower(out.symbol)) == word) return &out;
        const std::vector<Token> tokens = tokenize_text(out.meaning);
        const std::vector<std::string> head = read_name_phrase(tokens, 0, tokens.size()).head;
        if (!head.empty() && normalize_word(head.back()) == word) return &out;
    }
    return nullptr;
}

// A word of the capability's name or keywords: the asked phrase names this
// capability by it ("kriging" of "kriging weights").
bool names_capability_by(const Procedure& p, const std::string& word) {
    WordSet words;
    insert_content_words(words, p.name);
    for (const std::string& k : p.keywords) insert_content_words(words, k);
    return words.count(word) > 0;
}

// The noun is followed by what it is of ("weights for the point", "... of
// the cell", "... at (2, 3)").
bool of_a_thing(const std::vector<Token>& tokens, const std::string& written) {
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Word && without_apostrophes(tokens[i].lower) == written) {
            return one_of(tokens[i + 1].lower, {"of", "for", "at"});
        }
    }
    return false;
}

// Another capability gives a result by this noun ("weights" of a weights
// matrix).
bool result_of_another(const ModelPack& pack, const Procedure& p, const std::string& noun) {
    for (const Procedure& other : pack.procedures) {
        if (other.key == p.key) continue;
        for (const ProcedureOutput& out : other.outputs) {
            WordSet words;
            insert_content_words(words, out.meaning);
            insert_symbol_and_pieces(words, out.symbol);
            if (words.count(noun)) return true;
        }
    }
    return false;
}

// "covered", "spanned": a verb's past participle, told by its ending.
bool is_passive_participle(const Token& t) {
    constexpr std::size_t kShortest = 5;
    return t.kind == TokenKind::Word && t.text == t.lower && t.lower.size() >= kShortest &&
           t.lower.ends_with("ed") && !is_stop_word(t.lower);
}

// "Bounding box (lat/lon corners) of the zoom-15 tile": the question opens
// with the result it asks, after at most a few words ("What is the ..."),
// of the thing the capability names or gives ("tile"): a property of its
// own result. The written head word's position, or nothing.
std::optional<std::size_t> opening_result_at(const Procedure& p, const std::vector<Token>& tokens,
                                             const std::string& written, std::size_t start) {
    constexpr std::size_t kOpeningWords = 5;
    for (std::size_t i = start; i < tokens.size() && i <= start + kOpeningWords; ++i) {
        if (tokens[i].kind != TokenKind::Word) return std::nullopt;
        if (without_apostrophes(tokens[i].lower) != written) continue;
        std::size_t k = i + 1;
        if (k < tokens.size() && tokens[k].text == "(") {
            while (k < tokens.size() && tokens[k].text != ")") ++k;
            ++k;
        }
        // "area in km² covered by the tile": the unit it is asked in, then
        // what it is of told by a passive ("covered by", "spanned by")
        if (k + 1 < tokens.size() && tokens[k].lower == "in") {
            const std::optional<UnitReading> unit = read_unit_tokens(tokens, k);
            if (!unit) return std::nullopt;
            k += 1 + unit->token_count;
        }
        const bool passive = k + 1 < tokens.size() && is_passive_participle(tokens[k]) && tokens[k + 1].lower == "by";
        if (passive) ++k;
        if (k >= tokens.size() || (!passive && tokens[k].lower != "of")) return std::nullopt;
        // the noun phrase after it, up to a few words
        constexpr std::size_t kOfWords = 4;
        for (std::size_t j = k + 1; j < tokens.size() && j <= k + kOfWords && tokens[j].kind == TokenKind::Word; ++j) {
            for (const std::string& piece : split_text(tokens[j].lower, '-')) {
                const std::string w = normalize_word(piece);
                if (w.size() >= 3 && !is_stop_word(w) && (names_capability_by(p, w) || output_named_by(p, w))) return i;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// The same at the opening of the question or, `later`, of any later
// sentence or clause after a colon ("Web map tile of ...: what is the
// half-height of the tile?").
std::optional<std::size_t> opening_result_of(const Procedure& p, const std::vector<Token>& tokens,
                                             const std::string& written, bool later = false) {
    for (std::size_t start = 0; start < tokens.size() && (later || start == 0); ++start) {
        const bool opens = start == 0 || is_sentence_mark(tokens[start - 1]) || tokens[start - 1].text == ":";
        if (!opens) continue;
        if (const std::optional<std::size_t> at = opening_result_at(p, tokens, written, start)) return at;
    }
    return std::nullopt;
}

// "Where do the geodesics A->B and C->D intersect?": where two things the
// question joins by "and" do what the last word of the question says.
std::optional<std::string> asked_where_two_meet(const std::vector<Token>& tokens) {
    // "where do ... <verb>?": the verb last, after its subjects
    if (tokens.size() < 4 || tokens[0].lower != "where" || tokens.back().text != "?" ||
        !one_of(tokens[1].lower, {"do", "does", "did", "will", "would", "could", "can", "should"})) {
        return std::nullopt;
    }
    const Token& verb = tokens[tokens.size() - 2];
    constexpr std::size_t kShortestVerb = 3;
    if (verb.kind != TokenKind::Word || verb.text != verb.lower || verb.text.size() < kShortestVerb ||
        is_stop_word(verb.lower)) {
        return std::nullopt;
    }
    bool joined = false;
    for (std::size_t k = 1; k + 2 < tokens.size(); ++k) {
        if (is_sentence_mark(tokens[k])) return std::nullopt;
        joined = joined || tokens[k].lower == "and";
    }
    if (!joined) return std::nullopt;
    return verb.lower;
}

}  // namespace

void check_asked_result_noun(ValueReaderState& s, const ReaderContext& c) {
    const Procedure& p = c.procedure;
    if (const std::optional<std::string> verb = asked_where_two_meet(c.tokens)) {
        const std::string word = normalize_word(*verb);
        if (!capability_vocabulary(p).count(word) && !everyday_result_word(p, word)) {
            s.candidate.doubt.push_back("the question asks where the two " + *verb + ", which this capability does not give");
            return;
        }
    }
    const std::vector<std::string> head = asked_words(c.tokens);
    if (head.empty()) return;
    const std::string& written = head.back();
    // "the half-height of the tile": a hyphenated result is named by its
    // last piece, and weighed only as a result asked of a thing
    const bool hyphenated = written.find('-') != std::string::npos;
    const std::string noun = normalize_word(hyphenated ? written.substr(written.rfind('-') + 1) : written);
    if (hyphenated) {
        if (utf8_length(noun) < 3 || is_stop_word(noun) || is_everyday_result_word(noun) || parse_unit(noun)) return;
        const WordSet vocabulary = capability_vocabulary(p);
        if (vocabulary.count(noun) || vocabulary.count(normalize_word(written)) || everyday_result_word(p, noun)) return;
        if (opening_result_of(p, c.tokens, written, true)) {
            s.candidate.doubt.push_back("the question asks for the " + written + ", which this capability does not give");
        }
        return;
    }
    if (utf8_length(noun) < 3 || is_stop_word(noun) || is_dataset_word(noun) || is_everyday_result_word(noun) ||
        parse_unit(written) || is_role_word(noun)) {
        return;
    }
    // a result no text of the capability names, asked of a thing first; a
    // phrase that names the capability by another word of it ("Tissot
    // ellipse") names the capability itself
    const bool names_itself = std::any_of(head.begin(), head.end() - 1, [&](const std::string& w) {
        const std::string n = normalize_word(w);
        return n.size() >= 3 && !is_stop_word(n) && names_capability_by(p, n);
    });
    if (!names_itself && opening_result_of(p, c.tokens, written) && !capability_vocabulary(p).count(noun) &&
        !everyday_result_word(p, noun)) {
        std::string phrase;
        for (const std::string& w : head) phrase += (phrase.empty() ? "" : " ") + w;
        s.candidate.doubt.push_back("the question asks for the " + phrase + ", which this capability does not give");
        return;
    }
    // "Kriging weights ...": the phrase names this capability, then a result
    // that is no word of it
    // (a word many capabilities use, "coordinates", names no other's
    // result; a result of its own named first, "slope angle", "exposure indices",
    // says which result in other words; "ordinary kriging weights" names it
    // by the word right before the result)
    const std::string modifier = head.size() >= 2 ? normalize_word(head[head.size() - 2]) : std::string();
    const bool named_here = utf8_length(modifier) >= 3 && !is_stop_word(modifier) && names_capability_by(p, modifier) &&
                            std::none_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& out) {
                                WordSet pieces;
                                insert_symbol_and_pieces(pieces, out.symbol);
                                return pieces.count(modifier) > 0;
                            });
    if (named_here && of_a_thing(c.tokens, written) && !capability_vocabulary(p).count(noun) &&
        !everyday_result_word(p, noun) && result_of_another(c.pack, p, noun) &&
        index_word_weight(c.index, noun).value_or(0.0f) >= s.specific_word_threshold) {
        s.candidate.doubt.push_back("the question asks for the " + written + ", which this capability does not give");
        return;
    }
    // "the eight neighbouring geohashes": several of a code it gives one
    // of, in a plural its own texts never write
    // ("the eight neighbouring geohash cells": the cells, a thing it tells
    // one of, of several codes named right before them; "MGRS strings" only
    // names its code loosely)
    if (written == noun || writes_word(p, written)) return;
    const ProcedureOutput* out = output_named_by(p, noun);
    if (!(out && out->kind == "text") && head.size() >= 2 && capability_vocabulary(p).count(noun)) {
        out = output_named_by(p, normalize_word(head[head.size() - 2]));
    }
    if (out && out->kind == "text") {
        s.candidate.doubt.push_back("the question asks for several " + written + ", where this capability gives one");
    }
}

}  // namespace qv

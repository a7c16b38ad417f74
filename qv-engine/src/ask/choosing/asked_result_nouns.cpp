#include "qv-engine/src/ask/choosing/asked_result_nouns.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/choosing/target_output.hpp"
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

}  // namespace

void check_asked_result_noun(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<std::string> head = asked_words(c.tokens);
    if (head.empty()) return;
    const std::string& written = head.back();
    if (written.find('-') != std::string::npos) return;
    const std::string noun = normalize_word(written);
    if (utf8_length(noun) < 3 || is_stop_word(noun) || is_dataset_word(noun) || is_everyday_result_word(noun) ||
        parse_unit(written) || is_role_word(noun)) {
        return;
    }
    const Procedure& p = c.procedure;
    // "Kriging weights ...": the phrase names this capability, then a result
    // that is no word of it
    const std::string modifier = head.size() == 2 ? normalize_word(head.front()) : std::string();
    // (a word many capabilities use, "coordinates", names no other's
    // result; a result of its own named first, "slope angle", "exposure indices",
    // says which result in other words)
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
    if (written == noun || writes_word(p, written)) return;
    if (const ProcedureOutput* out = output_named_by(p, noun); out && out->kind == "text") {
        s.candidate.doubt.push_back("the question asks for several " + written + ", where this capability gives one");
    }
}

namespace {

// The asked phrase opens the question and is said of a thing, its unit
// between: "Eccentricity of the ellipse ...", "The area in km² of the
// tile ...". The end of the phrase, or nothing.
std::optional<std::size_t> opening_phrase_of_a_thing(const std::vector<Token>& tokens, const std::vector<std::string>& head) {
    std::size_t i = 0;
    if (tokens.size() > 3 && tokens[0].lower == "what" && one_of(tokens[1].lower, {"is", "are"})) i = 2;
    if (i < tokens.size() && tokens[i].lower == "the") ++i;
    for (const std::string& w : head) {
        if (i >= tokens.size() || without_apostrophes(tokens[i].lower) != w) return std::nullopt;
        ++i;
    }
    if (i < tokens.size() && tokens[i].lower == "in") {
        for (std::size_t j = i + 1; j < tokens.size() && j <= i + 3; ++j) {
            if (tokens[j].lower == "of") return j;
        }
    }
    if (i < tokens.size() && tokens[i].lower == "of") return i;
    return std::nullopt;
}

}  // namespace

void check_asked_result_words(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<std::string> head = asked_words(c.tokens);
    if (head.empty() || head.size() > 4) return;
    const std::optional<std::size_t> of = opening_phrase_of_a_thing(c.tokens, head);
    if (!of) return;
    // the phrase opens the one sentence the question is: "Semivariogram of
    // canopy height: lag ... Fit a model" names its data, and asks later
    bool ended = false;
    for (std::size_t k = *of; k < c.tokens.size(); ++k) {
        const Token& t = c.tokens[k];
        if (t.kind == TokenKind::Symbol && one_of(t.text, {".", "?", "!", ":"})) ended = true;
        else if (ended && t.kind == TokenKind::Word) return;
    }
    const Procedure& p = c.procedure;
    const WordSet vocabulary = capability_vocabulary(p);
    for (const std::string& written : head) {
        for (const std::string& piece : split_text(written, '-')) {
            const std::string noun = normalize_word(without_apostrophes(piece));
            if (utf8_length(noun) < 4 || is_stop_word(noun) || is_dataset_word(noun) || is_everyday_result_word(noun) ||
                parse_unit(piece) || is_role_word(noun) || vocabulary.count(noun) || everyday_result_word(p, noun) ||
                !std::all_of(noun.begin(), noun.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) {
                continue;
            }
            // a result another capability gives ("area" of a web tile); a
            // word none writes may say this one's result in other words
            // ("north-south extent" of a meridian arc)
            const std::optional<float> weight = index_word_weight(c.index, noun);
            if (!weight || !result_of_another(c.pack, p, noun)) continue;
            std::string phrase;
            for (const std::string& w : head) phrase += (phrase.empty() ? "" : " ") + w;
            s.candidate.doubt.push_back("the question asks for the " + phrase + ", which this capability does not give");
            return;
        }
    }
}

}  // namespace qv

#include "qv-engine/src/ask/choosing/asked_result_nouns.hpp"

#include <algorithm>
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

}  // namespace qv

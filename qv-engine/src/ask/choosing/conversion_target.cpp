/*
 * Doubts a reading whose capability seems to convert the other way. The words after the
 * conversion's preposition are gathered first, then each neighbouring pair is held against the
 * inputs' meanings and the outputs' meanings. The first pair that an input names and no output
 * holds is reported, and the check stops there.
 */
#include "qv-engine/src/ask/choosing/conversion_target.hpp"

#include <algorithm>

#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

bool is_conversion_verb(const std::string& w) {
    return one_of(w, {"convert", "converted", "converting", "conversion", "express", "expressed", "rewrite",
                      "rewritten", "change", "changed", "turn", "turned", "transform", "transformed"});
}

// The content words written after the conversion's preposition, up to the
// first number, mark or end of sentence.
struct WantedWord {
    // The normal form is what gets compared; the written form is kept so that the doubt can quote
    // the person's own word.
    std::string normal;
    std::string written;
};

std::vector<WantedWord> destination_words(const std::vector<Token>& tokens) {
    std::size_t k = 0;
    while (k < tokens.size() && !is_conversion_verb(tokens[k].lower)) ++k;
    // Steps past the verb. Where no verb was found, k is already past the end and the result is
    // empty.
    for (++k; k < tokens.size(); ++k) {
        if (tokens[k].text == "." || tokens[k].text == "?" || tokens[k].text == ";") return {};
        if (!one_of(tokens[k].lower, {"to", "into", "in", "as"})) continue;
        std::vector<WantedWord> words;
        for (std::size_t j = k + 1; j < tokens.size() && tokens[j].kind == TokenKind::Word; ++j) {
            std::string w = normalize_word(tokens[j].lower);
            if (!is_stop_word(w)) words.push_back({std::move(w), tokens[j].text});
        }
        // A single content word makes no pair to compare, so the search goes on to the next
        // preposition, until a sentence mark or the end.
        if (words.size() >= 2) return words;
    }
    return {};
}

bool holds_adjacent(const std::vector<std::string>& words, const std::string& a, const std::string& b) {
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == a && words[i + 1] == b) return true;
    }
    return false;
}

}  // namespace

void check_conversion_target(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<WantedWord> wanted = destination_words(c.tokens);
    for (std::size_t i = 0; i + 1 < wanted.size(); ++i) {
        const std::string& a = wanted[i].normal;
        const std::string& b = wanted[i + 1].normal;
        // The test is stricter for inputs than for outputs: an input must hold the two words side
        // by side and in order, while an output clears the pair by holding both anywhere in its
        // meaning.
        const bool taken = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [&](const ProcedureInput& in) {
            return holds_adjacent(content_words(in.meaning), a, b);
        });
        if (!taken) continue;
        const bool given = std::any_of(c.procedure.outputs.begin(), c.procedure.outputs.end(), [&](const ProcedureOutput& out) {
            const std::vector<std::string> meaning = content_words(out.meaning);
            return std::count(meaning.begin(), meaning.end(), a) && std::count(meaning.begin(), meaning.end(), b);
        });
        if (given) continue;
        s.candidate.doubt.push_back("the question asks for '" + wanted[i].written + " " + wanted[i + 1].written +
                                    "', which this capability takes and does not give");
        return;
    }
}

}  // namespace qv

/*
 * Adds a doubt to the candidate when the question's wording asks for something other than what the
 * procedure computes. It first looks for a value given for only a part of an input, then for
 * phrases listed against the procedure's key. The first hit ends the search, so a call adds at
 * most one doubt, and no input is filled or token marked.
 */
#include "qv-engine/src/ask/placement/differing_conventions.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

namespace {

struct DifferingConvention {
    std::string_view key;
    // An entry may list fewer than four; the slots left empty are skipped by the search.
    std::array<std::string_view, 4> phrases;  // word runs that ask for the other computation
    std::string_view doubt;
};

constexpr DifferingConvention kDiffering[] = {
    {"geo_local_morans_i",
     {"population standard deviation", "population sd", "population variance", "population standard deviations"},
     "the question standardises by the population standard deviation; this local Moran's I is scaled by n - 1"},
};

bool says_phrase_at(const std::vector<Token>& tokens, std::size_t at, const std::vector<Token>& phrase) {
    // Keeps a phrase that starts near the last token from reading past the end.
    if (at + phrase.size() > tokens.size()) return false;
    for (std::size_t k = 0; k < phrase.size(); ++k) {
        if (tokens[at + k].lower != phrase[k].lower) return false;
    }
    return true;
}

// "partial sill 1.0" beside an input that is the whole sill ("sill (nugget +
// partial sill)"): the value is a part of the input, not the input.
bool gives_a_part_of_an_input(const ReaderContext& c) {
    for (const ProcedureInput& in : c.procedure.inputs) {
        const std::size_t open = in.meaning.find('(');
        if (open == std::string::npos || in.meaning.find('+', open) == std::string::npos) continue;
        // Only the text from the bracket on is searched, so the input's own name before it does
        // not count as a part.
        const std::string parts = uni_lower(in.meaning.substr(open));
        for (std::size_t k = 0; k + 2 < c.tokens.size(); ++k) {
            const Token& a = c.tokens[k];
            const Token& b = c.tokens[k + 1];
            if (a.kind != TokenKind::Word || b.kind != TokenKind::Word || b.lower != uni_lower(in.symbol)) continue;
            // For the input "sill" with "(nugget + partial sill)", the words "partial sill" are
            // found among the parts, while "the sill" is not and is passed over.
            if (parts.find(a.lower + " " + b.lower) == std::string::npos) continue;
            // "partial sill 1.0", "partial sill = 1.0"
            std::size_t v = k + 2;
            if (v < c.tokens.size() && (c.tokens[v].text == "=" || c.tokens[v].text == ":")) ++v;
            // The step over "=" or ":" may have reached the end of the tokens, hence the second
            // bounds check.
            if (v < c.tokens.size() && c.tokens[v].kind == TokenKind::Number) return true;
        }
    }
    return false;
}

}  // namespace

void doubt_differing_conventions(ValueReaderState& s, const ReaderContext& c) {
    if (gives_a_part_of_an_input(c)) {
        s.candidate.doubt.emplace_back("the question gives a part of an input (a partial sill) where the whole is taken");
        return;
    }
    for (const DifferingConvention& d : kDiffering) {
        if (d.key != c.procedure.key) continue;
        for (std::string_view text : d.phrases) {
            if (text.empty()) continue;
            // The phrase is split into tokens too, so it matches whole tokens and not pieces of
            // longer words.
            const std::vector<Token> phrase = tokenize_text(text);
            for (std::size_t at = 0; at < c.tokens.size(); ++at) {
                if (!says_phrase_at(c.tokens, at, phrase)) continue;
                s.candidate.doubt.emplace_back(d.doubt);
                return;
            }
        }
    }
}

}  // namespace qv

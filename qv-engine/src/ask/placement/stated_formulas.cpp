// Formulas a question writes out. One written in the capability's own
// symbols ("T = k * O**alpha * D**beta * d**-gamma") says what the capability
// computes: its operators are read. One that differs from the capability's
// definition by a known convention ("divided by n" for local Moran's I) is
// read too, and the answer keeps its definition and says so in a note.
#include <algorithm>
#include <array>

#include "qv-engine/src/ask/placement/stated_formulas.hpp"

namespace qv {

namespace {

struct FormulaCue {
    std::string_view key;
    std::array<std::string_view, 6> phrases;  // word runs that write the other formula
    std::string_view note;
};

// Conventions a question may state and the capability's definition differs from.
constexpr FormulaCue kFormulaCues[] = {
    {"geo_local_morans_i",
     {"divided by n", "divide by n", "divides by n", "dividing by n", "scaled by n", "1/n"},
     "local Moran's I scaled by n - 1 as defined here, not divided by n as the question writes"},
    {"geo_mean_center_standard_distance",
     {"divided by n - 1", "divide by n - 1", "dividing by n - 1", "n - 1 in the denominator", "sample standard distance",
      ""},
     "the standard distance divides by n (the population form), not by n - 1 as the question writes"},
    {"geo_terrain_curvature",
     {"times 100", "multiplied by 100", "x 100", "* 100", "factor of 100", "factor 100"},
     "curvature given without a factor of 100, not scaled as the question writes"},
};

// The lower-case token texts of a phrase, as the tokenizer reads them.
std::vector<std::string> phrase_tokens(std::string_view phrase) {
    std::vector<std::string> out;
    for (const Token& t : tokenize_text(phrase)) out.push_back(t.kind == TokenKind::Word ? t.lower : t.text);
    return out;
}

// The first place the phrase is written, or the token count.
std::size_t find_phrase(const std::vector<Token>& tokens, const std::vector<std::string>& phrase) {
    if (phrase.empty() || phrase.size() > tokens.size()) return tokens.size();
    for (std::size_t s = 0; s + phrase.size() <= tokens.size(); ++s) {
        bool same = true;
        for (std::size_t k = 0; k < phrase.size() && same; ++k) {
            const Token& t = tokens[s + k];
            same = (t.kind == TokenKind::Word ? t.lower : t.text) == phrase[k];
        }
        if (same) return s;
    }
    return tokens.size();
}

bool is_formula_operator(const Token& t) {
    return t.kind == TokenKind::Symbol && (t.text == "*" || t.text == "/" || t.text == "^" || t.text == "+" ||
                                           t.text == "-" || t.text == "(" || t.text == ")" || t.text == "=");
}

bool is_own_symbol(const Procedure& p, const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    auto same = [&](const std::string& symbol) { return symbol == t.text; };
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) { return same(in.symbol); }) ||
           std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& o) { return same(o.symbol); });
}

// Runs "symbol = expression" of the capability's own symbols and operators,
// with at least three symbols and one product, quotient or power.
void read_own_formulas(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t eq = 0; eq < tokens.size(); ++eq) {
        if (tokens[eq].kind != TokenKind::Symbol || tokens[eq].text != "=") continue;
        auto part = [&](std::size_t i) { return is_own_symbol(c.procedure, tokens[i]) || is_formula_operator(tokens[i]); };
        std::size_t first = eq, last = eq;
        while (first > 0 && part(first - 1)) --first;
        while (last + 1 < tokens.size() && part(last + 1)) ++last;
        std::size_t symbols = 0, products = 0;
        for (std::size_t i = first; i <= last; ++i) {
            symbols += is_own_symbol(c.procedure, tokens[i]) ? 1 : 0;
            products += tokens[i].text == "*" || tokens[i].text == "/" || tokens[i].text == "^" ? 1 : 0;
        }
        if (symbols < 3 || products == 0) continue;
        for (std::size_t i = first; i <= last; ++i) s.formula[i] = true;
        eq = last;
    }
}

}  // namespace

void read_stated_formulas(ValueReaderState& s, const ReaderContext& c) {
    read_own_formulas(s, c);
    for (const FormulaCue& cue : kFormulaCues) {
        if (cue.key != c.procedure.key) continue;
        for (std::string_view phrase : cue.phrases) {
            const std::vector<std::string> words = phrase_tokens(phrase);
            const std::size_t at = find_phrase(c.tokens, words);
            if (at == c.tokens.size()) continue;
            for (std::size_t k = at; k < at + words.size(); ++k) { s.formula[k] = true; s.used[k] = TokenUse::Convention; }
            if (s.candidate.notes.empty()) s.candidate.notes.emplace_back(cue.note);
        }
    }
}

}  // namespace qv

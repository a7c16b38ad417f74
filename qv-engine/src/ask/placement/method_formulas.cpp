#include "qv-engine/src/ask/placement/method_formulas.hpp"

#include <algorithm>

namespace qv {

namespace {

// Shorter runs ("+ 1)") say too little to tell a quoted formula, unless
// brackets set them apart as a description of the result ("(255 x cos of
// the incidence angle)").
constexpr std::size_t kShortestRun = 5;
constexpr std::size_t kShortestBracketedRun = 2;

bool is_operator(const Token& t) {
    if (t.kind != TokenKind::Symbol) return false;
    static constexpr std::string_view kSigns[] = {"*", "/", "^", "+", "-", "\u00d7", "\u00b7", "\u2212", "="};
    return std::find(std::begin(kSigns), std::end(kSigns), t.text) != std::end(kSigns);
}

// Whether the question's word q names what the formula's one letter f
// stands for: the capability's input whose symbol starts with it ("red" for
// the "R" of "(NIR - R)/(NIR + R)", "blue" for "B").
bool names_letter(const Procedure& p, const Token& q, const Token& f) {
    if (f.lower.size() != 1 || q.lower.size() < 2 || q.lower[0] != f.lower[0]) return false;
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) { return in.symbol == q.lower; });
}

bool same_token(const Procedure& p, const Token& a, const Token& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == TokenKind::Number) return a.text == b.text;
    return a.lower == b.lower || (a.kind == TokenKind::Word && names_letter(p, a, b));
}

// Arithmetic that goes on past the end of a run, or comes before its start.
bool carries_on(const std::vector<Token>& tokens, std::size_t k) {
    if (k >= tokens.size()) return false;
    const Token& t = tokens[k];
    if (t.kind == TokenKind::Number || t.kind == TokenKind::List || (is_operator(t) && t.text != "=")) return true;
    const bool multiplies = t.lower == "x" || t.lower == "times";
    return multiplies && k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Number;
}

// The texts whose formulas the question may quote.
std::vector<std::string_view> formula_texts(const Procedure& p) {
    std::vector<std::string_view> out{p.method};
    for (const ProcedureOutput& o : p.outputs) out.push_back(o.meaning);
    return out;
}

// Whether the token at i opens a bracket's text: "(" right before it.
bool opens_bracket(const std::vector<Token>& tokens, std::size_t i) {
    return i > 0 && tokens[i - 1].kind == TokenKind::Symbol && tokens[i - 1].text == "(";
}

void mark_quoted_runs(ValueReaderState& s, const Procedure& p, const std::vector<Token>& q, const std::vector<Token>& f) {
    for (std::size_t i = 0; i < q.size(); ++i) {
        const bool bracketed = opens_bracket(q, i);
        if (i > 0 && !bracketed && carries_on(q, i - 1)) continue;
        const std::size_t shortest = bracketed ? kShortestBracketedRun : kShortestRun;
        for (std::size_t j = 0; j < f.size(); ++j) {
            std::size_t n = 0;
            while (i + n < q.size() && j + n < f.size() && !s.used[i + n] && same_token(p, q[i + n], f[j + n])) ++n;
            if (n < shortest || carries_on(q, i + n)) continue;
            bool number = false, op = false;
            for (std::size_t k = i; k < i + n; ++k) {
                number = number || q[k].kind == TokenKind::Number;
                op = op || (is_operator(q[k]) && q[k].text != "=") || q[k].lower == "x" || q[k].lower == "times";
            }
            if (!number || !op) continue;
            for (std::size_t k = i; k < i + n; ++k) { s.formula[k] = true; s.used[k] = TokenUse::Convention; }
            i += n - 1;
            break;
        }
    }
}

}  // namespace

void read_method_formulas(ValueReaderState& s, const ReaderContext& c) {
    for (std::string_view text : formula_texts(c.procedure)) {
        mark_quoted_runs(s, c.procedure, c.tokens, tokenize_text(text));
    }
}

}  // namespace qv

/*
 * Recognises a distance-decay function written as a formula among the question's tokens and fills
 * the procedure's decay parameter from it, together with the choice between power and exponential
 * where the procedure has one. The matchers look at a token index and hand back the parameter and
 * the span they matched, without touching the reader state. read_decay_functions scans the tokens
 * with them and writes to the state only once the matches agree and the target inputs are still
 * unfilled, so an ambiguous question leaves the state as it was.
 */
#include "qv-engine/src/ask/placement/decay_functions.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace qv {

namespace {

constexpr std::size_t kLongestVariable = 8;  // "d", "t", "dist", "distance"

// An index past the end is simply no match, so the matchers can look ahead without bounds checks
// of their own.
bool is_text(const std::vector<Token>& tokens, std::size_t k, std::string_view text) {
    return k < tokens.size() && tokens[k].lower == text;
}

// Leaving out "exp" and "e" keeps "e^-2" from being read as a power of a variable called e.
bool is_variable(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Word && tokens[k].lower.size() <= kLongestVariable &&
           tokens[k].lower != "exp" && tokens[k].lower != "e";
}

// A negative number at k ("-0.1"), or a minus sign and a number ("- 2").
std::optional<std::pair<double, std::size_t>> negative_at(const std::vector<Token>& tokens, std::size_t k) {
    if (k < tokens.size() && tokens[k].kind == TokenKind::Number && tokens[k].value < 0.0) {
        // The pair is the magnitude and the index after the number: "-0.1" as one token gives
        // (0.1, k + 1), "-" and "2" as two give (2, k + 2).
        return std::make_pair(-tokens[k].value, k + 1);
    }
    if (is_text(tokens, k, "-") && k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Number &&
        tokens[k + 1].value > 0.0) {
        return std::make_pair(tokens[k + 1].value, k + 2);
    }
    return std::nullopt;
}

// The parameter is kept without its minus sign; the formula's tokens run from begin up to but not
// including end.
struct Decay {
    bool exponential = false;
    double parameter = 0.0;
    std::size_t begin = 0, end = 0;
};

// "exp(-0.1 * t)", "e^(-0.1t)" at k.
std::optional<Decay> exponential_at(const std::vector<Token>& tokens, std::size_t k) {
    std::size_t p = k + 1;
    if (is_text(tokens, k, "exp")) {
        // exp( directly
    } else if (is_text(tokens, k, "e") && is_text(tokens, k + 1, "^")) {
        // p is where the opening bracket must stand: k + 1 after "exp", k + 2 after "e" and "^".
        ++p;
    } else {
        return std::nullopt;
    }
    if (!is_text(tokens, p, "(")) return std::nullopt;
    std::optional<std::pair<double, std::size_t>> n = negative_at(tokens, p + 1);
    if (!n) return std::nullopt;
    std::size_t q = n->second;
    if (is_text(tokens, q, "*") || is_text(tokens, q, "\u00d7") || is_text(tokens, q, "\u00b7")) ++q;
    if (!is_variable(tokens, q) || !is_text(tokens, q + 1, ")")) return std::nullopt;
    // With the tokens "exp", "(", "-0.1", "*", "t", ")" from k = 0, the number ends at 3, q steps
    // over "*" to 4, and the span is 0 to 6.
    return Decay{true, n->first, k, q + 2};
}

// "d^-2", "d^(-1.5)", "t^-2" at k.
std::optional<Decay> power_at(const std::vector<Token>& tokens, std::size_t k) {
    if (!is_variable(tokens, k) || !is_text(tokens, k + 1, "^")) return std::nullopt;
    if (is_text(tokens, k + 2, "(")) {
        std::optional<std::pair<double, std::size_t>> n = negative_at(tokens, k + 3);
        if (!n || !is_text(tokens, n->second, ")")) return std::nullopt;
        return Decay{false, n->first, k, n->second + 1};
    }
    std::optional<std::pair<double, std::size_t>> n = negative_at(tokens, k + 2);
    if (!n) return std::nullopt;
    return Decay{false, n->first, k, n->second};
}

}  // namespace

void read_decay_functions(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* parameter = nullptr;
    const ProcedureInput* function = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type == "number" && in.meaning.find("decay") != std::string::npos) {
            if (parameter) return;  // two decay parameters: which is which is not written
            parameter = &in;
        }
        const bool both = std::find(in.choices.begin(), in.choices.end(), "power") != in.choices.end() &&
                          std::find(in.choices.begin(), in.choices.end(), "exponential") != in.choices.end();
        if (in.type == "choice" && both) function = &in;
    }
    if (!parameter) return;
    const std::vector<Token>& tokens = c.tokens;
    std::vector<Decay> found;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (s.used[k]) continue;
        std::optional<Decay> d = exponential_at(tokens, k);
        if (!d) d = power_at(tokens, k);
        if (!d || !std::isfinite(d->parameter) || d->parameter <= 0.0) continue;
        found.push_back(*d);
        // The loop's own ++k then lands on the first token after the formula.
        k = d->end - 1;
    }
    if (found.empty()) return;
    for (const Decay& d : found) {
        // The same function written twice is accepted, but "d^-2" beside "d^-1.5" fills nothing,
        // since the two disagree on the parameter.
        if (d.exponential != found[0].exponential || d.parameter != found[0].parameter) return;
    }
    const Decay& d = found[0];
    // without a choice of function the capability's decay is a power of the distance
    if (!function && (d.exponential || parameter->meaning.find("exponent") == std::string::npos)) return;
    // Both inputs are set here or neither is: a value already placed for one of them ends the
    // reading before any token is marked.
    if (s.filled.count(parameter->symbol) || (function && s.filled.count(function->symbol))) return;
    s.filled.insert_or_assign(parameter->symbol, InputValue::real(d.parameter));
    if (function) s.filled.insert_or_assign(function->symbol, InputValue::text(d.exponential ? "exponential" : "power"));
    for (const Decay& f : found) {
        for (std::size_t k = f.begin; k < f.end; ++k) { s.formula[k] = true; s.used[k] = TokenUse::Convention; }
    }
    // "exponent 2 (impedance d^-2)": the parameter stated again by its name
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        // The formulas' own tokens are marked by now, so only a number outside them can match, and
        // it must equal the parameter exactly; any other number stays unread.
        if (s.used[k] || tokens[k].kind != TokenKind::Number || tokens[k].value != d.parameter) continue;
        const std::string& before = tokens[k - 1].lower;
        if (before == "exponent" || before == "parameter" || before == "decay" || before == "beta" || before == "=") {
            s.used[k] = TokenUse::Input;
        }
    }
}

}  // namespace qv

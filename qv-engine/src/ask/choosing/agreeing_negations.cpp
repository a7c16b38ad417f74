#include "qv-engine/src/ask/choosing/agreeing_negations.hpp"

#include <algorithm>
#include <optional>

namespace qv {

namespace {

// "no nugget": a number input named by its own symbol, open, that 0 may fill.
bool fills_zero(ValueReaderState& s, const ReaderContext& c, std::size_t at, const std::vector<std::size_t>& scope,
                const std::vector<std::string>& words) {
    if (c.tokens[at].lower != "no" || words.size() != 1 || scope.size() != 1) return false;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "number" || in.kind != "number" || s.filled.count(in.symbol)) continue;
        if (normalize_word(uni_lower(in.symbol)) != words[0]) continue;
        if (in.min && in.min->value > 0.0) return false;
        // "range > 0" among the assumptions: no range is no value of it
        const std::string positive = in.symbol + " > 0";
        for (const std::string& a : c.procedure.assumptions) {
            if (a.find(positive) != std::string::npos) return false;
        }
        s.filled.insert_or_assign(in.symbol, InputValue::real(0.0));
        s.negated[scope[0]] = true;
        s.used[scope[0]] = TokenUse::Choice;
        return true;
    }
    return false;
}

// The choice a negated name spells: "Gi*" (a star written on the word) is
// "gi_star", "Gi" is "gi".
std::optional<std::string> named_choice(const ProcedureInput& in, const ReaderContext& c,
                                        const std::vector<std::size_t>& scope) {
    std::string spelled;
    for (std::size_t k : scope) {
        // "not the plain Gi": a word that only sets the name apart spells no choice
        if (spelled.empty() && one_of(c.tokens[k].lower, {"plain", "ordinary", "simple", "usual"})) continue;
        if (!spelled.empty()) spelled += "_";
        spelled += normalize_word(without_apostrophes(c.tokens[k].lower));
    }
    const std::size_t after = scope.back() + 1;
    if (after < c.tokens.size() && c.tokens[after].text == "*" && !c.tokens[after].space_before) spelled += "_star";
    for (const std::string& choice : in.choices) {
        if (uni_lower(choice) == spelled) return choice;
    }
    return std::nullopt;
}

// "the local Gi, not Gi*": of a choice between two, the one not negated.
bool leaves_the_other_choice(ValueReaderState& s, const ReaderContext& c, const std::vector<std::size_t>& scope) {
    if (scope.empty()) return false;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "choice" || in.choices.size() != 2) continue;
        const std::optional<std::string> negated = named_choice(in, c, scope);
        if (!negated) continue;
        const std::string& other = in.choices[0] == *negated ? in.choices[1] : in.choices[0];
        // "Gi* ... (not Gi*)": the question names the negated choice as well
        for (std::size_t k = 0; k < c.tokens.size(); ++k) {
            if (std::find(scope.begin(), scope.end(), k) != scope.end()) continue;
            const std::vector<std::size_t> other{k};
            if (c.tokens[k].kind == TokenKind::Word && named_choice(in, c, other) == negated) return false;
        }
        auto filled = s.filled.find(in.symbol);
        if (filled != s.filled.end()) {
            // a negation of the very choice the question made is no reading
            if (filled->second.kind() != InputValue::Kind::Text || filled->second.as_text() != other) return false;
        } else {
            s.filled.insert_or_assign(in.symbol, InputValue::text(other));
        }
        for (std::size_t k : scope) { s.negated[k] = true; s.used[k] = TokenUse::Choice; }
        return true;
    }
    return false;
}

// "its expected value under no clustering": the hypothesis an expected value
// of this capability is taken under, not a change of what it computes.
bool states_the_null_hypothesis(const ReaderContext& c, std::size_t at) {
    if (at == 0 || c.tokens[at].lower != "no" || c.tokens[at - 1].lower != "under") return false;
    const bool asked_expected = std::any_of(c.tokens.begin(), c.tokens.begin() + static_cast<std::ptrdiff_t>(at),
                                            [](const Token& t) { return t.lower == "expected" || t.lower == "expectation"; });
    const bool gives_expected = std::any_of(c.procedure.outputs.begin(), c.procedure.outputs.end(), [](const ProcedureOutput& o) {
        return uni_lower(o.meaning).starts_with("expected");
    });
    return asked_expected && gives_expected;
}

// "divide by n, not n - 1": the sample divisor negated where the capability
// states the population form ("divisor n").
bool negates_sample_divisor(ValueReaderState& s, const ReaderContext& c, std::size_t at) {
    const std::vector<Token>& t = c.tokens;
    if (at + 3 >= t.size() || t[at + 1].lower != "n" || t[at + 2].text != "-" || t[at + 3].text != "1") return false;
    if (!states_population_divisor(c.procedure)) return false;
    for (std::size_t k = at + 1; k <= at + 3; ++k) { s.negated[k] = s.formula[k] = true; s.used[k] = TokenUse::Choice; }
    // the "1" was weighed as a value left over: it is the negated divisor's
    std::erase_if(s.candidate.left_over, [&](const LeftoverValue& v) {
        const bool ours = v.position > at && v.position <= at + 3;
        if (ours && !v.set_aside && s.candidate.unread > 0) s.candidate.unread -= 1;
        return ours;
    });
    return true;
}

}  // namespace

bool read_agreeing_negation(ValueReaderState& s, const ReaderContext& c, std::size_t at,
                            const std::vector<std::size_t>& scope, const std::vector<std::string>& words) {
    return fills_zero(s, c, at, scope, words) || leaves_the_other_choice(s, c, scope) ||
           states_the_null_hypothesis(c, at) || negates_sample_divisor(s, c, at);
}

bool states_population_divisor(const Procedure& p) {
    return std::any_of(p.assumptions.begin(), p.assumptions.end(),
                       [](const std::string& a) { return a.find("(divisor n)") != std::string::npos; });
}

bool rotation_agrees(const ReaderContext& c, std::size_t at, std::string_view word) {
    // the words that follow the sense in the question ("from north")
    std::vector<std::string> reference;
    for (std::size_t k = at + 1; k < c.tokens.size() && reference.size() < 2; ++k) {
        if (c.tokens[k].kind != TokenKind::Word) break;
        reference.push_back(normalize_word(c.tokens[k].lower));
    }
    if (reference.size() < 2 || reference[0] != "from") return false;
    for (const ProcedureOutput& out : c.procedure.outputs) {
        const std::vector<std::string> words = phrase_words(out.meaning);
        for (std::size_t k = 0; k + 2 < words.size(); ++k) {
            if (words[k] == word && words[k + 1] == reference[0] && normalize_word(words[k + 2]) == reference[1]) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace qv

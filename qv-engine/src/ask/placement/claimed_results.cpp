#include "qv-engine/src/ask/placement/claimed_results.hpp"

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

constexpr std::size_t kSayingReach = 4;  // words between the saying and the result's name

bool is_saying(const Token& t) {
    return t.kind == TokenKind::Word && one_of(t.lower, {"says", "said", "say", "claims", "claimed", "thinks", "thought",
                                                          "reckons", "reckoned", "insists", "insisted", "got", "gets"});
}

bool names_input(const Procedure& p, const std::string& lower) {
    for (const ProcedureInput& in : p.inputs) {
        if (uni_lower(in.symbol) == lower) return true;
    }
    return false;
}

// "about", "roughly": the claim is a figure said loosely; its written digits
// still bound the comparison.
bool is_approximation(const Token& t) {
    return t.kind == TokenKind::Word && one_of(t.lower, {"about", "around", "roughly", "approximately", "approx", "nearly",
                                                          "almost", "circa", "ca", "some"});
}

// A name that says which value without naming a result: a pronoun, "the
// answer", or a letter the person chose ("s") that is none of the inputs'.
bool names_no_result(const Token& name) {
    if (name.kind != TokenKind::Word) return false;
    if (one_of(name.lower, {"it", "that", "answer", "result"})) return true;
    return utf8_length(name.text) == 1;
}

// The one result of the claim's dimension, while no input of that dimension
// is still open: there the value may be the input the question needs.
std::optional<std::string> result_of_dimension(const Procedure& p, const ModelPack& pack, const Dimension& unit,
                                               const FilledInputs* filled) {
    for (const ProcedureInput& in : p.inputs) {
        const Dimension* dim = kind_dimension(pack, in.kind);
        if (dim && dimension_eq(*dim, unit) && (!filled || !filled->count(in.symbol))) return std::nullopt;
    }
    std::optional<std::string> result;
    for (const ProcedureOutput& out : p.outputs) {
        const Dimension* dim = kind_dimension(pack, out.kind);
        if (!dim || !dimension_eq(*dim, unit)) continue;
        if (result) return std::nullopt;
        result = out.symbol;
    }
    return result;
}

bool said_within_reach(const std::vector<Token>& tokens, std::size_t from) {
    for (std::size_t k = from; k > 0 && from - k <= kSayingReach; --k) {
        const Token& t = tokens[k - 1];
        if (is_sentence_mark(t) || t.kind == TokenKind::Number) return false;
        if (is_saying(t)) return true;
    }
    return false;
}

}  // namespace

bool claims_the_answer(const std::vector<Token>& tokens, std::size_t position) {
    if (position < 3 || tokens[position].kind != TokenKind::Number) return false;
    std::size_t at = position - 1;
    while (at > 0 && is_approximation(tokens[at])) --at;
    const Token& verb = tokens[at];
    if (at < 2 || !(verb.text == "=" || verb.lower == "is" || verb.lower == "was")) return false;
    const Token& name = tokens[at - 1];
    if (name.kind != TokenKind::Word || !one_of(name.lower, {"answer", "result"})) return false;
    return said_within_reach(tokens, at - 1);
}

std::optional<std::string> claimed_result(const std::vector<Token>& tokens, std::size_t position, const Procedure& p,
                                          const ModelPack* pack, const Dimension* unit, const FilledInputs* filled) {
    if (position < 2 || tokens[position].kind != TokenKind::Number) return std::nullopt;
    std::size_t at = position - 1;
    while (at > 0 && is_approximation(tokens[at])) --at;
    const Token& verb = tokens[at];
    // "the book says roughly 430 km": the saying right before the figure
    if (is_saying(verb)) {
        if (!pack || !unit) return std::nullopt;
        return result_of_dimension(p, *pack, *unit, filled);
    }
    if (at < 2 || !(verb.text == "=" || verb.lower == "is" || verb.lower == "was")) return std::nullopt;
    const Token& name = tokens[at - 1];
    if (name.kind != TokenKind::Word || names_input(p, name.lower)) return std::nullopt;
    std::optional<std::string> result;
    for (const ProcedureOutput& out : p.outputs) {
        if (name.text == out.symbol || (utf8_length(out.symbol) > 1 && name.lower == uni_lower(out.symbol))) result = out.symbol;
    }
    // "my teacher says it is 1 km", "says s is 400 km": the one result of the claim's dimension
    if (!result && pack && unit && names_no_result(name)) result = result_of_dimension(p, *pack, *unit, filled);
    if (!result) return std::nullopt;
    return said_within_reach(tokens, at - 1) ? result : std::nullopt;
}

}  // namespace qv

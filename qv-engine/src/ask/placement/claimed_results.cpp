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

}  // namespace

std::optional<std::string> claimed_result(const std::vector<Token>& tokens, std::size_t position, const Procedure& p,
                                          const ModelPack* pack, const Dimension* unit) {
    if (position < 3 || tokens[position].kind != TokenKind::Number) return std::nullopt;
    const Token& verb = tokens[position - 1];
    if (!(verb.text == "=" || verb.lower == "is" || verb.lower == "was")) return std::nullopt;
    const Token& name = tokens[position - 2];
    if (name.kind != TokenKind::Word || names_input(p, name.lower)) return std::nullopt;
    std::optional<std::string> result;
    for (const ProcedureOutput& out : p.outputs) {
        if (name.text == out.symbol || (utf8_length(out.symbol) > 1 && name.lower == uni_lower(out.symbol))) result = out.symbol;
    }
    // "my teacher says it is 1 km": the one result of the claim's dimension
    if (!result && pack && unit && one_of(name.lower, {"it", "that", "answer", "result"})) {
        for (const ProcedureOutput& out : p.outputs) {
            const Dimension* dim = kind_dimension(*pack, out.kind);
            if (!dim || !dimension_eq(*dim, *unit)) continue;
            if (result) return std::nullopt;
            result = out.symbol;
        }
    }
    if (!result) return std::nullopt;
    for (std::size_t k = position - 2; k > 0 && position - 2 - k <= kSayingReach; --k) {
        const Token& t = tokens[k - 1];
        if (is_sentence_mark(t) || t.kind == TokenKind::Number) return std::nullopt;
        if (is_saying(t)) return result;
    }
    return std::nullopt;
}

}  // namespace qv

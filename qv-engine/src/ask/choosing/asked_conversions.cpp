#include "qv-engine/src/ask/choosing/asked_conversions.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"

namespace qv {

namespace {

bool is_verb_of_being(const Token& t) { return one_of(t.lower, {"is", "are", "was", "be", "equals", "makes", "="}); }

// Whether tokens[j] ends a value's clause; a colon between two numbers
// writes a ratio ("1:25000") and ends none.
bool ends_clause(const std::vector<Token>& t, std::size_t j) {
    if (t[j].text == ":") {
        return j == 0 || j + 1 >= t.size() || t[j - 1].kind != TokenKind::Number || t[j + 1].kind != TokenKind::Number;
    }
    return is_sentence_mark(t[j]) || one_of(t[j].text, {",", ";", "(", ")"});
}

// "how many cm" ending at `unit_end`: the asked unit read after "how many"
// or "how much" at i, or nothing.
std::optional<UnitReading> asked_unit_at(const std::vector<Token>& t, std::size_t i) {
    if (i == 0 || (t[i].lower != "many" && t[i].lower != "much") || t[i - 1].lower != "how") return std::nullopt;
    std::optional<UnitReading> unit = read_unit_tokens(t, i);
    if (!unit || unit->parsed.dim.dimensionless()) return std::nullopt;
    return unit;
}

// The number stated with a unit of `dim` that the asked phrase at [how,
// after) converts: "how many cm is 2 km", "2 km is how many cm"; its
// position, or nothing.
std::optional<std::size_t> converted_number(const std::vector<Token>& t, std::size_t how, std::size_t after,
                                            const Dimension& dim) {
    const auto stated_in_kind = [&](std::size_t k) {
        if (k >= t.size() || t[k].kind != TokenKind::Number) return false;
        const std::optional<UnitReading> unit = read_unit_tokens(t, k);
        return unit && unit->parsed.dim == dim;
    };
    if (after < t.size() && is_verb_of_being(t[after]) && stated_in_kind(after + 1)) return after + 1;
    if (how >= 2 && is_verb_of_being(t[how - 1])) {
        for (std::size_t k = how - 1; k-- > 0 && !ends_clause(t, k);) {
            if (stated_in_kind(k)) return k;
        }
    }
    return std::nullopt;
}

}  // namespace

void check_asked_conversions(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t i = 1; i < t.size(); ++i) {
        const std::optional<UnitReading> asked = asked_unit_at(t, i);
        if (!asked) continue;
        const std::size_t after = i + 1 + asked->token_count;
        const std::optional<std::size_t> k = converted_number(t, i - 1, after, asked->parsed.dim);
        if (!k || *k >= s.used.size() || s.used[*k].use != TokenUse::Input) continue;
        // the input the value went to, when a result of the capability is of its kind
        const ProcedureInput* input = nullptr;
        const ProcedureOutput* counterpart = nullptr;
        for (const NamedInput& read : s.candidate.inputs) {
            if (read.value.kind() != InputValue::Kind::Text || !read.value.as_text().starts_with(t[*k].text + " ")) continue;
            for (const ProcedureInput& in : c.procedure.inputs) {
                if (in.symbol != read.name || in.kind.empty() || in.kind == "number") continue;
                for (const ProcedureOutput& out : c.procedure.outputs) {
                    if (out.kind == in.kind && !counterpart) counterpart = &out, input = &in;
                }
            }
        }
        if (!input) continue;
        // the words of the value's clause, the asked phrase left out, name its side
        WordSet sides = own_label_words(*input);
        insert_content_words(sides, counterpart->meaning);
        std::size_t begin = *k, end = *k;
        while (begin > 0 && !ends_clause(t, begin - 1)) --begin;
        while (end + 1 < t.size() && !ends_clause(t, end + 1)) ++end;
        bool named = false;
        for (std::size_t j = begin; j <= end; ++j) {
            if (j + 1 >= i && j < after) continue;
            named = named || (t[j].kind == TokenKind::Word && sides.count(normalize_word(t[j].lower)));
        }
        if (named) continue;
        s.candidate.doubt.push_back("the question asks how many " + asked->unit_text + " " + t[*k].text + " " +
                                    read_unit_tokens(t, *k)->unit_text + " is, and no word beside it says whether it "
                                    "is the " + input->meaning + " or the " + counterpart->meaning);
        return;
    }
}

}  // namespace qv

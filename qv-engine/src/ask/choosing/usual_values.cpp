#include "qv-engine/src/ask/choosing/usual_values.hpp"

#include <algorithm>

namespace qv {

namespace {

// The number of "(0.5 is usual)" in an input's meaning.
std::optional<Token> usual_value(const ProcedureInput& in) {
    const std::vector<Token> tokens = tokenize_text(in.meaning);
    for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
        if (tokens[i].text == "(" && tokens[i + 1].kind == TokenKind::Number && tokens[i + 2].lower == "is" &&
            tokens[i + 3].lower == "usual") {
            return tokens[i + 1];
        }
    }
    return std::nullopt;
}

// The results the question names by their symbols ("NDVI and EVI").
std::vector<const ProcedureOutput*> named_results(const Procedure& p, const std::vector<Token>& tokens) {
    std::vector<const ProcedureOutput*> out;
    for (const ProcedureOutput& o : p.outputs) {
        const std::string symbol = uni_lower(o.symbol);
        if (std::any_of(tokens.begin(), tokens.end(), [&](const Token& t) { return t.kind == TokenKind::Word && t.lower == symbol; })) {
            out.push_back(&o);
        }
    }
    return out;
}

// Whether a result's formula ("(1 + L)(NIR - R)/(NIR + R + L)") writes the input's symbol.
bool uses(const ProcedureOutput& out, const ProcedureInput& in) {
    const std::vector<Token> tokens = tokenize_text(out.meaning);
    return std::any_of(tokens.begin(), tokens.end(), [&](const Token& t) { return t.text == in.symbol; });
}

}  // namespace

void assume_usual_values(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* open = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (!in.required || s.filled.count(in.symbol)) continue;
        if (open) return;  // only one input may be left to its usual value
        open = &in;
    }
    if (!open || open->type != "number") return;
    const std::optional<Token> value = usual_value(*open);
    if (!value) return;
    const std::vector<const ProcedureOutput*> named = named_results(c.procedure, c.tokens);
    if (named.empty()) return;  // results not named by their symbols may use it
    if (std::any_of(named.begin(), named.end(), [&](const ProcedureOutput* o) { return uses(*o, *open); })) return;
    if (std::none_of(c.procedure.outputs.begin(), c.procedure.outputs.end(),
                     [&](const ProcedureOutput& o) { return uses(o, *open); })) {
        return;  // an input that no result's formula shows may be used by any of them
    }
    s.filled.insert_or_assign(open->symbol, InputValue::real(value->value));
    s.candidate.assumed.push_back({open->symbol, value->text,
                                   open->symbol + " = " + value->text +
                                       ", the usual value, since the question gives none and the results it asks for "
                                       "do not use it"});
}

}  // namespace qv

// Values written as a call's keyword arguments or PROJ parameters placed on
// the inputs they name, and one point written as a list whose order the
// question states ("[[49.9, -97.1]] (lat, lon)").
#include "qv-engine/src/ask/placement/call_placement.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/library_codes.hpp"
#include "qv-engine/src/ask/notation/pasted_calls.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

// "xyz" for X, Y and Z: the number inputs whose symbols, in declared order,
// spell the name.
std::vector<const ProcedureInput*> inputs_spelling(const Procedure& p, std::string_view name) {
    const std::string lower = uni_lower(name);
    for (std::size_t first = 0; first < p.inputs.size(); ++first) {
        std::string spelled;
        std::vector<const ProcedureInput*> ins;
        for (std::size_t k = first; k < p.inputs.size() && spelled.size() < lower.size(); ++k) {
            if (p.inputs[k].type != "number") break;
            spelled += uni_lower(p.inputs[k].symbol);
            ins.push_back(&p.inputs[k]);
        }
        if (ins.size() >= 2 && spelled == lower) return ins;
    }
    return {};
}

std::optional<InputValue> number_value(const ReaderContext& c, const ProcedureInput& in, const CallArgument& a,
                                       bool proj) {
    if (in.type == "integer") {
        if (std::floor(a.number) != a.number) return std::nullopt;
        return InputValue::integer(static_cast<std::int64_t>(a.number));
    }
    if (in.type != "number") return std::nullopt;
    if (!kind_dimension(c.pack, in.kind)) return InputValue::real(a.number);
    if (!proj) return std::nullopt;
    return InputValue::text(a.text + " m");  // PROJ's lengths are in metres
}

std::optional<InputValue> argument_value(const ReaderContext& c, const ProcedureInput& in, const CallArgument& a,
                                         bool proj) {
    switch (a.kind) {
    case ArgumentKind::Number: return number_value(c, in, a, proj);
    case ArgumentKind::Text:
        if (in.type == "choice" || in.type == "text") return InputValue::text(a.text);
        return std::nullopt;
    case ArgumentKind::List:
        if (in.type == "edges") {
            if (std::optional<std::string> edges = tuple_edges_text(a.text)) return InputValue::text(*edges);
            return std::nullopt;
        }
        if (in.type != "vector" && in.type != "matrix") return std::nullopt;
        if (std::optional<JsonValue> list = parse_list_value(a.text)) return InputValue::json(std::move(*list));
        return std::nullopt;
    }
    return std::nullopt;
}

void mark(ValueReaderState& s, std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end && k < s.used.size(); ++k) s.used[k] = TokenUse::Input;
}

// A PROJ parameter of an input this capability does not take ("+x_0" of a
// projection with no false origin) at PROJ's own value: it says what the
// projection computes with anyway, and is read as that.
void read_parameter_not_taken(ValueReaderState& s, const CallArgument& a) {
    const std::optional<double> usual = proj_parameter_usual(uni_lower(a.name));
    if (!usual || a.number != *usual) return;
    for (std::size_t k = a.token_begin; k < a.token_end && k < s.used.size(); ++k) s.used[k] = TokenUse::Convention;
}

bool is_word_at(const std::vector<Token>& tokens, std::size_t k, std::string_view w) {
    return k < tokens.size() && tokens[k].lower == w;
}

// "(lat, lon)" or "(lon, lat)" at k: true and whether latitude comes first.
std::optional<bool> order_at(const std::vector<Token>& tokens, std::size_t k) {
    if (!is_word_at(tokens, k, "(") || !is_word_at(tokens, k + 2, ",") || !is_word_at(tokens, k + 4, ")")) {
        return std::nullopt;
    }
    if (is_word_at(tokens, k + 1, "lat") && is_word_at(tokens, k + 3, "lon")) return true;
    if (is_word_at(tokens, k + 1, "lon") && is_word_at(tokens, k + 3, "lat")) return false;
    return std::nullopt;
}

// One point as a list, [[a, b]] or [a, b], with its order stated beside it.
void read_ordered_point(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* lat = input_with_symbol(c.procedure, "lat");
    const ProcedureInput* lon = input_with_symbol(c.procedure, "lon");
    if (!lat || !lon || lat->type != "number" || lon->type != "number" || s.filled.count("lat") ||
        s.filled.count("lon")) {
        return;
    }
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (s.used[k] || t[k].kind != TokenKind::List || t[k].text.empty() || t[k].text[0] != '[') continue;
        std::optional<JsonValue> list = parse_list_value(t[k].text);
        if (!list) continue;
        const JsonValue* pair = &*list;
        if (pair->items.size() == 1 && pair->items[0].kind == JsonKind::Array) pair = &pair->items[0];
        if (pair->items.size() != 2) continue;
        std::optional<double> a = json_number_f64(pair->items[0]);
        std::optional<double> b = json_number_f64(pair->items[1]);
        if (!a || !b) continue;
        std::optional<bool> lat_first = order_at(t, k + 1);
        std::size_t order = k + 1;
        if (!lat_first && k >= 7) {
            // "(lat, lon) = [..]"
            for (std::size_t j = k - 7; j < k; ++j) {
                if ((lat_first = order_at(t, j))) {
                    order = j;
                    break;
                }
            }
        }
        if (!lat_first) continue;
        s.filled.insert_or_assign(lat->symbol, InputValue::real(*lat_first ? *a : *b));
        s.filled.insert_or_assign(lon->symbol, InputValue::real(*lat_first ? *b : *a));
        s.used[k] = TokenUse::Input;
        mark(s, order, order + 5);
        return;
    }
}

// A choice given as text: a library's code of it ("transform='r'") read as
// the choice; a code of a meaning no choice has is a doubt that names it.
// Any other text is passed on as written, for the capability to check.
void read_choice_argument(ValueReaderState& s, const ProcedureInput& in, const CallArgument& a) {
    const std::optional<LibraryCode> code = library_code(a.name, a.text);
    mark(s, a.token_begin, a.token_end);
    if (!code) {
        s.filled.insert_or_assign(in.symbol, InputValue::text(a.text));
        return;
    }
    for (const std::string& choice : in.choices) {
        if (choice == code->choice) {
            s.filled.insert_or_assign(in.symbol, InputValue::text(choice));
            return;
        }
    }
    std::string choices;
    for (const std::string& choice : in.choices) choices += (choices.empty() ? "" : ", ") + choice;
    s.candidate.doubt.push_back(a.name + "='" + a.text + "' means " + std::string(code->meaning) + ", and " +
                                in.symbol + " is one of " + choices);
}

}  // namespace

void read_call_values(ValueReaderState& s, const ReaderContext& c) {
    const bool proj = uses_proj_parameters(c.tokens);
    for (const CallArgument& a : read_call_arguments(c.tokens)) {
        std::string_view alias = proj_parameter_symbol(uni_lower(a.name));
        const ProcedureInput* in = input_with_symbol(c.procedure, alias.empty() ? std::string_view(a.name) : alias);
        if (in && !s.filled.count(in->symbol) && in->type == "choice" && a.kind == ArgumentKind::Text) {
            read_choice_argument(s, *in, a);
            continue;
        }
        if (in && !s.filled.count(in->symbol)) {
            if (std::optional<InputValue> v = argument_value(c, *in, a, proj)) {
                s.filled.insert_or_assign(in->symbol, std::move(*v));
                mark(s, a.token_begin, a.token_end);
            }
            continue;
        }
        if (!in && !alias.empty() && a.kind == ArgumentKind::Number) {
            read_parameter_not_taken(s, a);
            continue;
        }
        if (a.kind != ArgumentKind::List) continue;
        std::optional<JsonValue> list = parse_list_value(a.text);
        std::vector<const ProcedureInput*> spelled = inputs_spelling(c.procedure, a.name);
        if (!list || spelled.empty() || list->items.size() != spelled.size()) continue;
        FilledInputs values;
        for (std::size_t k = 0; k < spelled.size(); ++k) {
            std::optional<double> v = json_number_f64(list->items[k]);
            if (!v || s.filled.count(spelled[k]->symbol)) break;
            CallArgument one{a.name, ArgumentKind::Number, *v, json_write(list->items[k])};
            std::optional<InputValue> value = number_value(c, *spelled[k], one, proj);
            if (!value) break;
            values.insert_or_assign(spelled[k]->symbol, std::move(*value));
        }
        if (values.size() != spelled.size()) continue;
        for (auto& [symbol, v] : values) s.filled.insert_or_assign(symbol, std::move(v));
        mark(s, a.token_begin, a.token_end);
    }
    read_ordered_point(s, c);
}

void check_parameters_not_taken(ValueReaderState& s, const ReaderContext& c) {
    for (const CallArgument& a : read_call_arguments(c.tokens)) {
        const std::string name = uni_lower(a.name);
        const std::string_view alias = proj_parameter_symbol(name);
        if (alias.empty() || a.kind != ArgumentKind::Number || input_with_symbol(c.procedure, alias)) continue;
        // read by a rule of its own ("lat_0=90" names the pole of a polar projection)
        if (a.token_begin < s.used.size() && s.used[a.token_begin]) continue;
        s.candidate.doubt.push_back(a.name + " = " + a.text + " sets the " + std::string(proj_parameter_meaning(name)) +
                                    ", which this capability does not take");
    }
}

}  // namespace qv

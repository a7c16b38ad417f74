// Requests, answers and their JSON form.
#include <cmath>
#include <limits>

#include "qv-engine/src/answer/answer.hpp"
#include "qv-engine/src/text/num.hpp"

namespace qv {

namespace {

// Strings and numbers read to their own kinds; nothing for the rest.
std::optional<InputValue> scalar_input_value(const JsonValue& v) {
    switch (v.kind) {
        case JsonKind::String:
            return InputValue::text(v.text);
        case JsonKind::Number: {
            // The integer reading comes first because a double holds whole numbers exactly only up
            // to 2^53: 9007199254740993 stays intact as an Integer but would round to
            // 9007199254740992 as a Float.
            if (std::optional<std::int64_t> i = json_number_i64(v)) return InputValue::integer(*i);
            std::optional<double> x = json_number_f64(v);
            // A number that can't be read or isn't finite still counts as a number. Returning
            // nothing here would send it to the callers' Json branch, and the input would change
            // kind.
            if (!x || !std::isfinite(*x)) return InputValue::real(std::numeric_limits<double>::quiet_NaN());
            return InputValue::real(*x);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

InputValue json_to_input_value(const JsonValue& v) {
    // The move hands over the text held in the optional; returning *scalar alone would copy it.
    if (std::optional<InputValue> scalar = scalar_input_value(v)) return std::move(*scalar);
    return InputValue::json(v);
}

InputValue json_to_input_value_in_place(const JsonValue& v) {
    if (std::optional<InputValue> scalar = scalar_input_value(v)) return std::move(*scalar);
    // Only the address of v is stored, so v must not be a temporary or a local of the caller that
    // ends before the result.
    return InputValue::json_in_place(v);
}

namespace {

// Read decides whether arrays and objects are copied or borrowed; both public readers share this
// one walk, so they agree on names, order and the cap.
template <InputValue (*Read)(const JsonValue&)>
std::vector<NamedInput> named_inputs(const JsonValue& request, std::size_t max_inputs) {
    std::vector<NamedInput> out;
    const JsonValue* inputs = json_get(request, "inputs");
    if (!inputs) return out;
    if (inputs->kind == JsonKind::Object) {
        for (const JsonMember& m : inputs->members) {
            // Testing before the push makes a cap of 0 give an empty list. Repeated names are kept
            // as separate entries, and each counts towards the cap.
            if (out.size() == max_inputs) break;
            out.push_back(NamedInput{m.key, Read(m.value)});
        }
    } else if (inputs->kind == JsonKind::Array) {
        // Static because the in-place reader may be handed its address, and a local would be gone
        // once the list is returned.
        static const JsonValue missing;  // a pair without a value reads as null
        for (const JsonValue& pair : inputs->items) {
            if (out.size() == max_inputs) break;
            std::string name;
            const JsonValue* value = &missing;
            // Malformed elements still yield an entry, so positions match the request: ["m"] gives
            // "m" with null, [5, 3] gives an empty name with 3, and a bare 7 gives an empty name
            // with null.
            if (pair.kind == JsonKind::Array) {
                if (!pair.items.empty() && pair.items[0].kind == JsonKind::String) name = pair.items[0].text;
                if (pair.items.size() >= 2) value = &pair.items[1];
            }
            out.push_back(NamedInput{std::move(name), Read(*value)});
        }
    }
    return out;
}

}  // namespace

std::vector<NamedInput> request_named_inputs(const JsonValue& request, std::size_t max_inputs) {
    return named_inputs<json_to_input_value>(request, max_inputs);
}

std::vector<NamedInput> request_named_inputs_in_place(const JsonValue& request, std::size_t max_inputs) {
    return named_inputs<json_to_input_value_in_place>(request, max_inputs);
}

// Fields left unset make answer_to_json write value and unit as null and omit the later members.
EngineAnswer answer_with_outcome(std::string_view outcome, std::string message) {
    EngineAnswer answer;
    answer.outcome = std::string(outcome);
    answer.message = std::move(message);
    return answer;
}

EngineAnswer clone_answer(const EngineAnswer& answer) { return answer; }

std::optional<std::string> input_display_text(const std::vector<AnswerValue>& values, std::string_view name) {
    for (const AnswerValue& v : values) {
        // The first entry with the name decides: if it is null, the result is nothing even when a
        // later duplicate has a value.
        if (v.name != name) continue;
        switch (v.value.kind) {
            case JsonKind::Null:
                return std::nullopt;
            case JsonKind::Bool:
                return std::string(v.value.boolean ? "yes" : "no");
            case JsonKind::Number: {
                std::optional<double> x = json_number_f64(v.value);
                if (!x || !std::isfinite(*x)) return std::nullopt;
                return format_significant(*x, 6);
            }
            case JsonKind::String:
                return v.value.text;
            default:
                return json_write(v.value);
        }
    }
    return std::nullopt;
}

std::string answer_to_json(const EngineAnswer& a) {
    std::string out;
    out.reserve(256);
    // The first four members are written unconditionally, so each optional member after them can
    // start with a comma.
    out += "{\"outcome\":";
    json_write_string(out, a.outcome);
    out += ",\"message\":";
    json_write_string(out, a.message);
    out += ",\"value\":";
    if (a.value) {
        json_write_f64(out, *a.value);  // null when not finite
    } else {
        out += "null";
    }
    out += ",\"unit\":";
    if (a.unit) {
        json_write_string(out, *a.unit);
    } else {
        out += "null";
    }
    // Presence is tested, not content: a solved_for that is set but empty is still written as "".
    if (a.solved_for) {
        out += ",\"solved_for\":";
        json_write_string(out, *a.solved_for);
    }
    // Pairs are written as arrays, which keeps their order and any repeated names.
    if (!a.si.empty()) {
        out += ",\"si\":[";
        for (std::size_t i = 0; i < a.si.size(); ++i) {
            if (i) out += ',';
            out += '[';
            json_write_string(out, a.si[i].first);
            out += ',';
            json_write_f64(out, a.si[i].second);
            out += ']';
        }
        out += ']';
    }
    if (!a.values.empty()) {
        out += ",\"values\":[";
        for (std::size_t i = 0; i < a.values.size(); ++i) {
            if (i) out += ',';
            out += '[';
            json_write_string(out, a.values[i].name);
            out += ',';
            json_write_to(out, a.values[i].value);
            out += ',';
            // The unit is written even when empty, so each entry has exactly three items and
            // readers can index by position.
            json_write_string(out, a.values[i].unit);
            out += ']';
        }
        out += ']';
    }
    if (a.target) {
        out += ",\"target\":";
        json_write_string(out, *a.target);
    }
    // A plain string has no unset state, so empty stands for absent here, unlike target above.
    if (!a.phrase.empty()) {
        out += ",\"phrase\":";
        json_write_string(out, a.phrase);
    }
    if (!a.assumptions.empty()) {
        out += ",\"assumptions\":[";
        for (std::size_t i = 0; i < a.assumptions.size(); ++i) {
            if (i) out += ',';
            json_write_string(out, a.assumptions[i]);
        }
        out += ']';
    }
    if (!a.name.empty()) {
        out += ",\"name\":";
        json_write_string(out, a.name);
    }
    if (!a.equation.empty()) {
        out += ",\"equation\":";
        json_write_string(out, a.equation);
    }
    out += '}';
    return out;
}

}  // namespace qv

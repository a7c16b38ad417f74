/*
 * Hands figure code plain numbers, lists, matrices and texts from an answer or a request, and
 * writes the inputs as a caption sentence. Values from the request pass through
 * coerce_request_input, which converts them by their declaration in the model, while JSON numbers
 * in an answer pass through finite_json_number. A missing name, a wrong kind or a non-finite
 * number comes back as nothing, so the numeric readers give out finite numbers only. inputs_clause
 * builds its sentence from input_shown_text and clip_text.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/figures/figure.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/plain_number.hpp"
#include "qv-engine/src/units/unit_char.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

std::optional<double> finite_json_number(const JsonValue& v) {
    if (v.kind != JsonKind::Number) return std::nullopt;
    std::optional<double> x = json_text_to_f64(v.text);
    if (!x || !std::isfinite(*x)) return std::nullopt;
    return x;
}

std::optional<double> answer_has_finite(const EngineAnswer& answer, std::string_view name) {
    // A filled values list decides alone: a name missing from it gives nothing, even if the single
    // value below would match. That value is used only when the list is empty.
    if (!answer.values.empty()) {
        for (const AnswerValue& v : answer.values) {
            if (v.name == name) return finite_json_number(v.value);
        }
        return std::nullopt;
    }
    bool named = (answer.solved_for && *answer.solved_for == name) || (answer.target && *answer.target == name);
    if (named && answer.value && std::isfinite(*answer.value)) return answer.value;
    return std::nullopt;
}

std::optional<double> named_number_is_finite(const std::vector<std::pair<std::string, double>>& pairs,
                                             std::string_view name) {
    for (const auto& [n, x] : pairs) {
        // The first pair of that name decides, so a finite duplicate behind a non-finite one is
        // not reached.
        if (n == name) return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::vector<double>> output_as_numbers(const std::vector<AnswerValue>& values, std::string_view name) {
    for (const AnswerValue& v : values) {
        if (v.name != name) continue;
        if (v.value.kind != JsonKind::Array || v.value.items.empty()) return std::nullopt;
        std::vector<double> out;
        for (const JsonValue& item : v.value.items) {
            std::optional<double> x = finite_json_number(item);
            // One unusable item rejects the whole list, so positions in the result match those in
            // the answer.
            if (!x) return std::nullopt;
            out.push_back(*x);
        }
        return out;
    }
    return std::nullopt;
}

// The name must be both declared by the procedure and supplied in the request. The first supplied
// entry of that name is converted anew at each call.
std::optional<TypedInput> coerce_request_input(const FigureRequest& request, std::string_view name) {
    if (!request.model || !request.inputs) return std::nullopt;
    const Procedure* procedure = find_procedure_by_key(request.model->pack.procedures, request.key);
    if (!procedure) return std::nullopt;
    const ProcedureInput* declared = nullptr;
    for (const ProcedureInput& in : procedure->inputs) {
        if (in.symbol == name) {
            declared = &in;
            break;
        }
    }
    if (!declared) return std::nullopt;
    for (const NamedInput& in : *request.inputs) {
        if (in.name != name) continue;
        CoerceResult r = coerce_input(*declared, in.value);
        return r.input;
    }
    return std::nullopt;
}

std::optional<std::vector<double>> input_as_number_list(const FigureRequest& request, std::string_view name) {
    std::optional<TypedInput> t = coerce_request_input(request, name);
    if (!t) return std::nullopt;
    switch (t->kind()) {
        case TypedInput::Kind::Number:
            if (!std::isfinite(t->as_number())) return std::nullopt;
            return std::vector<double>{t->as_number()};
        case TypedInput::Kind::Integer: return std::vector<double>{static_cast<double>(t->as_integer())};
        case TypedInput::Kind::Vector:
            for (double x : t->as_vector())
                if (!std::isfinite(x)) return std::nullopt;
            // An empty vector has nothing to reject and would come back as an empty list, not as
            // nothing, so callers need to allow for both.
            return t->as_vector();
        default: return std::nullopt;
    }
}

std::optional<std::vector<std::vector<double>>> input_as_matrix(const FigureRequest& request, std::string_view name) {
    std::optional<TypedInput> t = coerce_request_input(request, name);
    if (!t || t->kind() != TypedInput::Kind::Matrix || t->as_matrix().empty()) return std::nullopt;
    for (const auto& row : t->as_matrix())
        for (double x : row)
            if (!std::isfinite(x)) return std::nullopt;
    return t->as_matrix();
}

std::optional<std::string> input_as_text(const FigureRequest& request, std::string_view name) {
    std::optional<TypedInput> t = coerce_request_input(request, name);
    if (!t || t->kind() != TypedInput::Kind::Text) return std::nullopt;
    return t->as_text();
}

std::optional<std::string> input_value_text(const InputValue& value) {
    switch (value.kind()) {
        case InputValue::Kind::Text: return value.as_text();
        case InputValue::Kind::Integer: return std::to_string(value.as_integer());
        case InputValue::Kind::Float: return float_repr(value.as_float());
        case InputValue::Kind::Json: {
            const JsonValue& j = value.as_json();
            if (j.kind == JsonKind::Bool) return std::string(j.boolean ? "true" : "false");
            if (j.kind == JsonKind::String) return j.text;
            // Other JSON kinds get no text here, and inputs_clause writes "(list)" for them.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string clip_text(std::string_view text, std::size_t n) {
    // Three places are kept for the dots, so a smaller n would wrap round in n - 3. With n = 28, a
    // text of 40 characters keeps its first 25, less any spaces at their end, plus "...".
    if (n < 3) n = 3;
    if (utf8_length(text) <= n) return std::string(text);
    std::string_view head = text.substr(0, utf8_offset(text, n - 3));
    while (!head.empty()) {
        std::size_t prev = utf8_prev(head, head.size());
        std::size_t pos = prev;
        char32_t c = utf8_next(head, pos);
        if (!is_unicode_space(c)) break;
        head = head.substr(0, prev);
    }
    return std::string(head) + "...";
}

namespace {

// An input as a caption shows it to people: a number as the answer writes
// numbers, a matrix by its size, a list without the brackets of code.
std::optional<std::string> input_shown_text(const InputValue& value) {
    if (value.kind() == InputValue::Kind::Float) return answer_number_text(value.as_float());
    std::optional<std::string> t = input_value_text(value);
    if (!t) return t;
    // A quantity typed in exponent form ("2.4e-06 m") with the number as people write it.
    if (const std::size_t end = t->find(' '); t->find_first_of("eE") < end) {
        char* stop = nullptr;
        const double x = std::strtod(t->c_str(), &stop);
        // strtod has to stop exactly at the space or the end, which keeps a word with an 'e' such
        // as "west" from being taken for a number.
        if (stop == t->c_str() + (end == std::string::npos ? t->size() : end) && std::isfinite(x))
            return answer_number_text(x) + t->substr(std::min(end, t->size()));
    }
    if (t->size() < 2 || t->front() != '[' || t->back() != ']') return t;
    const JsonParseResult parsed = json_parse(*t);
    // The column count comes from the first row alone: "[[1,2],[3,4],[5,6]]" reads "a 3 × 2
    // matrix".
    if (!parsed.error && parsed.value.kind == JsonKind::Array && !parsed.value.items.empty() &&
        parsed.value.items.front().kind == JsonKind::Array)
        return "a " + std::to_string(parsed.value.items.size()) + " \u00d7 " +
               std::to_string(parsed.value.items.front().items.size()) + " matrix";
    // A flat list such as "[1, 2]" becomes "1, 2"; with a further '[' inside, the text keeps its
    // brackets.
    if (t->find('[', 1) == std::string::npos) return t->substr(1, t->size() - 2);
    return t;
}

}  // namespace

std::string inputs_clause(const std::vector<NamedInput>& inputs) {
    if (inputs.empty()) return {};
    std::string out = " Your inputs: ";
    // Inputs past the eighth are left out without a mark, and each value is clipped to 28
    // characters.
    for (std::size_t i = 0; i < inputs.size() && i < 8; ++i) {
        if (i > 0) out += ", ";
        std::optional<std::string> t = input_shown_text(inputs[i].value);
        out += inputs[i].name + " = " + clip_text(t ? *t : std::string("(list)"), 28);
    }
    out += ".";
    return out;
}

}  // namespace qv

// A JSON value written as a literal of the value runtime, the form in which
// the engine quotes input values in its messages.
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/text/num.hpp"

#include <cmath>

namespace qv {

namespace {

void write_literal(std::string& out, const JsonValue& v) {
    switch (v.kind) {
        case JsonKind::Null: out += "None"; return;
        case JsonKind::Bool: out += v.boolean ? "True" : "False"; return;
        case JsonKind::Number: {
            // Integer texts keep their digits; other numbers are floats.
            if (const std::optional<std::int64_t> i = json_number_i64(v)) {
                out += std::to_string(*i);
                return;
            }
            const std::optional<double> x = json_number_f64(v);
            out += x && std::isfinite(*x) ? float_repr(*x) : "nan";
            return;
        }
        case JsonKind::String: out += str_repr(v.text); return;
        case JsonKind::Array:
            if (v.numbers) {
                write_literal(out, v.numbers->tree());
                return;
            }
            out += '[';
            for (std::size_t i = 0; i < v.items.size(); ++i) {
                if (i > 0) out += ", ";
                write_literal(out, v.items[i]);
            }
            out += ']';
            return;
        case JsonKind::Object:
            out += '{';
            for (std::size_t i = 0; i < v.members.size(); ++i) {
                if (i > 0) out += ", ";
                out += str_repr(v.members[i].key);
                out += ": ";
                write_literal(out, v.members[i].value);
            }
            out += '}';
            return;
    }
}

}  // namespace

std::string json_value_text(const JsonValue& json) {
    std::string out;
    write_literal(out, json);
    return out;
}

}  // namespace qv

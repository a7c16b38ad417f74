/*
 * Builds the form for a capability, sends its values to the engine and shapes the answer for
 * display. A form comes from the pack's relations or procedures plus the catalog's examples;
 * request_of reduces it to a request. compute_capability writes that request as JSON text, has it
 * answered, and reads the answer back into an outcome, a message, values, a title and an
 * explanation. Each typed value travels twice: as text with its unit to the engine, and as a typed
 * JSON value to the explanation.
 */
#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/number_texts.hpp"
#include "desktop/src/app/readable_text.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "qv-engine/src/platform/heap.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/engine/explain.hpp"

namespace desk {

using qv::JsonKind;
using qv::JsonValue;

// Length in bytes of the white space character that starts `s`, read as UTF-8, or 0 when it starts
// with something else. The 0 is what ends the trimming loops.
std::size_t white_space_length(std::string_view s) {
    if (s.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(s[0]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0d)) return 1;
    // The two-byte ones are U+0085 and U+00A0, the no-break space.
    if (c == 0xc2 && s.size() >= 2 && (static_cast<unsigned char>(s[1]) == 0x85 || static_cast<unsigned char>(s[1]) == 0xa0)) return 2;
    if (s.size() >= 3) {
        unsigned char c1 = static_cast<unsigned char>(s[1]), c2 = static_cast<unsigned char>(s[2]);
        if (c == 0xe1 && c1 == 0x9a && c2 == 0x80) return 3;                          // U+1680
        // Covers U+2000 to U+200A, then U+2028, U+2029 and U+202F. In UTF-8 the third byte is at
        // least 0x80, so no lower bound is tested.
        if (c == 0xe2 && c1 == 0x80 && (c2 <= 0x8a || c2 == 0xa8 || c2 == 0xa9 || c2 == 0xaf)) return 3;
        if (c == 0xe2 && c1 == 0x81 && c2 == 0x9f) return 3;                          // U+205F
        if (c == 0xe3 && c1 == 0x80 && c2 == 0x80) return 3;                          // U+3000
    }
    return 0;
}

namespace {

// Length of a White_Space character ending `s`, or 0.
std::size_t white_space_before_end(std::string_view s) {
    for (std::size_t len = 1; len <= 3 && len <= s.size(); ++len) {
        std::string_view tail = s.substr(s.size() - len);
        // The character must fill the tail exactly. With " a" the two-byte tail begins with a
        // blank of length 1, which is not 2, so the "a" is not trimmed away.
        if (white_space_length(tail) == len) return len;
    }
    return 0;
}

// Empty text is false, so a true result promises at least one digit.
bool ascii_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

// The result is a view into the caller's text, not a copy, and must not outlive it.
std::string_view trim_white_start(std::string_view text) {
    while (std::size_t n = white_space_length(text)) text.remove_prefix(n);
    return text;
}

// Text of white space alone is already empty after the first step, and the second loop then has
// nothing to do.
std::string_view trim_white(std::string_view text) {
    text = trim_white_start(text);
    while (std::size_t n = white_space_before_end(text)) text.remove_suffix(n);
    return text;
}

std::string format_two_decimals(double x) { return format_decimals(x, 2); }

// Trailing zeros of the fraction are dropped: with two places 2.5 goes from "2.50" to "2.5" and 3
// from "3.00" to "3".
std::string format_decimals(double x, int places) {
    // The largest double has 309 digits before the point, so with two decimals it fits; snprintf
    // would cut anything longer than the buffer.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, x);
    std::string s = buffer;
    // Zeros are trimmed only after a point, so that 10 written with no places stays "10" and does
    // not become "1".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        while (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s.empty() || s == "-") return "0";
    return s;
}

// Removes ".0" only from a plain whole number: "12.0" becomes "12" and "-3.0" becomes "-3", while
// "1.2.0" and "v.0" come back unchanged.
std::string trim_point_zero(std::string_view text) {
    if (text.size() >= 2 && text.ends_with(".0")) {
        std::string_view head = text.substr(0, text.size() - 2);
        // The sign is set aside for the digit test only; the returned text keeps it.
        if (!head.empty() && head.front() == '-') head.remove_prefix(1);
        if (ascii_digits(head)) return std::string(text.substr(0, text.size() - 2));
    }
    return std::string(text);
}

// An unknown kind gives an empty unit, which write_compute_request treats like a quantity without
// one.
std::string si_unit_of_kind(const qv::ModelPack& pack, std::string_view kind) {
    const qv::QuantityKind* k = qv::find_kind(pack, kind);
    return k ? k->unit : std::string();
}

// Tries the readings from narrow to wide: bracketed list, boolean, whole number, decimal. Text
// that fits none comes back as a JSON string, so there is no failure to handle.
JsonValue typed_input_value(std::string_view v, std::string_view type) {
    // Only `a` is folded, so `b` has to be given in lowercase.
    auto lower_equals = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    // A list typed in its brackets is a list, so that the explanation writes
    // it as people do ("8, 6, 6"), not as the text typed.
    if ((type == "vector" || type == "matrix" || type == "edges") && v.starts_with('[')) {
        // Brackets that do not parse as a JSON array are not refused here; the text goes on
        // through the other readings and ends as a string.
        if (qv::JsonParseResult list = qv::json_parse(v); !list.error && list.value.kind == JsonKind::Array)
            return std::move(list.value);
    }
    if (type == "boolean") {
        if (lower_equals(v, "true")) return qv::json_bool(true);
        if (lower_equals(v, "false")) return qv::json_bool(false);
    }
    bool negative = !v.empty() && v.front() == '-';
    std::string_view rest = (!v.empty() && (v.front() == '-' || v.front() == '+')) ? v.substr(1) : v;
    if (ascii_digits(rest)) {
        // JSON allows no plus sign and no leading zeros, so "+007" is written "7", "-007" is
        // written "-7" and "000" is written "0". The digits are passed on as text, without a
        // detour through a double.
        std::size_t first = rest.find_first_not_of('0');
        std::string digits = first == std::string_view::npos ? std::string("0") : std::string(rest.substr(first));
        if (negative) digits.insert(digits.begin(), '-');
        if (std::optional<JsonValue> n = qv::json_number_from_text(digits)) return *n;
    }
    // strtod also reads "inf", "nan" and hexadecimal; this filter keeps such words as text. One
    // sign has been removed already, so "+-5" fails at its first character.
    if (!rest.empty() && (std::isdigit(static_cast<unsigned char>(rest.front())) || rest.front() == '.') &&
        rest.find_first_not_of("0123456789+-.eE") == std::string_view::npos) {
        std::string whole(v);
        char* end = nullptr;
        double x = std::strtod(whole.c_str(), &end);
        // Rust-style float syntax: an exponent needs digits, a lone "." is no number.
        bool whole_read = end == whole.c_str() + whole.size();
        // npos is the largest position, so without an exponent one digit is enough. For "." both
        // searches give npos and the test is false; for ".e5" the "e" comes before the digit.
        bool has_digit = rest.find_first_of("0123456789") < rest.find_first_of("eE");
        // "1e999" overflows to infinity and therefore stays the text that was typed.
        if (whole_read && has_digit && std::isfinite(x)) return qv::json_from_f64(x);
    }
    return qv::json_string(std::string(v));
}

ComputeRequest request_of(const CapabilityForm& form) { return {form.key, form.inputs, form.target}; }

// Returns the request text for the engine and, beside it, the same inputs as typed values for the
// explanation. Both skip the same fields.
RequestTexts write_compute_request(const ComputeRequest& request) {
    JsonValue sent = qv::json_object();
    JsonValue context = qv::json_object();
    for (const InputField& field : request.inputs) {
        // The target is the unknown, so a value still standing in its field is not sent.
        if (request.target && field.symbol == *request.target) continue;
        std::string_view v = trim_white(field.value);
        // A blank field is left out altogether rather than sent as empty text.
        if (v.empty()) continue;
        // Without an SI unit, or with "1", the quantity has no dimension, and whatever stands in
        // the unit field is ignored.
        std::string unit = (field.si_unit.empty() || field.si_unit == "1") ? std::string()
                                                                           : std::string(trim_white(field.unit));
        // For "5" with the unit "mm" the engine gets the string "5 mm", while the explanation gets
        // the number 5 and the unit "mm" apart.
        std::string text(v);
        if (!unit.empty()) text += " " + unit;
        qv::json_set(sent, field.symbol, qv::json_string(std::move(text)));
        JsonValue entry = qv::json_object();
        qv::json_set(entry, "value", typed_input_value(v, field.type));
        qv::json_set(entry, "unit", qv::json_string(unit));
        qv::json_set(context, field.symbol, std::move(entry));
    }
    JsonValue doc = qv::json_object();
    qv::json_set(doc, "key", qv::json_string(request.key));
    qv::json_set(doc, "inputs", std::move(sent));
    qv::json_set(doc, "target", request.target ? qv::json_string(*request.target) : qv::json_null());
    return {qv::json_write(doc), std::move(context)};
}

namespace {

// A missing member and one of another kind both read as empty text.
std::string text_or_empty(const JsonValue* v) {
    return v && v->kind == JsonKind::String ? v->text : std::string();
}

// Null and booleans are worded here, other values by explain_value_text with the number style
// given. JSON text is the fallback when that returns nothing.
std::string shown_text(const JsonValue& value, qv::NumberText number = nullptr) {
    if (value.kind == JsonKind::Null) return "none";
    if (value.kind == JsonKind::Bool) return value.boolean ? "true" : "false";
    if (std::optional<std::string> t = qv::explain_value_text(value, number)) return *t;
    return qv::json_write(value);
}

// The engine's "decimal='12 deg' is not a number." said in words: what the
// field takes, with its example.
std::string plain_number_refusal(const std::string& message, const std::vector<InputField>& fields) {
    static const std::string kTail = " is not a number.";
    const std::size_t eq = message.find('=');
    // Messages of another form pass through unchanged, as do those whose symbol is not among the
    // fields.
    if (eq == std::string::npos || !message.ends_with(kTail)) return message;
    const std::string symbol = message.substr(0, eq);
    for (const InputField& f : fields) {
        if (f.symbol != symbol) continue;
        // The given text lies between "=" and the tail. In the example above the message has 33
        // characters, the tail 17 and "=" is at 7, so 33 - 17 - 7 - 1 = 8 characters remain: '12
        // deg' with its quotes, which the next line removes.
        std::string given = message.substr(eq + 1, message.size() - kTail.size() - eq - 1);
        if (given.size() >= 2 && given.front() == '\'' && given.back() == '\'') given = given.substr(1, given.size() - 2);
        std::string out = (f.meaning.empty() ? symbol : f.meaning) + " takes a number alone, without a unit or words";
        if (!f.example_value.empty()) out += ", for example " + f.example_value;
        out += ": \u201c" + given + "\u201d is not one.";
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
        return out;
    }
    return message;
}

// Numbers and strings give their own text, so a string comes without the quotes that writing it as
// JSON would add.
std::string raw_text(const JsonValue& value) {
    if (value.kind == JsonKind::Number || value.kind == JsonKind::String) return value.text;
    return qv::json_write(value);
}

// Finds the model by its id. The table's size stands for "not found", and the caller has to test
// for it before using the result as an index.
std::size_t model_position(const ModelEntry& model) {
    const auto& table = models();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].id == model.id) return i;
    }
    return table.size();
}

double millis_since(std::chrono::steady_clock::time_point start) {
    auto end = std::chrono::steady_clock::now();
    if (end < start) return 0.0;
    return std::chrono::duration<double>(end - start).count() * 1000.0;
}

}  // namespace

// An answer that is not solved returns early with its outcome, message and time; values, title,
// assumptions and explanation are filled only for a solved one.
ComputeResult compute_capability(const ModelEntry& model, const ComputeRequest& request) {
    // The window's compute workers and the self-test answer request after
    // request in one process: the pages of one stay for the next.
    qv::keep_heap_between_requests();
    const qv::DomainModel& record = model.accessor();
    RequestTexts texts = write_compute_request(request);
    ComputeResult result;
    result.request_json = texts.request_json;
    ComputeAnswer& out = result.answer;

    // The clock covers parsing the request text and answering it, not writing the request or
    // shaping the answer.
    auto start = std::chrono::steady_clock::now();
    std::string answer_text;
    // The engine gets the request as read back from its text, so request_json shows exactly what
    // was answered.
    qv::JsonParseResult parsed_request = qv::json_parse(texts.request_json);
    if (parsed_request.error) {
        // The refusal has the members an answer has, so the code below reads both in the same way.
        JsonValue refusal = qv::json_object();
        qv::json_set(refusal, "outcome", qv::json_string(std::string(qv::kUnrecognizedFormat)));
        qv::json_set(refusal, "message",
                     qv::json_string("not a JSON request: " + qv::json_error_text(*parsed_request.error)));
        answer_text = qv::json_write(refusal);
    } else {
        answer_text = qv::answer_compute_request(record, parsed_request.value);
    }
    out.elapsed_ms = millis_since(start);

    qv::JsonParseResult parsed = qv::json_parse(answer_text);
    // `ans` and the pointers taken from it below refer into `parsed`, which must stay in place
    // until the function returns.
    const JsonValue& ans = parsed.value;  // null when it did not read
    const JsonValue* outcome = qv::json_get(ans, "outcome");
    // An answer that cannot be read, or has no outcome in text form, counts as an internal error.
    out.outcome = outcome && outcome->kind == JsonKind::String ? outcome->text : std::string(qv::kInternalError);
    out.message =
        plain_number_refusal(readable_message(text_or_empty(qv::json_get(ans, "message")), request.key), request.inputs);
    out.solved = out.outcome == qv::kSolved;
    if (!out.solved) return result;

    // Raw rows: the answer's values, else its primary value.
    struct RawRow {
        std::string name;
        JsonValue value;
        std::string unit;
    };
    std::vector<RawRow> rows;
    const JsonValue* values = qv::json_get(ans, "values");
    const JsonValue* primary = qv::json_get(ans, "value");
    if (values && values->kind == JsonKind::Array && !values->items.empty()) {
        // Each item is read as name, value, unit. A part that is missing or of the wrong kind
        // leaves its default, and the row is still added so that the count of values stays the
        // same.
        for (const JsonValue& triple : values->items) {
            RawRow row;
            if (triple.kind == JsonKind::Array) {
                if (!triple.items.empty() && triple.items[0].kind == JsonKind::String) row.name = triple.items[0].text;
                if (triple.items.size() > 1) row.value = triple.items[1];
                if (triple.items.size() > 2 && triple.items[2].kind == JsonKind::String) row.unit = triple.items[2].text;
            }
            rows.push_back(std::move(row));
        }
    } else if (primary && primary->kind != JsonKind::Null) {
        RawRow row;
        const JsonValue* target = qv::json_get(ans, "target");
        // The single value takes its name from the answer's target, then from the request's, and
        // last the word "value".
        row.name = target && target->kind == JsonKind::String ? target->text
                   : request.target                            ? *request.target
                                                               : std::string("value");
        row.value = *primary;
        row.unit = text_or_empty(qv::json_get(ans, "unit"));
        rows.push_back(std::move(row));
    }

    // The output the request asks for leads (a procedure computes them all;
    // the asked one is what the question wanted).
    if (request.target) {
        auto asked = std::find_if(rows.begin(), rows.end(), [&](const RawRow& r) { return r.name == *request.target; });
        // The rotation moves the asked row to the front and keeps the order of the others: a, b, c
        // with c asked becomes c, a, b.
        if (asked != rows.end()) std::rotate(rows.begin(), asked, asked + 1);
    }

    std::size_t position = model_position(model);
    // A model outside the table has no catalog; output meanings from the catalog and the
    // explanation are then left out, while the values are still shown.
    const ModelCatalog* catalog = position < kModelCount ? &force_model_catalog(position) : nullptr;
    const CapData* cap = catalog ? find_cap(*catalog, request.key) : nullptr;
    for (const RawRow& row : rows) {
        ShownValue shown;
        shown.symbol = row.name;
        bool from_form = false;
        for (const InputField& field : request.inputs) {
            if (field.symbol == row.name) {
                shown.meaning = field.meaning;
                from_form = true;
                break;
            }
        }
        // The form's meaning takes precedence, even an empty one; the catalog is asked only for a
        // name that is no input.
        if (!from_form && cap) {
            for (const Output& o : cap->outputs) {
                if (o.symbol == row.name) {
                    shown.meaning = readable_text(o.meaning);
                    break;
                }
            }
        }
        // An output of a statistic the form chose among variants is named as that variant.
        OutputName named = output_name(row.name, shown.meaning, request.inputs);
        shown.written_symbol = std::move(named.symbol);
        shown.meaning = std::move(named.meaning);
        // One value is kept in three texts: `text` in the summary's number style, `shown` in the
        // answer's, and `raw` without number formatting.
        shown.text = shown_text(row.value, summary_number_text);
        shown.shown = shown_text(row.value, answer_number_text);
        shown.raw = raw_text(row.value);
        // A unit of "1" marks a quantity without dimension and is shown as no unit.
        shown.unit = row.unit == "1" ? std::string() : unit_text(row.unit);
        out.values.push_back(std::move(shown));
    }

    std::string name = text_or_empty(qv::json_get(ans, "name"));
    std::string equation = text_or_empty(qv::json_get(ans, "equation"));
    // A method written as a plain-text formula ("I_i = (n - 1) z_i sum_j
    // w_ij …") is left to the explanation's typeset formula.
    const bool formula = equation.find_first_of("=^_") != std::string::npos;
    // The equation joins the name only when it is words of its own: the name "Area" with "width
    // times height" gives "Area: width times height", while "A = w h" leaves just "Area".
    out.title = readable_text((equation.empty() || equation == name || formula) ? name : name + ": " + equation);
    if (const JsonValue* a = qv::json_get(ans, "assumptions"); a && a->kind == JsonKind::Array) {
        for (const JsonValue& item : a->items) {
            if (item.kind == JsonKind::String) out.assumptions.push_back(readable_text(item.text));
        }
    }

    if (const Explain* explain = catalog ? find_explain(*catalog, request.key) : nullptr) {
        // The template is filled from an object with "inputs" and "outputs", each keyed by symbol
        // and holding a value and a unit. The outputs carry the answer's own values, and the
        // number style is applied during filling.
        JsonValue context = qv::json_object();
        qv::json_set(context, "inputs", texts.context_inputs);
        JsonValue outputs = qv::json_object();
        for (const RawRow& row : rows) {
            JsonValue entry = qv::json_object();
            qv::json_set(entry, "value", row.value);
            qv::json_set(entry, "unit", qv::json_string(row.unit));
            qv::json_set(outputs, row.name, std::move(entry));
        }
        qv::json_set(context, "outputs", std::move(outputs));
        // The standard text is tried first and the short one only if that is absent, empty or
        // cannot be filled. If neither works, the explanation is left unset.
        for (const std::optional<std::string>* tmpl : {&explain->standard, &explain->short_text}) {
            if (!*tmpl || (*tmpl)->empty()) continue;
            if (std::optional<std::string> filled = qv::fill_explanation(**tmpl, context, answer_number_text)) {
                out.explanation = readable_text(*filled);
                break;
            }
        }
    }
    return result;
}

// Looks the key up in the first model of the table, so the table must not be empty.
std::optional<CapabilityForm> capability_form(std::string_view key) {
    const qv::DomainModel& record = models()[0].accessor();
    return capability_form_in(record.pack, force_model_catalog(0), models()[0].id, key);
}

// Relations are searched before procedures, so a key found in both gives the relation's form. A
// key found in neither gives nullopt; a missing catalog entry only leaves the examples empty.
std::optional<CapabilityForm> capability_form_in(const qv::ModelPack& pack, const ModelCatalog& catalog,
                                                 std::string_view model_id, std::string_view key) {
    const CapData* cap = find_cap(catalog, key);

    // The catalog's example for a symbol as value and unit. Without one the value is empty, and an
    // empty unit falls back to the SI unit.
    auto example_of = [&](const std::string& symbol, const std::string& si_unit) {
        std::pair<std::string, std::string> ex;
        if (cap) {
            auto it = cap->example.find(symbol);
            if (it != cap->example.end()) ex = it->second;
        }
        if (ex.second.empty()) ex.second = si_unit;
        return ex;
    };

    CapabilityForm form;
    form.key = std::string(key);
    form.model = std::string(model_id);
    for (const qv::Relation& relation : pack.relations) {
        if (relation.key != key) continue;
        for (const qv::RelationSymbol& symbol : relation.symbols) {
            InputField field;
            field.symbol = symbol.name;
            field.meaning = symbol.desc;
            if (field.meaning.empty()) {
                field.meaning = symbol.name;
                // A symbol without a description is named after itself with blanks for
                // underscores: "wall_thickness" reads "wall thickness".
                for (char& c : field.meaning) {
                    if (c == '_') c = ' ';
                }
            }
            field.si_unit = si_unit_of_kind(pack, symbol.kind);
            field.type = "number";
            auto [value, unit] = example_of(symbol.name, field.si_unit);
            // The form opens with its example filled in; example_value keeps a separate copy,
            // which the refusal message quotes after the value was changed.
            field.value = field.example_value = value;
            field.unit = field.example_unit = unit;
            // A symbol with a default may be left blank.
            field.required = !symbol.default_value.has_value();
            form.inputs.push_back(std::move(field));
        }
        bool names_symbol = false;
        if (cap && cap->target) {
            for (const qv::RelationSymbol& symbol : relation.symbols) names_symbol |= symbol.name == *cap->target;
        }
        // The catalog's target is used only if it is one of this relation's symbols; otherwise the
        // form solves for the left side.
        form.target = names_symbol ? *cap->target : relation.lhs;
        form.example_target = form.target;
        form.solvable_for_any = true;
        return form;
    }
    // Reached when no relation has the key. Unlike a relation's form, a procedure's gets no target
    // here and is not marked solvable for any symbol.
    const qv::Procedure* procedure = qv::find_procedure_by_key(pack.procedures, key);
    if (!procedure) return std::nullopt;
    for (const qv::ProcedureInput& input : procedure->inputs) {
        InputField field;
        field.symbol = input.symbol;
        field.meaning = input.meaning;
        field.si_unit = si_unit_of_kind(pack, input.kind);
        // An input without a declared type is treated as a number, the type that relation symbols
        // get above.
        field.type = input.type.empty() ? std::string("number") : input.type;
        field.choices = input.choices;
        auto [value, unit] = example_of(input.symbol, field.si_unit);
        field.value = field.example_value = value;
        field.unit = field.example_unit = unit;
        field.required = input.required;
        form.inputs.push_back(std::move(field));
    }
    return form;
}

}  // namespace desk

// The small readers shared by the coercion and the reader of inputs: the text
// and literal of a value, numbers from values and texts, lists from values.
#include <cmath>
#include <string>

#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/text/decimal_text.hpp"
#include "qv-engine/src/expr/expr.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

// Turns a request value into plain text, a short literal, a finite double or a list of items. The
// literals serve the refusal messages; a number comes back as a FloatRead that holds either the
// value or a message. Numbers written as text, typed directly or held in a JSON string, pass
// through the same cleanup and then parse_float_text. Lists typed as text are split and counted by
// one shared walker, so both agree on what an item is.
std::string input_value_to_text(const InputValue& value) {
    switch (value.kind()) {
        case InputValue::Kind::Text:
            return value.as_text();
        case InputValue::Kind::Integer:
            return std::to_string(value.as_integer());
        case InputValue::Kind::Float:
            return float_repr(value.as_float());
        case InputValue::Kind::Json:
            break;
    }
    return json_value_text(value.as_json());
}

std::string input_value_literal(const InputValue& value) {
    // Only a short text is written in full; a long one is cut before quoting,
    // so that the quotes and escapes stay whole.
    if (value.kind() == InputValue::Kind::Text) {
        std::string clipped = clipped_quote(value.as_text());
        // An equal size means that nothing was cut, so the text can be quoted whole.
        if (clipped.size() == value.as_text().size()) return str_repr(clipped);
        // The last three bytes of a cut text are its cut mark. They come off before quoting and go
        // back on after the closing quote, so the dots do not look like part of the value.
        return str_repr(clipped.substr(0, clipped.size() - 3)) + "...";
    }
    return clipped_quote(input_value_to_text(value));
}

std::string input_values_literal(const std::vector<InputValue>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ", ";
        out += input_value_literal(values[i]);
    }
    out += "]";
    // Each item is already short, but many of them still make a long line, so the joined text is
    // cut once more. A cut list can lose its closing bracket.
    return clipped_quote(out);
}

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// U+2212 (minus sign) as "-", every "," removed.
std::string number_text_cleanup(std::string_view text) {
    static constexpr std::string_view kMinusSign = "\xE2\x88\x92";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Near the end substr gives fewer than three bytes, which simply compare unequal. A comma
        // is a grouping mark here and not a decimal point: "−1,234.5" becomes "-1234.5", and "1,5"
        // becomes "15".
        if (text.substr(i, kMinusSign.size()) == kMinusSign) {
            out += '-';
            i += kMinusSign.size();
        } else {
            if (text[i] != ',') out += text[i];
            ++i;
        }
    }
    return out;
}

FloatRead refuse(std::string message) { return FloatRead{std::nullopt, std::move(message)}; }

}  // namespace

// Most kinds only set x and share the finite check at the end. A JSON number is checked and
// returned inside its own case.
FloatRead input_value_to_float(const InputValue& value, std::string_view symbol) {
    const std::string name(symbol);
    auto not_a_number = [&] { return refuse(name + ": " + input_value_literal(value) + " is not a number"); };
    double x = 0.0;
    switch (value.kind()) {
        case InputValue::Kind::Text: {
            std::optional<double> read = parse_float_text(number_text_cleanup(value.as_text()));
            if (!read) return not_a_number();
            x = *read;
            break;
        }
        case InputValue::Kind::Integer:
            // A double holds integers exactly only up to 2^53 in size; larger ones may be rounded
            // here.
            x = static_cast<double>(value.as_integer());
            break;
        case InputValue::Kind::Float:
            x = value.as_float();
            break;
        case InputValue::Kind::Json: {
            const JsonValue& json = value.as_json();
            if (json.kind == JsonKind::String) {
                std::optional<double> read = parse_float_text(number_text_cleanup(json.text));
                if (!read) return not_a_number();
                x = *read;
                break;
            }
            // Refused with its own message, so that true and false are not taken as 1 and 0.
            if (json.kind == JsonKind::Bool) {
                return refuse(name + ": expected a number, got " + input_value_literal(value));
            }
            if (json.kind == JsonKind::Number) {
                std::optional<double> read = json_number_f64(json);
                // A JSON number that does not fit a finite double is reported as "not a number",
                // unlike an infinite Text or Float, which gets the message of the last check.
                if (!read || !std::isfinite(*read)) return not_a_number();
                return FloatRead{*read, {}};
            }
            return not_a_number();
        }
    }
    // The texts "inf" and "nan" parse successfully, so this is where they are refused.
    if (!std::isfinite(x)) return refuse(name + ": " + input_value_literal(value) + " is not a finite number");
    return FloatRead{x, {}};
}

// Takes the sign off first, then checks and cleans the rest and multiplies the sign back in.
// "-1_000.5" gives sign -1 and digits "1000.5", so -1000.5. Infinity and NaN are valid results; a
// caller that needs a finite number must test for it.
std::optional<double> parse_float_text(std::string_view text) {
    std::string_view t = uni_trim_white_space(text);
    double sign = 1.0;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        if (t.front() == '-') sign = -1.0;
        t.remove_prefix(1);
    }
    std::string lowered(t);
    // The lowered copy serves only the comparison with the words below; the digits are taken from
    // t.
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    if (lowered == "inf" || lowered == "infinity") return sign * HUGE_VAL;
    if (lowered == "nan") return std::nan("");

    // "_" only between two digits.
    std::string digits;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '_') {
            // The two end tests come first, which keeps t[i - 1] and t[i + 1] within the text.
            // "1_000" gives "1000", while "_1", "1_" and "1__0" are refused.
            if (i == 0 || i + 1 == t.size() || !is_ascii_digit(t[i - 1]) || !is_ascii_digit(t[i + 1])) {
                return std::nullopt;
            }
            continue;
        }
        digits += t[i];
    }
    if (digits.empty()) return std::nullopt;
    bool any_digit = false;
    // Only the character set is checked here, so "0x10" stops at the "x". The order of points,
    // signs and exponents is left to read_decimal.
    for (char c : digits) {
        if (is_ascii_digit(c)) {
            any_digit = true;
        } else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') {
            return std::nullopt;
        }
    }
    char first = digits.front();
    // One sign is already gone, so a sign in front is a second one, as in "--5". "e5" has a digit
    // but no mantissa, and "." has no digit at all.
    if (!any_digit || first == 'e' || first == 'E' || first == '+' || first == '-') return std::nullopt;
    std::optional<double> x = read_decimal(digits);
    if (!x) return std::nullopt;
    return sign * *x;
}

// An empty result means that the value is not a list, whereas an empty array or object gives an
// empty list. An object gives its keys as texts, in member order, and drops its values.
std::optional<std::vector<InputValue>> input_value_to_list(const InputValue& value) {
    if (value.kind() != InputValue::Kind::Json) return std::nullopt;
    const JsonValue& json = value.as_json();
    std::vector<InputValue> items;
    if (json.kind == JsonKind::Array) {
        items.reserve(json.items.size());
        for (const JsonValue& item : json.items) items.push_back(json_to_input_value(item));
        return items;
    }
    if (json.kind == JsonKind::Object) {
        items.reserve(json.members.size());
        for (const JsonMember& m : json.members) items.push_back(InputValue::text(m.key));
        return items;
    }
    return std::nullopt;
}

namespace {

// Calls `item` with each item of a list typed as text, in order: the runs
// between separators, without copying them.
template <class Fn>
void walk_list_text(std::string_view text, Fn&& item) {
    std::string_view t = uni_trim_white_space(text);
    // Brackets come off only as a pair and only once: "[1, 2" keeps its "[" in the first item, and
    // "[[1]]" leaves "[1]".
    if (utf8_length(t) >= 2 && t.front() == '[' && t.back() == ']') t = t.substr(1, t.size() - 2);
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t item_start = kNone;
    for (std::size_t pos = 0; pos < t.size();) {
        // utf8_next moves pos past the character, so its first byte is noted before. An item then
        // ends just before its separator, even when that is a white space of several bytes.
        std::size_t start = pos;
        char32_t c = utf8_next(t, pos);
        // Separators in a row give no empty items, since item_start is unset after the first: "1,,
        // 2;3" gives "1", "2" and "3".
        if (c == ',' || c == ';' || uni_is_white_space(c)) {
            if (item_start != kNone) item(t.substr(item_start, start - item_start));
            item_start = kNone;
        } else if (item_start == kNone) {
            item_start = start;
        }
    }
    // The last item has no separator after it to close it.
    if (item_start != kNone) item(t.substr(item_start));
}

}  // namespace

std::vector<std::string> split_list_text(std::string_view text) {
    std::vector<std::string> items;
    // The walker lends views into the text; the copies let the result outlive it.
    walk_list_text(text, [&](std::string_view item) { items.emplace_back(item); });
    return items;
}

// Gives the size split_list_text would return, without storing the items.
std::size_t count_list_text(std::string_view text) {
    std::size_t n = 0;
    walk_list_text(text, [&](std::string_view) { ++n; });
    return n;
}

EngineAnswer answer_unreadable_quantity(std::string_view symbol, const InputValue& value,
                                        std::string_view kind_name, std::string_view si_unit) {
    // The kind's name is written for a reader, with blanks for underscores. The SI unit is used in
    // the example: with "m" the message ends in (e.g. '3 m').
    std::string kind = underscores_as_blanks(kind_name);
    return answer_with_outcome(kInvalidInput, "cannot read " + std::string(symbol) + "=" + input_value_literal(value) +
                                                  ": give a number and a unit of " + kind + " (e.g. '3 " +
                                                  std::string(si_unit) + "').");
}

}  // namespace qv

// JSON values: their error texts, making them and reading them. The reader
// is text/json_read.cpp, the writer text/json_write.cpp.
#include "qv-engine/src/text/json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace qv {

// [SECTION] Errors

std::string json_error_text(const JsonError& error) {
    if (error.line == 0) return error.what;
    return error.what + " at line " + std::to_string(error.line) + " column " +
           std::to_string(error.column);
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Checks the strict JSON grammar without converting anything. It refuses +1, .5 and 1. because
// each part needs its digits.
bool is_json_number_syntax(std::string_view t) {
    std::size_t i = 0, n = t.size();
    auto digits = [&] {
        std::size_t s = i;
        while (i < n && is_digit(t[i])) ++i;
        return i > s;
    };
    if (i < n && t[i] == '-') ++i;
    if (i < n && t[i] == '0') {
        // A leading zero must stand alone. For 01 the scan stops after the zero, and the final
        // test fails because text is left over.
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < n && t[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == n;
}

}  // namespace

// [SECTION] Making values

JsonValue json_null() { return JsonValue{}; }

JsonValue json_bool(bool b) {
    JsonValue v;
    v.kind = JsonKind::Bool;
    v.boolean = b;
    return v;
}

JsonValue json_string(std::string s) {
    JsonValue v;
    v.kind = JsonKind::String;
    v.text = std::move(s);
    return v;
}

JsonValue json_array(std::vector<JsonValue> items) {
    JsonValue v;
    v.kind = JsonKind::Array;
    v.items = std::move(items);
    return v;
}

JsonValue json_object() {
    JsonValue v;
    v.kind = JsonKind::Object;
    return v;
}

JsonValue json_from_i64(std::int64_t i) {
    JsonValue v;
    v.kind = JsonKind::Number;
    // Numbers are kept as text, so large integers keep every digit, where a double is exact only
    // up to 2^53.
    v.text = std::to_string(i);
    return v;
}

JsonValue json_from_f64(double x) {
    // JSON cannot express infinities or NaN, so they become null.
    if (!std::isfinite(x)) return json_null();
    JsonValue v;
    v.kind = JsonKind::Number;
    json_write_f64(v.text, x);
    return v;
}

// The text is stored exactly as given, so 1.0 is not shortened to 1.
std::optional<JsonValue> json_number_from_text(std::string_view text) {
    if (!is_json_number_syntax(text)) return std::nullopt;
    JsonValue v;
    v.kind = JsonKind::Number;
    v.text = std::string(text);
    return v;
}

void json_push(JsonValue& array, JsonValue item) { array.items.push_back(std::move(item)); }

// An existing key keeps its place and only its value changes; a new key goes to the end. The kind
// is not checked, so the caller must pass an object.
void json_set(JsonValue& object, std::string key, JsonValue value) {
    for (JsonMember& m : object.members) {
        if (m.key == key) {
            m.value = std::move(value);
            return;
        }
    }
    object.members.push_back(JsonMember{std::move(key), std::move(value)});
}

// [SECTION] Reading values

const JsonValue* json_get(const JsonValue& object, std::string_view key) {
    if (object.kind != JsonKind::Object) return nullptr;
    // The result points into the object itself, so it must not be kept after the members change or
    // the object is gone. If a key occurs twice, the first one is found.
    for (const JsonMember& m : object.members) {
        if (m.key == key) return &m.value;
    }
    return nullptr;
}

JsonValue* json_get(JsonValue& object, std::string_view key) {
    // Casting const away is allowed here because the object came in as non-const.
    return const_cast<JsonValue*>(json_get(static_cast<const JsonValue&>(object), key));
}

// A missing key, a value that is not a string and an empty string all give an empty view. The view
// refers to text owned by the object.
std::string_view json_get_string(const JsonValue& object, std::string_view key) {
    const JsonValue* v = json_get(object, key);
    if (v == nullptr || v->kind != JsonKind::String) return {};
    return v->text;
}

bool json_equal(const JsonValue& a, const JsonValue& b) {
    // Values with numbers set are unpacked first, because the comparison below looks only at the
    // ordinary fields. The unpacked form must have numbers unset, or this call would recurse
    // without end.
    if (a.numbers || b.numbers) return json_equal(json_unpacked(a), json_unpacked(b));
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case JsonKind::Null:
            return true;
        case JsonKind::Bool:
            return a.boolean == b.boolean;
        case JsonKind::Number:
        case JsonKind::String:
            // Numbers are compared by their spelling, so 1.0 and 1 are unequal, and so are 1e2 and
            // 100.
            return a.text == b.text;
        case JsonKind::Array:
            if (a.items.size() != b.items.size()) return false;
            for (std::size_t i = 0; i < a.items.size(); ++i) {
                if (!json_equal(a.items[i], b.items[i])) return false;
            }
            return true;
        case JsonKind::Object:
            // Member order does not matter: the counts must match, and each key of a is looked up
            // in b.
            if (a.members.size() != b.members.size()) return false;
            for (const JsonMember& m : a.members) {
                const JsonValue* other = json_get(b, m.key);
                if (!other || !json_equal(m.value, *other)) return false;
            }
            return true;
    }
    return false;
}

std::string_view json_number_text(const JsonValue& v) {
    if (v.kind != JsonKind::Number) return {};
    return v.text;
}

std::optional<double> json_number_f64(const JsonValue& v) {
    if (v.kind != JsonKind::Number) return std::nullopt;
    return json_text_to_f64(v.text);
}

std::optional<std::int64_t> json_number_i64(const JsonValue& v) {
    if (v.kind != JsonKind::Number) return std::nullopt;
    return json_text_to_i64(v.text);
}

// Accepts whole integers only. Text with a fraction or exponent, such as 1.0 or 1e3, leaves
// characters unread and gives nullopt, as does a value beyond 64 bits.
std::optional<std::int64_t> json_text_to_i64(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        // std::from_chars does not accept a leading plus, so it is skipped. The minus has to be
        // ruled out afterwards, because from_chars would take it.
        ++first;
        if (first != last && *first == '-') return std::nullopt;  // "+-5"
    }
    if (first == last) return std::nullopt;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc{} || ptr != last) return std::nullopt;
    return value;
}

std::optional<double> json_text_to_f64(std::string_view text) {
    // The syntax test has to come first: std::from_chars also accepts inf and nan. It also ensures
    // that the text is not empty when *first is read further down.
    if (!is_json_number_syntax(text)) return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc{}) return value;
    // Out of range: decide between overflow and underflow by the decimal
    // exponent of the first significant digit.
    bool negative = *first == '-';
    long position = 0;  // exponent of the first significant digit, without the written exponent
    bool seen_point = false, found = false;
    const char* q = first + (negative ? 1 : 0);
    long int_digits = 0, leading_fraction_zeros = 0;
    for (; q < last && *q != 'e' && *q != 'E'; ++q) {
        if (*q == '.') {
            seen_point = true;
        } else if (!found) {
            if (*q != '0') {
                found = true;
                if (!seen_point) ++int_digits;
            } else if (seen_point) {
                ++leading_fraction_zeros;
            }
        } else if (!seen_point) {
            ++int_digits;
        }
    }
    // For 123.4 there are three integer digits and the position is 2. For 0.00123 there are two
    // zeros after the point and the position is -3.
    position = found && int_digits > 0 ? int_digits - 1 : -(leading_fraction_zeros + 1);
    long written_exponent = 0;
    if (q < last) {
        ++q;
        bool exp_negative = *q == '-';
        if (*q == '+' || *q == '-') ++q;
        for (; q < last; ++q) {
            // The exponent stops growing once it reaches 100000000, so a very long run of digits
            // cannot overflow the long.
            if (written_exponent < 100000000) written_exponent = written_exponent * 10 + (*q - '0');
        }
        if (exp_negative) written_exponent = -written_exponent;
    }
    // Only the direction matters, as the value is already known to be out of range. 1e400 gives 0
    // + 400 and an infinity; 0.001e-400 gives -3 - 400 and a zero. The sign is kept in both cases,
    // so the zero can be -0.0.
    bool overflow = found && position + written_exponent > 0;
    double magnitude = overflow ? HUGE_VAL : 0.0;
    return negative ? -magnitude : magnitude;
}

}  // namespace qv

/*
 * Reads units and numeric lists out of text and compares the values found. For a unit, inches and
 * the spelled-out names are tried first; failing those, token texts are glued together and the
 * longest one parse_unit accepts wins. For a list, JSON is tried before the lenient bracket
 * grammar, and the result of either passes the same check of depth and size. The unit readers take
 * the position of the number token and look from the one after it. Text that cannot be read gives
 * an empty optional.
 */
#include "qv-engine/src/ask/notation/text_values.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "qv-engine/src/ask/notation/pasted_calls.hpp"
#include "qv-engine/src/ask/notation/stranded_in.hpp"
#include "qv-engine/src/text/decimal_text.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// Symbols that may stand inside a unit after its first part.
bool is_unit_symbol(std::string_view s) {
    return s == "/" || s == "^" || s == "*" || s == "(" || s == ")" || s == "\u00B0" || s == "%" || s == "-";
}

// A text ending in an operator or an open parenthesis waits for its next token before it is
// parsed: "km/" is held until "h" makes it "km/h".
bool ends_incomplete(std::string_view unit) {
    if (unit.empty()) return false;
    const char last = unit.back();
    return last == '(' || last == '*' || last == '-' || last == '/' || last == '^';
}

// `depth` is the level of `v` itself, 1 for the outermost list. "[[[1]]]" passes, a fourth level
// of brackets fails, and an empty list is accepted. Strings, objects and other kinds fail at any
// level.
bool is_list_entry_ok(const JsonValue& v, std::size_t depth) {
    if (v.kind == JsonKind::Number) return true;
    if (v.kind != JsonKind::Array || depth > kMaxListDepth || v.items.size() > kMaxListEntries) return false;
    return std::all_of(v.items.begin(), v.items.end(),
                       [&](const JsonValue& item) { return is_list_entry_ok(item, depth + 1); });
}

void skip_white_space(std::string_view text, std::size_t& pos) {
    while (pos < text.size()) {
        // utf8_next advances the position it is given, so it works on a copy and `pos` stays on
        // the first character that is not white space.
        std::size_t next = pos;
        if (!is_white_space_char(utf8_next(text, next))) return;
        pos = next;
    }
}

// Only gathers the characters; whether the run is a number is left to read_decimal.
bool is_number_run_char(char b) {
    return (b >= '0' && b <= '9') || b == '+' || b == '-' || b == '.' || b == 'e' || b == 'E';
}

// Length units written out as words, as people type them ("3776 metres",
// "1200 nautical miles", "3.25 inches"), with the symbol they stand for.
struct UnitName {
    std::string_view first;
    std::string_view second;  // empty for a one-word name
    std::string_view symbol;
};

constexpr UnitName kUnitNames[] = {
    {"nautical", "mile", "nmi"},   {"nautical", "miles", "nmi"}, {"metre", "", "m"},
    {"metres", "", "m"},           {"meter", "", "m"},           {"meters", "", "m"},
    {"kilometre", "", "km"},       {"kilometres", "", "km"},     {"kilometer", "", "km"},
    {"kilometers", "", "km"},      {"centimetre", "", "cm"},     {"centimetres", "", "cm"},
    {"centimeter", "", "cm"},      {"centimeters", "", "cm"},    {"millimetre", "", "mm"},
    {"millimetres", "", "mm"},     {"millimeter", "", "mm"},     {"millimeters", "", "mm"},
    {"mile", "", "mi"},            {"miles", "", "mi"},          {"foot", "", "ft"},
    {"feet", "", "ft"},            {"yard", "", "yd"},           {"yards", "", "yd"},
    {"inch", "", "inch"},          {"inches", "", "inch"},       {"micron", "", "um"},
    {"microns", "", "um"},         {"micrometre", "", "um"},     {"micrometres", "", "um"},
    {"micrometer", "", "um"},      {"micrometers", "", "um"},
};

// The "in" after the number at `position` ends a question that asks what
// holds its values ("What UTM zone is 40.4, -3.7 in?").
bool stranded_in_after(std::span<const Token> tokens, std::size_t position) {
    if (position + 2 >= tokens.size() || tokens[position + 1].lower != "in" || tokens[position + 2].text != "?") {
        return false;
    }
    // Walks back to the start of the sentence. The point in 40.4 is inside a number token, so it
    // does not stop the walk.
    std::size_t start = position;
    while (start > 0 && !(tokens[start - 1].kind == TokenKind::Symbol && one_of(tokens[start - 1].text, {".", "?", "!"}))) {
        --start;
    }
    std::vector<std::string> words;
    // Numbers and commas are dropped: "What UTM zone is 40.4, -3.7 in?" hands on "what", "utm",
    // "zone", "is".
    for (std::size_t k = start; k <= position; ++k) {
        if (tokens[k].kind == TokenKind::Word) words.push_back(tokens[k].lower);
    }
    return ends_with_stranded_in(words);
}

// "4.5 in," or "2 in." at the end of a clause is inches; "in" before a word
// is the preposition ("5 in the north").
bool inches_abbreviated(std::span<const Token> tokens, std::size_t position) {
    // Reads the next token without a bounds check, so the caller must have made sure there is one,
    // as read_unit_name does.
    if (tokens[position + 1].lower != "in" || stranded_in_after(tokens, position)) return false;
    if (position + 2 >= tokens.size()) return true;
    const Token& next = tokens[position + 2];
    return next.kind == TokenKind::Symbol && (next.text == "," || next.text == "." || next.text == ";" ||
                                              next.text == "?" || next.text == ")");
}

std::optional<UnitReading> read_unit_name(std::span<const Token> tokens, std::size_t position) {
    if (position + 1 >= tokens.size() || tokens[position + 1].kind != TokenKind::Word) return std::nullopt;
    const std::string& first = tokens[position + 1].lower;
    // Tried before the table, which has no row for "in".
    if (inches_abbreviated(tokens, position)) {
        UnitParse parsed = parse_unit("inch");
        if (parsed) return UnitReading{"inch", 1, *parsed.unit};
    }
    for (const UnitName& name : kUnitNames) {
        if (first != name.first) continue;
        std::size_t count = 1;
        if (!name.second.empty()) {
            // "nautical" without "mile" or "miles" right after it matches no row.
            if (position + 2 >= tokens.size() || tokens[position + 2].lower != name.second) continue;
            count = 2;
        }
        UnitParse parsed = parse_unit(name.symbol);
        // The reading carries the symbol, not the words as written, while `count` still says how
        // many tokens they took: "nautical miles" gives "nmi" and 2.
        if (parsed) return UnitReading{std::string(name.symbol), count, *parsed.unit};
    }
    return std::nullopt;
}

}  // namespace

bool numbers_close(double x, double v, double tolerance) {
    if (!std::isfinite(x) || !std::isfinite(v)) return false;
    // With a tolerance of 1e-9, 1000 and 1000.0000005 agree, as their gap of 5e-7 is below 1e-6.
    // Zero and 1e-12 do not, because the scale shrinks with the numbers.
    return std::abs(x - v) <= tolerance * std::max({std::abs(x), std::abs(v), 1e-300});
}

std::optional<UnitReading> read_unit_tokens(std::span<const Token> tokens, std::size_t position) {
    if (std::optional<UnitReading> named = read_unit_name(tokens, position)) return named;
    // Without this stop the loop below would offer parse_unit the same "in" that read_unit_name
    // has just declined.
    if (stranded_in_after(tokens, position)) return std::nullopt;
    std::optional<UnitReading> best;
    std::string unit;
    // A text that fails to parse does not end the loop, since a longer one may succeed. For "5
    // km/h", "km" is kept at offset 1, "km/" is passed over, and "km/h" replaces it at offset 3.
    for (std::size_t offset = 1; offset <= 7 && position + offset < tokens.size(); ++offset) {
        const Token& t = tokens[position + offset];
        // In "5 km / h" the blank before "/" ends the unit at "km".
        if (offset >= 2 && t.space_before) break;
        if (t.kind == TokenKind::List) break;
        if (t.kind == TokenKind::Symbol && !is_unit_symbol(t.text)) break;
        // An operator or another number cannot open a unit, so "5 / 3" has none.
        if (offset == 1 && !(t.kind == TokenKind::Word || t.text == "%" || t.text == "\u00B0")) break;
        unit += t.text;
        if (ends_incomplete(unit)) continue;
        UnitParse parsed = parse_unit(unit);
        if (parsed) best = UnitReading{unit, offset, *parsed.unit};
    }
    return best;
}

// Each call reads one list up to its own "]" and calls itself for the inner ones. Started at level
// 0 it goes down to level 3, one level deeper than is_list_entry_ok lets through. After a failure
// `pos` stays where reading stopped, so use it only on success.
std::optional<JsonValue> parse_bracket_list(std::string_view text, std::size_t& pos, std::size_t level) {
    if (level > kMaxListDepth || pos >= text.size() || text[pos] != '[') return std::nullopt;
    ++pos;
    JsonValue list = json_array();
    for (;;) {
        skip_white_space(text, pos);
        if (pos >= text.size()) return std::nullopt;
        // Reached for an empty list and also after a trailing comma, which is how "[1, 2, ]" is
        // accepted.
        if (text[pos] == ']') {
            ++pos;
            return list;
        }
        if (text[pos] == '[') {
            std::optional<JsonValue> inner = parse_bracket_list(text, pos, level + 1);
            if (!inner) return std::nullopt;
            list.items.push_back(std::move(*inner));
        } else {
            const std::size_t start = pos;
            while (pos < text.size() && is_number_run_char(text[pos])) ++pos;
            std::optional<double> x = read_decimal(text.substr(start, pos - start));
            if (!x || !std::isfinite(*x)) return std::nullopt;
            list.items.push_back(json_from_f64(*x));
        }
        // Checked after each entry, so an overlong list is given up at entry 2001 instead of being
        // read to its end.
        if (list.items.size() > kMaxListEntries) return std::nullopt;
        skip_white_space(text, pos);
        if (pos >= text.size()) return std::nullopt;
        if (text[pos] == ',') {
            ++pos;
            continue;
        }
        if (text[pos] == ']') {
            ++pos;
            return list;
        }
        return std::nullopt;
    }
}

std::optional<JsonValue> parse_list_value(std::string_view text) {
    std::string trimmed(trim_white_space(text));
    // Parentheses become brackets so that both parsers below see one form: "(1, 2, 3)" is read as
    // "[1, 2, 3]".
    if (trimmed.size() >= 2 && trimmed.front() == '(' && trimmed.back() == ')') {
        trimmed = "[" + trimmed.substr(1, trimmed.size() - 2) + "]";
    }
    JsonParseResult parsed = json_parse(trimmed);
    JsonValue value;
    if (!parsed.error) {
        value = std::move(parsed.value);
    } else {
        std::size_t pos = 0;
        std::optional<JsonValue> list = parse_bracket_list(trimmed, pos, 0);
        // Anything left after the closing bracket refuses the whole text, as in "[1, 2] m".
        if (!list || pos != trimmed.size()) return std::nullopt;
        value = std::move(*list);
    }
    // JSON also allows objects, strings and bare numbers at the top, so the kind is tested here
    // along with the limits.
    if (value.kind != JsonKind::Array || !is_list_entry_ok(value, 1)) return std::nullopt;
    return value;
}

std::optional<std::pair<double, double>> two_number_list(const Token& t) {
    if (t.kind != TokenKind::List) return std::nullopt;
    std::optional<JsonValue> list = parse_list_value(t.text);
    if (!list || list->kind != JsonKind::Array || list->items.size() != 2) return std::nullopt;
    std::optional<double> a = json_number_f64(list->items[0]);
    std::optional<double> b = json_number_f64(list->items[1]);
    if (!a || !b) return std::nullopt;
    return std::make_pair(*a, *b);
}

std::string edges_list_text(std::string_view text) {
    // The tuple reader gets the text as written, before any bracket is cut off.
    if (std::optional<std::string> tuples = tuple_edges_text(text)) return *tuples;
    std::string trimmed(trim_white_space(text));
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
        trimmed = trimmed.substr(1, trimmed.size() - 2);
    }
    return trimmed;
}

bool list_numbers_agree(const JsonValue& a, const JsonValue& b) {
    if (a.kind == JsonKind::Number && b.kind == JsonKind::Number) {
        // A number that cannot be converted becomes NaN, which numbers_close rejects, so two such
        // numbers do not agree with each other either.
        return numbers_close(json_number_f64(a).value_or(NAN), json_number_f64(b).value_or(NAN), 1e-9);
    }
    if (a.kind == JsonKind::Array && b.kind == JsonKind::Array) {
        if (a.items.size() != b.items.size()) return false;
        for (std::size_t k = 0; k < a.items.size(); ++k) {
            if (!list_numbers_agree(a.items[k], b.items[k])) return false;
        }
        return true;
    }
    // Mixed kinds end here, so 5 and [5] differ.
    return false;
}

JsonValue input_value_to_json(const InputValue& value) {
    switch (value.kind()) {
        case InputValue::Kind::Text: return json_string(value.as_text());
        case InputValue::Kind::Integer: return json_from_i64(value.as_integer());
        case InputValue::Kind::Float: return json_from_f64(value.as_float());
        case InputValue::Kind::Json: break;
    }
    return value.as_json();
}

bool dimension_eq(const Dimension& a, const Dimension& b) { return a == b; }

bool is_dimensionless(const Dimension& d) {
    // Exponents are fractions, and zero is matched in the form 0/1.
    return std::all_of(d.exps.begin(), d.exps.end(), [](const Exponent& e) { return e.num == 0 && e.den == 1; });
}

std::optional<double> placed_number(const InputValue& v) {
    if (v.kind() == InputValue::Kind::Float) return v.as_float();
    if (v.kind() != InputValue::Kind::Text) return std::nullopt;
    const char* begin = v.as_text().c_str();
    char* end = nullptr;
    const double x = std::strtod(begin, &end);
    // strtod returns 0 both for "0" and for text with no number; only an unmoved `end` tells them
    // apart. For "3000 m" it stops at the blank.
    if (end == begin) return std::nullopt;
    return x;
}

}  // namespace qv

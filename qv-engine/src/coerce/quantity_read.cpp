/*
 * Reads a number with an optional unit from a request value and converts it to SI for a given
 * kind. read_quantity_si has read_quantity split the value, with the kind's own unit as the
 * default, then parses the unit text and compares its dimension before converting. When a step
 * fails, only the refusal is filled, and si and read stay empty.
 */
#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/coerce/quantity_read.hpp"

#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/text/decimal_text.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of the decimal number at the start of s (after an optional
// sign), or 0 when none starts there.
std::size_t leading_number_length(std::string_view s) {
    // i is the end of what is accepted so far. For "-2.5e3 m" it passes the sign, "2", ".5" and
    // "e3", and the result is 6.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t int_digits = 0;
    while (i < s.size() && is_digit(s[i])) {
        ++i;
        ++int_digits;
    }
    if (i < s.size() && s[i] == '.') {
        std::size_t j = i + 1;
        std::size_t frac_digits = 0;
        while (j < s.size() && is_digit(s[j])) {
            ++j;
            ++frac_digits;
        }
        // Digits on one side of the point are enough: "5." and ".5" are numbers, "." is not.
        if (int_digits == 0 && frac_digits == 0) return 0;
        i = j;
    } else if (int_digits == 0) {
        return 0;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // j looks ahead, and i follows only when exponent digits are found. So "3eV" gives length
        // 1 and leaves "eV" to be read as the unit.
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t exp_digits = 0;
        while (j < s.size() && is_digit(s[j])) {
            ++j;
            ++exp_digits;
        }
        if (exp_digits > 0) i = j;  // an "e" without digits is not part of the number
    }
    return i;
}

}  // namespace

std::optional<QuantityText> read_quantity(const InputValue& value, std::string_view default_unit) {
    switch (value.kind()) {
        case InputValue::Kind::Integer:
            return QuantityText{static_cast<double>(value.as_integer()), std::string(default_unit)};
        case InputValue::Kind::Float:
            return QuantityText{value.as_float(), std::string(default_unit)};
        case InputValue::Kind::Json:
            return std::nullopt;
        case InputValue::Kind::Text:
            break;
    }
    std::string_view text = value.as_text();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t next = start;
        // utf8_next moves next even past a character that is not white space, so start takes it
        // over only after the test.
        if (!uni_is_white_space(utf8_next(text, next))) break;
        start = next;
    }
    text.remove_prefix(start);
    std::size_t length = leading_number_length(text);
    // The number must come first; a text such as "m 3" is not a quantity.
    if (length == 0) return std::nullopt;
    std::optional<double> number = read_decimal(text.substr(0, length));
    if (!number) return std::nullopt;
    std::string_view unit = uni_trim_white_space(text.substr(length));
    // "3.5 km" gives 3.5 and "km"; "3.5" alone gets the default unit.
    return QuantityText{*number, std::string(unit.empty() ? default_unit : unit)};
}

QuantityRead read_quantity_si(std::string_view name, const InputValue& value, const QuantityKind& kind) {
    QuantityRead out;
    std::optional<QuantityText> read = read_quantity(value, kind.unit);
    // Without a read value there is no unit text to parse, so an empty UnitParse stands in and
    // both failures share one refusal.
    UnitParse unit = read ? parse_unit(read->unit) : UnitParse{};
    if (!read || !unit) {
        out.refusal = answer_unreadable_quantity(name, value, kind.name, kind.unit);
        return out;
    }
    // This needs the parsed unit, so it must stay below the check above.
    if (unit.unit->dim != kind.dim) {
        out.refusal = answer_with_outcome(kInvalidInput, std::string(name) + " is a " + underscores_as_blanks(kind.name) +
                                                             ": its unit must be like " + kind.unit + ", not '" +
                                                             read->unit + "'.");
        return out;
    }
    out.si = to_si_value(read->number, *unit.unit, kind.difference);
    // Moved only now, because the conversion above still uses the number.
    out.read = std::move(read);
    return out;
}

}  // namespace qv

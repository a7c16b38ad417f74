/*
 * Reads a decimal literal by splitting it into sign, integer, fraction and exponent digits, then
 * joining them again as a valid JSON number for json_text_to_f64 to convert. The words for
 * infinity and NaN are answered directly, since JSON has no such numbers. Text that fits neither
 * form gives nullopt.
 */
#include "qv-engine/src/text/decimal_text.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "qv-engine/src/text/json.hpp"

namespace qv {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The second argument must already be in lower case. Only ASCII letters are folded, so the locale
// has no influence.
bool equals_ignoring_case(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<double> read_decimal(std::string_view text) {
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string_view rest = text.substr(i);
    if (equals_ignoring_case(rest, "inf") || equals_ignoring_case(rest, "infinity")) {
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (equals_ignoring_case(rest, "nan")) return std::numeric_limits<double>::quiet_NaN();

    // Rewrite into JSON number syntax, which the JSON layer reads to the
    // nearest float with overflow and underflow handled.
    std::string integer, fraction, exponent;
    std::size_t p = 0;
    while (p < rest.size() && is_digit(rest[p])) integer += rest[p++];
    bool point = p < rest.size() && rest[p] == '.';
    if (point) {
        ++p;
        while (p < rest.size() && is_digit(rest[p])) fraction += rest[p++];
    }
    // A lone point or an empty text has no digit on either side and is refused.
    if (integer.empty() && fraction.empty()) return std::nullopt;
    if (p < rest.size() && (rest[p] == 'e' || rest[p] == 'E')) {
        ++p;
        if (p < rest.size() && (rest[p] == '+' || rest[p] == '-')) exponent += rest[p++];
        std::size_t digits = 0;
        while (p < rest.size() && is_digit(rest[p])) {
            exponent += rest[p++];
            ++digits;
        }
        if (digits == 0) return std::nullopt;
    }
    // Anything left over, such as a trailing space, makes the text invalid.
    if (p != rest.size()) return std::nullopt;

    std::size_t nonzero = integer.find_first_not_of('0');
    // JSON allows no leading zeros and no missing integer part: 007 becomes 7, while 000 and the
    // empty part of .5 both become 0.
    integer = nonzero == std::string::npos ? "0" : integer.substr(nonzero);
    std::string json = negative ? "-" : "";
    json += integer;
    // The point is dropped when no digits follow it, so 1. is passed on as 1.
    if (!fraction.empty()) json += "." + fraction;
    if (!exponent.empty()) json += "e" + exponent;
    return json_text_to_f64(json);
}

}  // namespace qv

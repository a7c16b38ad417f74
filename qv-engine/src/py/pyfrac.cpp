/*
 * Builds the runtime's Fraction values from text, floats, integers and other Fractions.
 * fraction_new picks a route by argument count and then by tag; strings go to
 * fraction_from_decimal_str, which strips white space, takes off one sign and reads either a
 * quotient or a mantissa with an optional exponent. Digits are checked here before GMP parses
 * them, so GMP's looser number syntax does not apply. Zero divisors are also tested first, because
 * dividing by zero inside GMP raises a fatal signal.
 */
#include "qv-engine/src/py/pyfrac.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/text.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>
#include <string>

namespace qv {

namespace {

// Largest decimal scale a text may ask for: bounds the power of ten so a
// short text cannot make a huge number.
constexpr std::int64_t kMaxDecimalScale = 100000;

// The text without Unicode white space at either end.
std::string_view strip_white_space(std::string_view text) {
    // ICU's U8 macros index with int32_t, so the offsets use that type. Stepping by code points
    // strips multi-byte spaces such as U+00A0; an ill-formed sequence decodes as a negative value
    // and ends the scan.
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(s, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        begin = next;
    }
    int32_t end = length;
    // Stops at begin, so text made wholly of white space gives an empty view, not a negative
    // length.
    while (end > begin) {
        int32_t prev = end;
        UChar32 c;
        U8_PREV(s, begin, prev, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = prev;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

// True for empty text too, so callers that need a digit test for emptiness themselves.
bool all_digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A decimal integer text (digits only, possibly empty) as a big integer.
mpz_class digits_value(std::string_view digits) {
    std::size_t first = digits.find_first_not_of('0');
    // Nothing is left to parse when the digits are absent or all zero; mpz_class would throw on an
    // empty string.
    if (first == std::string_view::npos) return 0;
    return mpz_class(std::string(digits.substr(first)), 10);
}

// An optional sign and one or more digits, within signed 64 bits.
std::optional<std::int64_t> parse_exponent(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !all_digits(s)) return std::nullopt;
    // Accumulate toward the negative side, which reaches -2^63.
    std::int64_t value = 0;
    for (char c : s) {
        int d = c - '0';
        // Tested before multiplying, since signed overflow is undefined. Division truncates toward
        // zero: after -922337203685477580, a digit 8 still passes and reaches -2^63, while 9 gives
        // the limit -922337203685477579 and is refused.
        if (value < (std::numeric_limits<std::int64_t>::min() + d) / 10) return std::nullopt;
        value = value * 10 - d;
    }
    if (negative) return value;
    // The magnitude 2^63 fits only with a minus sign; negating the minimum would overflow.
    if (value == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    return -value;
}

}  // namespace

PyResultOf<mpq_class> fraction_from_decimal_str(std::string_view text) {
    auto malformed = [&] { return value_error("Invalid literal for Fraction: " + str_repr(text)); };
    std::string_view rest = strip_white_space(text);
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    // A quotient takes plain digits on both sides. '-3/4' works because the sign is already off,
    // while '3/-4', '3 / 4' and '1.5/2' are malformed.
    if (std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
        std::string_view num = rest.substr(0, slash), den = rest.substr(slash + 1);
        if (num.empty() || den.empty() || !all_digits(num) || !all_digits(den)) return malformed();
        mpz_class d = digits_value(den);
        if (sgn(d) == 0) return zero_division_error();
        mpq_class q(digits_value(num), d);
        // The constructor from two integers does not reduce, and GMP's rational arithmetic expects
        // lowest terms: 6/4 becomes 3/2 here.
        q.canonicalize();
        if (negative) q = -q;
        return q;
    }
    std::string_view mantissa = rest, exponent_text;
    bool has_exponent = false;
    if (std::size_t e = rest.find_first_of("eE"); e != std::string_view::npos) {
        mantissa = rest.substr(0, e);
        exponent_text = rest.substr(e + 1);
        has_exponent = true;
    }
    std::string_view int_digits = mantissa, frac_digits;
    if (std::size_t point = mantissa.find('.'); point != std::string_view::npos) {
        int_digits = mantissa.substr(0, point);
        frac_digits = mantissa.substr(point + 1);
    }
    if (!all_digits(int_digits) || !all_digits(frac_digits)) return malformed();
    // One side of the point may be empty, as in '5.' or '.5', but not both, which turns away '',
    // '.' and 'e5'.
    if (int_digits.empty() && frac_digits.empty()) return malformed();
    std::int64_t exponent = 0;
    if (has_exponent) {
        auto e = parse_exponent(exponent_text);
        if (!e) return malformed();
        exponent = *e;
    }
    // k = exponent - (number of fraction digits), in 128 bits: no overflow.
    __int128 k = static_cast<__int128>(exponent) - static_cast<__int128>(frac_digits.size());
    // Fraction digits count too: '0.5e-100000' gives k = -100001 and is refused, though its
    // exponent alone would pass.
    if (k < -kMaxDecimalScale || k > kMaxDecimalScale) return unsupported_error("a decimal exponent beyond 100000");
    // Joins the digits with the point removed. '1.5E-2' gives '15' and k = -2 - 1 = -3, so
    // 15/1000, reduced to 3/200.
    std::string all(int_digits);
    all.append(frac_digits);
    mpz_class d = digits_value(all);
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(k < 0 ? -k : k));
    mpq_class q = k >= 0 ? mpq_class(d * scale) : mpq_class(d, scale);
    q.canonicalize();
    if (negative) q = -q;
    return q;
}

PyResult fraction_new(const PyValue* args, std::size_t count) {
    if (count == 2) {
        // Both kinds are checked first because the dereferences below do not test for an empty
        // result.
        for (std::size_t i = 0; i < 2; ++i)
            if (!args[i].is_integer() && !args[i].is(PyTag::Fraction))
                return type_error("unsupported operand for Fraction");
        mpq_class a = *value_to_exact_rational(args[0]);
        mpq_class b = *value_to_exact_rational(args[1]);
        if (sgn(b) == 0) return zero_division_error();
        return fraction_value_new(a / b);
    }
    if (count != 1) return type_error("Fraction() takes one or two arguments");
    const PyValue& x = args[0];
    switch (x.tag()) {
    case PyTag::Float: {
        auto q = fraction_from_float(x.as_float());
        if (!q.ok()) return std::move(q).failure();
        return fraction_value_new(q.take());
    }
    case PyTag::Str: {
        auto q = fraction_from_decimal_str(x.as_str());
        if (!q.ok()) return std::move(q).failure();
        return fraction_value_new(q.take());
    }
    case PyTag::Bool:
    case PyTag::Int:
    case PyTag::BigInt:
        return fraction_value_new(*value_to_exact_rational(x));
    case PyTag::Fraction:
        return x;  // immutable: the same box serves
    default:
        return type_error("argument should be a string or a Rational instance");
    }
}

}  // namespace qv

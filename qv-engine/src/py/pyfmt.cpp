/*
 * Formats runtime values as text under a format spec, with builtin_format choosing the path by
 * tag. Integers go through parse_format_spec and are written in a base, but fall back to the float
 * rules when the spec does not parse or its type is not an integer type. Floats take a simple
 * route that reads the spec text directly, or a padded route that calls the simple one with a
 * reduced spec and then pads the result. Fractions are rounded exactly for ".Nf" and otherwise go
 * through a double. Integer and padded float text both end in pad_field.
 */
#include "qv-engine/src/py/pyfmt.hpp"

#include "qv-engine/src/text/utf8.hpp"

#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/pymath_core.hpp"
#include "qv-engine/src/py/text.hpp"

#include <charconv>
#include <cmath>
#include <vector>

namespace qv {

namespace {

// Precisions beyond these are outside the supported range; they are clamped.
constexpr std::uint64_t kMaxFixedPrecision = 65535;
constexpr std::uint64_t kMaxSignificantPrecision = kMaxSignificantDigits;
// ".Nf" of a Fraction multiplies by 10^N; past this N the power alone would
// exceed the runtime's integer size limit.
constexpr std::uint64_t kMaxExactDecimalDigits = 1262611;

// [SECTION] UTF-8 helpers

std::size_t code_point_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A continuation byte or an invalid lead counts as one byte of its own.
    return 1;
}



bool is_align_char(char c) { return c == '<' || c == '>' || c == '=' || c == '^'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Decimal digits of a u64; nothing when there are none, or on overflow.
std::optional<std::uint64_t> parse_u64(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // from_chars stops at the first character that is not a digit, so the end must be checked too:
    // "12x" gives nothing, not 12.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return v;
}

// Puts `sep` between groups of `size` digits, counted from the right.
std::string group_digits(std::string_view digits, char sep, std::size_t size) {
    if (digits.size() <= size) return std::string(digits);
    std::string out;
    out.reserve(digits.size() + digits.size() / size);
    // The first group takes what is left over: seven digits in threes give 1 + 3 + 3, so "1234567"
    // becomes "1,234,567". A remainder of 0 must become a full group, or the text would start with
    // a separator.
    std::size_t head = digits.size() % size;
    if (head == 0) head = size;
    out.append(digits.substr(0, head));
    for (std::size_t i = head; i < digits.size(); i += size) {
        out.push_back(sep);
        out.append(digits.substr(i, size));
    }
    return out;
}

// "," between groups of three in the leading run of digits (after a "-").
std::string group_leading_run(const std::string& text) {
    // The run ends at the first character that is not a digit, so a fraction, an exponent or a "%"
    // is carried over untouched: "-1234567.5" becomes "-1,234,567.5". Texts such as "inf" have no
    // run and come back as they are.
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t end = start;
    while (end < text.size() && is_digit(text[end])) ++end;
    if (end - start <= 3) return text;
    return text.substr(0, start) + group_digits(std::string_view(text).substr(start, end - start), ',', 3) +
           text.substr(end);
}

// [SECTION] Float rules

std::string nonfinite_text(double x) {
    if (std::isnan(x)) return "nan";
    return x > 0 ? "inf" : "-inf";
}

// Correctly rounded (ties to even on the exact binary value) fixed or
// exponent notation of a finite double.
std::string to_chars_text(double x, std::chars_format form, std::uint64_t precision) {
    // Clamping before the cast keeps the precision within int and the buffer at no more than
    // 65,935 bytes.
    int p = static_cast<int>(std::min(precision, kMaxFixedPrecision));
    std::size_t size = static_cast<std::size_t>(p) + 400;
    std::vector<char> buf(size);
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + size, x, form, p);
    (void)ec;  // the buffer holds 309 integer digits, the point, p digits and an exponent
    return std::string(buf.data(), end);
}

std::string fixed_text(double x, std::uint64_t precision) {
    // Infinities and NaN are answered before to_chars, so the precision has no effect on them.
    if (!std::isfinite(x)) return nonfinite_text(x);
    return to_chars_text(x, std::chars_format::fixed, precision);
}

std::string exponent_text(double x, std::uint64_t precision) {
    if (!std::isfinite(x)) return nonfinite_text(x);
    return to_chars_text(x, std::chars_format::scientific, precision);
}

std::string significant_text(double x, std::uint64_t precision) {
    // The minimum is taken on 64 bits before narrowing, so a huge precision is clamped and cannot
    // wrap round to a small one.
    return format_significant(x, static_cast<unsigned>(std::min(precision, kMaxSignificantPrecision)));
}

// The simple route: an optional "+", an optional ",", a part P up to the first
// ASCII letter or "%", then the type text T. P gives the precision only when
// it is "." with an optional "+" and decimal digits.
std::string float_simple_route(double x, std::string_view spec) {
    std::size_t pos = 0;
    bool plus = false;
    bool comma = false;
    if (pos < spec.size() && spec[pos] == '+') {
        plus = true;
        ++pos;
    }
    if (pos < spec.size() && spec[pos] == ',') {
        comma = true;
        ++pos;
    }
    // For "+,.2f" the flags are gone by now, P is ".2" and T is "f". T is all the remaining text,
    // so a longer tail matches none of the known types below.
    std::size_t t = pos;
    while (t < spec.size() && !is_ascii_letter(spec[t]) && spec[t] != '%') ++t;
    std::string_view part = spec.substr(pos, t - pos);
    std::string_view type = spec.substr(t);
    std::optional<std::uint64_t> precision;
    if (!part.empty() && part[0] == '.') {
        std::string_view digits = part.substr(1);
        if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
        // Missing or overflowing digits leave the precision unset, as does a P that does not start
        // with ".". The type then uses its own default.
        precision = parse_u64(digits);
    }

    std::string text;
    bool groupable = false;
    if (type.empty()) {
        // Without a type the default is 12 significant digits, against 6 for "g".
        text = significant_text(x, precision.value_or(12));
        groupable = true;
    } else if (type == "g" || type == "G") {
        text = significant_text(x, precision.value_or(6));
        groupable = true;
    } else if (type == "e" || type == "E") {
        text = exponent_text(x, precision.value_or(6));
    } else if (type == "f" || type == "F") {
        text = fixed_text(x, precision.value_or(6));
        groupable = true;
    } else if (type == "%") {
        // The value is scaled before rounding, so the precision counts digits of the percentage:
        // 0.256 under ".1%" gives "25.6%".
        text = fixed_text(x * 100.0, precision.value_or(6)) + "%";
        groupable = true;
    } else {
        // An unknown type text is no error: the number is written by float_repr, and the precision
        // and the comma are ignored.
        text = float_repr(x);
    }
    // Commas go in before the plus because group_leading_run steps over a "-" but would find no
    // digits after a "+". Exponent notation is left out, since it has a single digit before the
    // point.
    if (comma && groupable) text = group_leading_run(text);
    if (plus && (text.empty() || text[0] != '-')) text.insert(text.begin(), '+');
    return text;
}

// Rebuilds the spec without fill, alignment and width, lets the simple route write the number,
// then splits off the sign so that "=" can fill between sign and digits. For -3.14159 under
// "08.2f" the reduced spec is ".2f" and the text "-3.14"; three zeros go after the sign, giving
// "-0003.14".
std::string float_padded_route(double x, const FormatSpec& spec) {
    std::string reduced;
    if (spec.sign == '+') reduced.push_back('+');
    if (spec.grouping) reduced.push_back(spec.grouping);
    if (spec.precision) reduced += "." + std::to_string(*spec.precision);
    reduced += spec.type;
    // With a width alone, such as "10", nothing is left to reduce. float_repr is called directly
    // because the simple route would round to 12 significant digits.
    std::string text = reduced.empty() ? float_repr(x) : float_simple_route(x, reduced);
    std::string sign;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        sign = text.substr(0, 1);
        text.erase(0, 1);
    } else if (spec.sign == ' ') {
        // The space is added here because the simple route knows only "+". Negative numbers keep
        // their minus instead.
        sign = " ";
    }
    return pad_field(sign, "", text, '>', spec);
}

// [SECTION] Integer rules

PyError unsupported_spec(std::string_view spec) {
    return unsupported_error("format spec " + std::string(spec) + " for this value");
}

// The digit limit of base-10 text, tested on the bit length first.
bool decimal_over_limit(const mpz_class& magnitude, const std::string* digits) {
    // The bit length is cheap and settles nearly all cases. From 14285 to 14288 bits it cannot
    // decide: a call without digits then answers false, and the caller must ask again once it has
    // the text.
    std::size_t bits = mpz_sizeinbase(magnitude.get_mpz_t(), 2);
    if (bits < 14285) return false;
    if (bits > 14288) return true;
    return digits && digits->size() > kMaxIntStrDigits;
}

// Formats an integer as a double, as for the types "f", "e" or "%". A magnitude too large for a
// double is an overflow error, and one above 2^53 may be rounded: 9007199254740993 is formatted as
// 9007199254740992.
PyResultOf<std::string> int_by_float_rules(const IntMagnitude& n, std::string_view spec) {
    double x;
    if (n.big) {
        BigToDouble d = bigint_to_double(*n.big);
        if (d.overflow) return overflow_error();
        x = n.negative ? -d.value : d.value;
    } else {
        x = static_cast<double>(n.small);
        if (n.negative) x = -x;
    }
    return format_float_spec(x, spec);
}

std::string digits_in_base(const IntMagnitude& n, int base) {
    // The digits come from a magnitude, so there is no minus sign here; format_int_spec adds sign
    // and prefix later.
    if (n.big) return n.big->get_str(base);
    char buf[72];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n.small, base);
    (void)ec;  // 64 binary digits fit
    return std::string(buf, end);
}

bool magnitude_above(const IntMagnitude& n, unsigned long bound) {
    return n.big ? cmp(*n.big, bound) > 0 : n.small > bound;
}

// The exact decimal applies to ".Nf" with N of at most 16 digits, optionally
// after "+".
std::optional<std::uint64_t> exact_decimal_digits(std::string_view spec) {
    // The shortest match is ".", one digit and "f". Anything else, ".f" included, returns nothing
    // and sends the Fraction through a double.
    if (spec.size() < 3 || spec[0] != '.' || spec.back() != 'f') return std::nullopt;
    std::string_view n = spec.substr(1, spec.size() - 2);
    if (!n.empty() && n[0] == '+') n.remove_prefix(1);
    // Sixteen digits always fit in 64 bits, so parse_u64 cannot overflow below.
    if (n.empty() || n.size() > 16) return std::nullopt;
    for (char c : n) {
        if (!is_digit(c)) return std::nullopt;
    }
    return parse_u64(n);
}

}  // namespace

// [SECTION] Specification

std::optional<FormatSpec> parse_format_spec(std::string_view text) {
    FormatSpec spec;
    std::size_t pos = 0;
    // The length is measured in bytes, so a fill outside ASCII is taken whole. The minimum guards
    // against a text that ends in the middle of a code point.
    std::size_t first_len = text.empty() ? 0 : std::min(code_point_length(text[0]), text.size());
    // Fill with alignment is tried before alignment alone. In "<<5" the first "<" is therefore the
    // fill and the second the alignment, while in "<5" the "<" is the alignment.
    if (first_len > 0 && first_len < text.size() && is_align_char(text[first_len])) {
        spec.fill = std::string(text.substr(0, first_len));
        spec.align = text[first_len];
        pos = first_len + 1;
    } else if (!text.empty() && is_align_char(text[0])) {
        spec.align = text[0];
        pos = 1;
    }
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-' || text[pos] == ' ')) spec.sign = text[pos++];
    if (pos < text.size() && text[pos] == 'z') ++pos;
    if (pos < text.size() && text[pos] == '#') {
        spec.alternate = true;
        ++pos;
    }
    // One leading zero is the flag and the digits after it are the width: "010" sets zero and
    // width 10, and "0" alone sets zero with no width given.
    if (pos < text.size() && text[pos] == '0') {
        spec.zero = true;
        ++pos;
    }
    std::size_t width_start = pos;
    while (pos < text.size() && is_digit(text[pos])) ++pos;
    if (pos > width_start) {
        auto width = parse_u64(text.substr(width_start, pos - width_start));
        // Overflowing widths and those above the bound reject the whole spec. The test comes
        // before the narrowing cast and limits how much padding pad_field can write.
        if (!width || *width > kMaxFormatWidth) return std::nullopt;
        spec.width = static_cast<std::uint32_t>(*width);
    }
    if (pos < text.size() && (text[pos] == ',' || text[pos] == '_')) spec.grouping = text[pos++];
    if (pos < text.size() && text[pos] == '.') {
        std::size_t digits_start = ++pos;
        while (pos < text.size() && is_digit(text[pos])) ++pos;
        auto precision = parse_u64(text.substr(digits_start, pos - digits_start));
        // A "." without digits is rejected, because parse_u64 gives nothing for an empty text.
        if (!precision) return std::nullopt;
        spec.precision = precision;
    }
    std::string_view rest = text.substr(pos);
    // At most one code point may remain, as the type. "5dd" is rejected here, and the callers then
    // fall back to the float rules.
    if (utf8_length(rest) > 1) return std::nullopt;
    spec.type = std::string(rest);
    // An explicit alignment wins over the zero flag: "<05" stays left-aligned with its own fill,
    // while "05" fills with zeros after the sign.
    if (spec.zero && spec.align == 0) {
        spec.fill = "0";
        spec.align = '=';
    }
    return spec;
}

std::string pad_field(std::string_view sign, std::string_view prefix, std::string_view body,
                      char default_align, const FormatSpec& spec) {
    // The width counts code points, not bytes, so a character of several bytes takes one place.
    std::size_t n = utf8_length(sign) + utf8_length(prefix) + utf8_length(body);
    std::string out;
    // Text that already fills the width is never cut. This exit also keeps the unsigned
    // subtraction below from wrapping.
    if (n >= spec.width) {
        out.reserve(sign.size() + prefix.size() + body.size());
        out.append(sign).append(prefix).append(body);
        return out;
    }
    std::size_t k = spec.width - n;
    auto fill = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) out += spec.fill;
    };
    out.reserve(sign.size() + prefix.size() + body.size() + k * spec.fill.size());
    switch (spec.align ? spec.align : default_align) {
        case '<':
            out.append(sign).append(prefix).append(body);
            fill(k);
            break;
        case '=':
            out.append(sign).append(prefix);
            fill(k);
            out.append(body);
            break;
        case '^':
            // With an odd count the extra fill goes to the right: "ab" in width 5 gets one before
            // and two after.
            fill(k / 2);
            out.append(sign).append(prefix).append(body);
            fill(k - k / 2);
            break;
        default:
            fill(k);
            out.append(sign).append(prefix).append(body);
            break;
    }
    return out;
}

// [SECTION] Numbers

PyResultOf<std::string> format_int_spec(const IntMagnitude& n, std::string_view spec_text) {
    std::optional<FormatSpec> parsed = parse_format_spec(spec_text);
    // The original text is passed on, since the simple float route accepts specs that this parser
    // rejects.
    if (!parsed) return int_by_float_rules(n, spec_text);
    const FormatSpec& spec = *parsed;

    int base = 0;
    const std::string& type = spec.type;
    if (type.empty() || type == "d" || type == "n") base = 10;
    else if (type == "b") base = 2;
    else if (type == "o") base = 8;
    else if (type == "x" || type == "X") base = 16;
    else if (type != "c") return int_by_float_rules(n, spec_text);

    if (type == "c") {
        // Surrogates lie inside the code point range but have no valid UTF-8 form, so they are
        // refused with the same error as values outside it.
        bool surrogate = !n.big && n.small >= 0xD800 && n.small <= 0xDFFF;
        if (n.negative || magnitude_above(n, 0x10FFFF) || surrogate) {
            return value_error("%c arg not in range(0x110000)");
        }
        std::string body;
        utf8_append(body, static_cast<char32_t>(n.small));
        // Characters align to the left by default, unlike digits, and a sign option has no effect
        // on them.
        return pad_field("", "", body, '<', spec);
    }
    if (spec.precision) return value_error("Precision not allowed in integer format specifier");
    if (spec.grouping == ',' && base != 10) return value_error("Cannot specify ',' with '" + type + "'.");
    // This first test refuses huge numbers before the costly conversion to decimal. The one after
    // digits_in_base settles the few bit lengths that are still open. Other bases have no digit
    // limit here.
    if (base == 10 && n.big && decimal_over_limit(*n.big, nullptr)) return int_digit_limit_error();

    std::string digits = digits_in_base(n, base);
    if (base == 10 && n.big && decimal_over_limit(*n.big, &digits)) return int_digit_limit_error();
    if (type == "X") {
        for (char& c : digits) {
            if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        }
    }
    // Decimal digits are grouped in threes, those of other bases in fours: 0xABCDEF under "_x"
    // gives "ab_cdef". Grouping comes before padding, so fill zeros get no separators.
    if (spec.grouping) digits = group_digits(digits, spec.grouping, base == 10 ? 3 : 4);

    // A negative number shows its minus whatever sign option was given; "+" and " " matter only
    // for the others.
    std::string_view sign = n.negative ? "-" : spec.sign == '+' ? "+" : spec.sign == ' ' ? " " : "";
    std::string_view prefix;
    // The prefix is kept apart from the digits so that "=" fills after it: 255 under "#06x" gives
    // "0x00ff". Decimal types have no prefix.
    if (spec.alternate) {
        if (type == "b") prefix = "0b";
        else if (type == "o") prefix = "0o";
        else if (type == "x") prefix = "0x";
        else if (type == "X") prefix = "0X";
    }
    return pad_field(sign, prefix, digits, '>', spec);
}

std::string format_float_spec(double x, std::string_view spec_text) {
    if (spec_text.empty()) return float_repr(x);
    std::optional<FormatSpec> spec = parse_format_spec(spec_text);
    // A space sign forces the padded route even without a width, because only that route can write
    // it. A spec that does not parse goes to the simple route as raw text.
    if (spec && (spec->width > 0 || spec->align != 0 || spec->sign == ' ')) return float_padded_route(x, *spec);
    return float_simple_route(x, spec_text);
}

// Rounds |q| · 10^digits to an integer, ties to even, and then places the point by text, so no
// double is involved. For 1/8 with 2 digits, 100 / 8 is 12 with remainder 4, a tie, and the even
// 12 gives "0.12"; for 3/8, 37 with a tie goes up to "0.38".
std::string format_rational_fixed(const mpq_class& q, std::uint64_t digits) {
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(digits));
    mpz_class scaled = abs(q.get_num()) * scale;
    mpz_class quotient;
    mpz_class remainder;
    mpz_fdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), scaled.get_mpz_t(), q.get_den().get_mpz_t());
    // Twice the remainder is compared with the denominator, which avoids halving an odd one.
    int half = cmp(remainder * 2, q.get_den());
    if (half > 0 || (half == 0 && mpz_odd_p(quotient.get_mpz_t()))) ++quotient;

    std::string text = quotient.get_str();
    // Leading zeros make sure that one digit stands before the point: 1/100 with 3 digits has the
    // quotient 10, is padded to "0010" and becomes "0.010".
    if (text.size() < digits + 1) text.insert(0, digits + 1 - text.size(), '0');
    if (digits > 0) text.insert(text.size() - digits, 1, '.');
    // The sign comes from q and not from the rounded quotient, so -1/1000 with 2 digits is
    // "-0.00".
    if (sgn(q) < 0) text.insert(text.begin(), '-');
    return text;
}

// [SECTION] Values

namespace {

PyResult str_result(PyResultOf<std::string> text) {
    if (!text.ok()) return std::move(text).failure();
    return str_value_new(text.take());
}

PyResult format_small_int(std::int64_t i, std::string_view spec) {
    if (spec.empty()) return str_value_new(std::to_string(i));
    // The negation is done on unsigned numbers because the smallest int64 has no positive
    // counterpart; it gives 2^63 correctly.
    std::uint64_t magnitude = i < 0 ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
    return str_result(format_int_spec(IntMagnitude{i < 0, magnitude, nullptr}, spec));
}

PyResult format_bigint(const mpz_class& n, std::string_view spec) {
    if (spec.empty() || spec == "d") return str_result(bigint_to_decimal(n));
    // The plain comma forms skip the spec parser: the decimal text is made first and then grouped,
    // and a failure of the conversion is passed on.
    if (spec == "," || spec == ",d") {
        PyResultOf<std::string> text = bigint_to_decimal(n);
        if (!text.ok()) return std::move(text).failure();
        return str_value_new(group_leading_run(text.value()));
    }
    // The record passed on only points to this number, so it must live until format_int_spec
    // returns.
    mpz_class magnitude = abs(n);
    return str_result(format_int_spec(IntMagnitude{sgn(n) < 0, 0, &magnitude}, spec));
}

PyResult format_complex(double re, double im, std::string_view spec) {
    // Each part is formatted on its own under the whole spec, so a width applies to each part and
    // not to the sum: 1+2j under "6.1f" gives "   1.0+   2.0j".
    std::string text = format_float_spec(re, spec);
    std::string imag = format_float_spec(im, spec);
    if (imag.empty() || imag[0] != '-') text.push_back('+');
    text += imag;
    text.push_back('j');
    return str_value_new(std::move(text));
}

PyResult format_fraction(const PyValue& value, std::string_view spec) {
    if (std::optional<std::uint64_t> digits = exact_decimal_digits(spec)) {
        // Tested before format_rational_fixed, so a refused precision never computes the power of
        // ten.
        if (*digits > kMaxExactDecimalDigits) return unsupported_error("an integer beyond 64 bits");
        return str_value_new(format_rational_fixed(value.as_fraction(), *digits));
    }
    // All other specs use the nearest double that to_float gives, and its failure is returned
    // unchanged.
    PyResultOf<double> x = to_float(value);
    if (!x.ok()) return std::move(x).failure();
    return str_value_new(format_float_spec(x.value(), spec));
}

}  // namespace

PyResult builtin_format(const PyValue& value, std::string_view spec) {
    switch (value.tag()) {
        case PyTag::Bool:
            if (spec.empty()) return str_value_new(value.as_bool() ? "True" : "False");
            // With a spec a Bool is formatted as the integer 1 or 0: True under ">5" gives four
            // spaces and "1", not the word.
            return format_small_int(value.as_bool() ? 1 : 0, spec);
        case PyTag::Int:
            return format_small_int(value.as_int(), spec);
        case PyTag::BigInt:
            return format_bigint(value.as_bigint(), spec);
        case PyTag::Float:
            return str_value_new(format_float_spec(value.as_float(), spec));
        case PyTag::Complex:
            if (spec.empty()) return str_value_new(value_str(value));
            return format_complex(value.complex_re(), value.complex_im(), spec);
        case PyTag::Fraction:
            if (spec.empty()) return str_value_new(value_str(value));
            return format_fraction(value, spec);
        case PyTag::Str:
            // An empty spec returns the string value itself, with no new text built; any other
            // spec is refused for strings.
            if (spec.empty()) return value;
            return unsupported_spec(spec);
        default:
            if (spec.empty()) return str_value_new(value_str(value));
            return unsupported_spec(spec);
    }
}

}  // namespace qv

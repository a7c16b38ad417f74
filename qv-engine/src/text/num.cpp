#include "qv-engine/src/text/num.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qv {

namespace {

void append_exponent(std::string& out, int exponent) {
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    unsigned magnitude = static_cast<unsigned>(std::abs(exponent));
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
}

std::string special_text(double x) {
    if (std::isnan(x)) return "nan";
    return x > 0 ? "inf" : "-inf";
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The shortest digits of a magnitude x that is the double nearest a decimal
// of twelve significant digits, as the procedures' rounded outputs are; false
// for any other x. Two decimals of at most twelve digits near x lie at least
// 1e-12 x apart while the numbers that read back as x span less than 3e-16 x,
// so the one decimal that reads back is the shortest, its trailing zeros
// dropped. It reads back when m / 10^p, one correctly rounded operation on
// exact operands (m below 2^53, 10^p exact to 10^22), gives x again.
bool twelve_digit_decimal(double x, ShortestDecimal& d) {
    if (!(1e-11 <= x && x < 1e33)) return false;
    const int binary_exponent = static_cast<int>(std::bit_cast<std::uint64_t>(x) >> 52) - 1023;
    // floor(log10 x) or one below it.
    const double decade = binary_exponent * 0.30102999566398120;
    int p = 11 - (static_cast<int>(decade) - (decade < 0 ? 1 : 0));
    auto scaled = [x](int k) { return k >= 0 ? x * kPowersOfTen[k] : x / kPowersOfTen[-k]; };
    if (p > 22 || p < -22) return false;
    double q = scaled(p);
    if (q >= 1e12 - 0.5) {
        if (p == -22) return false;
        q = scaled(--p);
    }
    if (!(1e11 <= q && q < 1e12)) return false;
    const auto m = static_cast<std::int64_t>(q + 0.5);  // q + 0.5 is exact below 2^40
    const double back = p >= 0 ? static_cast<double>(m) / kPowersOfTen[p] : static_cast<double>(m) * kPowersOfTen[-p];
    if (back != x || m < 100000000000 || m >= 1000000000000) return false;
    // Two digits at a time from the two six-digit halves.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    const auto halves = std::array<std::uint32_t, 2>{static_cast<std::uint32_t>(m / 1000000),
                                                      static_cast<std::uint32_t>(m % 1000000)};
    for (std::size_t h = 0; h < 2; ++h) {
        std::uint32_t rest = halves[h];
        for (int i = 4; i >= 0; i -= 2) {
            const std::uint32_t pair = rest % 100;
            rest /= 100;
            d.digits[6 * h + static_cast<std::size_t>(i)] = kPairs[2 * pair];
            d.digits[6 * h + static_cast<std::size_t>(i) + 1] = kPairs[2 * pair + 1];
        }
    }
    d.len = 12;
    while (d.digits[d.len - 1] == '0') --d.len;
    d.exponent = 11 - p;
    return true;
}

}  // namespace

ShortestDecimal shortest_decimal(double x) {
    ShortestDecimal d;
    if (twelve_digit_decimal(std::fabs(x), d)) return d;
    // to_chars without a precision gives the shortest round-trip digits,
    // choosing the nearest among equally short strings.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    (void)ec;  // 32 bytes always suffice for a double
    const char* p = buf;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.len++] = *p;
    }
    if (p != end) {
        ++p;  // 'e'
        bool negative = *p == '-';
        ++p;  // the exponent's sign is always written
        int e = 0;
        for (; p != end; ++p) e = e * 10 + (*p - '0');
        d.exponent = negative ? -e : e;
    }
    return d;
}

std::string format_significant(double x, unsigned n) {
    if (!std::isfinite(x)) return special_text(x);
    if (x == 0) return std::signbit(x) ? "-0" : "0";
    if (n == 0) n = 1;
    if (n > kMaxSignificantDigits) n = kMaxSignificantDigits;

    // to_chars with a precision rounds the exact binary value correctly (ties
    // to even) at any precision; a carry of 9.99.. into 10 shows up as a
    // larger exponent, which is what the choice of form needs. Its text is
    // "d[.ddd]e[+-]XX"; n + 16 bytes always hold it.
    char small[96];
    std::vector<char> large;
    char* buf = small;
    if (n + 16 > sizeof small) {
        large.resize(n + 16);
        buf = large.data();
    }
    auto [end, ec] = std::to_chars(buf, buf + n + 16, std::fabs(x), std::chars_format::scientific,
                                   static_cast<int>(n - 1));
    (void)ec;
    const char* e_mark = static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(end - buf)));
    int exponent = 0;
    std::from_chars(e_mark[1] == '+' ? e_mark + 2 : e_mark + 1, end, exponent);

    // The n digits are buf[0] and, when n > 1, buf[2 .. e_mark).
    const char* rest = n > 1 ? buf + 2 : e_mark;
    std::size_t rest_len = static_cast<std::size_t>(e_mark - rest);
    while (rest_len > 0 && rest[rest_len - 1] == '0') --rest_len;  // significant digits end here

    std::string out;
    out.reserve(rest_len + 12 + (exponent > 0 ? static_cast<std::size_t>(exponent) : 0));
    if (std::signbit(x)) out.push_back('-');
    if (exponent < -4 || exponent >= static_cast<int>(n)) {
        out.push_back(buf[0]);
        if (rest_len > 0) {
            out.push_back('.');
            out.append(rest, rest_len);
        }
        append_exponent(out, exponent);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.push_back(buf[0]);
        out.append(rest, rest_len);
    } else {
        // The integer part is the first exponent + 1 of the n digits, zeros included.
        std::size_t int_rest = static_cast<std::size_t>(exponent);
        out.push_back(buf[0]);
        out.append(rest, int_rest);
        if (rest_len > int_rest) {
            out.push_back('.');
            out.append(rest + int_rest, rest_len - int_rest);
        }
    }
    return out;
}

std::size_t shortest_float_text(double x, FloatStyle style, char* out) {
    char* q = out;
    if (std::signbit(x)) *q++ = '-';
    if (x == 0) {
        std::memcpy(q, "0.0", 3);
        return static_cast<std::size_t>(q + 3 - out);
    }
    ShortestDecimal d = shortest_decimal(x);
    int e = d.exponent;
    int plain_from = style == FloatStyle::Repr ? -4 : -5;
    if (e < plain_from || e >= 16) {
        *q++ = d.digits[0];
        if (d.len > 1) {
            *q++ = '.';
            std::memcpy(q, d.digits + 1, static_cast<std::size_t>(d.len - 1));
            q += d.len - 1;
        }
        *q++ = 'e';
        unsigned magnitude = static_cast<unsigned>(e < 0 ? -e : e);
        if (e < 0) {
            *q++ = '-';
        } else if (style == FloatStyle::Repr) {
            *q++ = '+';
        }
        if (magnitude >= 100) *q++ = static_cast<char>('0' + magnitude / 100);
        if (magnitude >= 10 || style == FloatStyle::Repr) *q++ = static_cast<char>('0' + magnitude / 10 % 10);
        *q++ = static_cast<char>('0' + magnitude % 10);
    } else if (e < 0) {
        *q++ = '0';
        *q++ = '.';
        for (int i = 0; i < -e - 1; ++i) *q++ = '0';
        std::memcpy(q, d.digits, static_cast<std::size_t>(d.len));
        q += d.len;
    } else if (e + 1 >= d.len) {
        std::memcpy(q, d.digits, static_cast<std::size_t>(d.len));
        q += d.len;
        for (int i = 0; i < e + 1 - d.len; ++i) *q++ = '0';
        *q++ = '.';
        *q++ = '0';
    } else {
        std::memcpy(q, d.digits, static_cast<std::size_t>(e + 1));
        q += e + 1;
        *q++ = '.';
        std::memcpy(q, d.digits + e + 1, static_cast<std::size_t>(d.len - e - 1));
        q += d.len - e - 1;
    }
    return static_cast<std::size_t>(q - out);
}

std::string float_repr(double x) {
    if (!std::isfinite(x)) return special_text(x);
    char buf[kShortestFloatTextMax];
    return std::string(buf, shortest_float_text(x, FloatStyle::Repr, buf));
}

std::string format_complex_part(double x) {
    std::string text = float_repr(x);  // also "nan", "inf", "-inf"
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text;
}

}  // namespace qv

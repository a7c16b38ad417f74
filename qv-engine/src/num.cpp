#include "qv-engine/src/num.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace qv {

namespace {

// Splits the scientific text of std::to_chars ("d[.ddd]e[+-]XX") into its
// digit string and decimal exponent.
void split_scientific(const char* first, const char* last, std::string& digits, int& exponent) {
    digits.clear();
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.') digits.push_back(*p);
    }
    exponent = 0;
    if (p != last) {
        ++p;  // 'e'
        if (*p == '+') ++p;
        std::from_chars(p, last, exponent);
    }
}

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

}  // namespace

ShortestDecimal shortest_decimal(double x) {
    // to_chars without a precision gives the shortest round-trip digits,
    // choosing the nearest among equally short strings.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    (void)ec;  // 32 bytes always suffice for a double
    ShortestDecimal d;
    const char* p = buf;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.len++] = *p;
    }
    if (p != end) {
        ++p;
        if (*p == '+') ++p;
        std::from_chars(p, end, d.exponent);
    }
    return d;
}

std::string format_significant(double x, unsigned n) {
    if (!std::isfinite(x)) return special_text(x);
    if (x == 0) return std::signbit(x) ? "-0" : "0";
    if (n == 0) n = 1;
    if (n > kMaxSignificantDigits) n = kMaxSignificantDigits;

    // to_chars with a precision rounds the exact binary value correctly (ties
    // to even) at any precision; the carry of 9.99.. into 10 shows up as a
    // larger exponent, which is what the form choice needs.
    std::vector<char> buf(n + 16);
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                   std::chars_format::scientific, static_cast<int>(n - 1));
    (void)ec;  // n + 16 covers "d.", n-1 digits and an exponent of at most "e-324"
    std::string digits;
    int exponent = 0;
    split_scientific(buf.data(), end, digits, exponent);

    std::string out = std::signbit(x) ? "-" : "";
    std::size_t used = digits.find_last_not_of('0') + 1;  // digits[0] is never '0'
    if (exponent < -4 || exponent >= static_cast<int>(n)) {
        out.push_back(digits[0]);
        if (used > 1) {
            out.push_back('.');
            out.append(digits, 1, used - 1);
        }
        append_exponent(out, exponent);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits, 0, used);
    } else {
        std::size_t int_len = static_cast<std::size_t>(exponent) + 1;
        out.append(digits, 0, int_len);
        if (used > int_len) {
            out.push_back('.');
            out.append(digits, int_len, used - int_len);
        }
    }
    return out;
}

std::string float_repr(double x) {
    if (!std::isfinite(x)) return special_text(x);
    if (x == 0) return std::signbit(x) ? "-0.0" : "0.0";

    ShortestDecimal d = shortest_decimal(x);
    std::string out = x < 0 ? "-" : "";
    int e = d.exponent;
    if (e < -4 || e >= 16) {
        out.push_back(d.digits[0]);
        if (d.len > 1) {
            out.push_back('.');
            out.append(d.digits + 1, d.len - 1);
        }
        append_exponent(out, e);
    } else if (e < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-e - 1), '0');
        out.append(d.digits, d.len);
    } else if (e + 1 >= d.len) {
        out.append(d.digits, d.len);
        out.append(static_cast<std::size_t>(e + 1 - d.len), '0');
        out += ".0";
    } else {
        out.append(d.digits, e + 1);
        out.push_back('.');
        out.append(d.digits + e + 1, d.len - e - 1);
    }
    return out;
}

std::string format_complex_part(double x) {
    std::string text = float_repr(x);  // also "nan", "inf", "-inf"
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text;
}

}  // namespace qv

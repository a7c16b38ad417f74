/*
 * Writes a double for a reader, either in plain grouped digits or as a mantissa times a power of
 * ten. The plain form is tried first, and an empty optional from it is the signal to fall back to
 * the power form. Both round through a library formatter and then edit the resulting text, so
 * grouping and raising work on digits that are already rounded.
 */
#include "qv-engine/src/text/plain_number.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "qv-engine/src/text/num.hpp"

namespace qv {

namespace {

// Groups of three from the right in a run of at least five integer digits.
std::string grouped(const std::string& digits) {
    // The sign and the fraction stay outside the grouping: "-12345.67" has five integer digits and
    // gets one space after "12", while "-1234.5" is returned unchanged.
    const std::size_t sign = !digits.empty() && digits[0] == '-' ? 1 : 0;
    const std::size_t point = digits.find('.');
    const std::size_t end = point == std::string::npos ? digits.size() : point;
    if (end - sign < 5) return digits;
    std::string out = digits.substr(0, sign);
    for (std::size_t i = sign; i < end; ++i) {
        out += digits[i];
        const std::size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0) out += "\u202f";
    }
    return out + digits.substr(end);
}

}  // namespace

std::optional<std::string> grouped_plain_number(double x, unsigned significant, double plain_below) {
    if (!std::isfinite(x)) return std::nullopt;
    // Zero has to leave before the logarithm below, whose infinite result could not be converted
    // to int.
    if (x == 0) return std::string("0");
    const double a = std::fabs(x);
    if (a < 1e-4 || a >= plain_below) return std::nullopt;
    const int magnitude = static_cast<int>(std::floor(std::log10(a)));
    // With 12 digits, 5411717.17687 has magnitude 6 and gets 12 - 1 - 6 = 5 decimals. With 6
    // digits, 123456789 would give -3, which is raised to 0 so that the integer digits all stay.
    const int decimals = std::max(0, static_cast<int>(std::max(significant, 1u)) - 1 - magnitude);
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    std::string text(buf);
    // Zeros are stripped only behind a point; otherwise "1200" would shrink to "12".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    // Rounding may carry up to the limit (999999.7 with 6 digits under a million).
    if (std::fabs(std::atof(text.c_str())) >= plain_below) return std::nullopt;
    return grouped(text);
}

std::string power_of_ten_text(double x, unsigned significant) {
    if (!std::isfinite(x)) return format_significant(x, significant);
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific,
                                         static_cast<int>(std::clamp(significant, 1u, 17u)) - 1);
    if (ec != std::errc()) return format_significant(x, significant);
    const std::string text(buf, end);
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    // atoi accepts the sign and the leading zero, so "e-05" gives -5 and "e+06" gives 6.
    const int exponent = std::atoi(text.c_str() + e + 1);
    // Values from 1 up to 10 need no power, and zero also ends here as "0".
    if (exponent == 0) return mantissa;
    return mantissa + "\u202f\u00d7\u202f10" + superscript_text(std::to_string(exponent));
}

std::string superscript_text(std::string_view digits) {
    static const char* const kDigits[10] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                            "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
    std::string out;
    // The character indexes the table directly, so the input may hold nothing but '0' to '9' and
    // '-'.
    for (char c : digits) out += c == '-' ? "\u207b" : kDigits[c - '0'];
    return out;
}

std::string people_number_text(double x, unsigned significant, double plain_below) {
    // 999999.7 with 6 digits and a limit of 1e6 rounds up to the limit, gets no plain text, and
    // comes out as 1 times ten to the 6.
    if (std::optional<std::string> plain = grouped_plain_number(x, significant, plain_below)) return *plain;
    return power_of_ten_text(x, significant);
}

std::string answer_number_text(double x) { return people_number_text(x, kAnswerDigits, kPlainNumberLimit); }

}  // namespace qv

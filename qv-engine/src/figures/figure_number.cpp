#include "qv-engine/src/figures/figure_number.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "qv-engine/src/text/num.hpp"

namespace qv {

namespace {

// Groups of three from the right in a run of at least five integer digits.
std::string grouped(const std::string& digits) {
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

// "1.5×10⁶": the significant digits and a power of ten, trailing zeros dropped.
std::string power_of_ten_form(double x, unsigned significant) {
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
    static const char* const kSuperscript[10] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                                 "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string power = exponent < 0 ? "\u207b" : "";
    for (char digit : std::to_string(std::abs(exponent))) power += kSuperscript[digit - '0'];
    return mantissa + "\u00d710" + power;
}

}  // namespace

std::string figure_number(double x, unsigned significant) {
    if (std::fabs(x) < 1e-12) return "0";
    const double a = std::fabs(x);
    if (!std::isfinite(x)) return format_significant(x, significant);
    if (a >= 1e6 || a < 1e-4) return power_of_ten_form(x, significant);
    const int magnitude = static_cast<int>(std::floor(std::log10(a)));
    const int decimals = std::max(0, static_cast<int>(significant) - 1 - magnitude);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    std::string text(buf);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    // Rounding may carry to a million (999999.7 with 6 digits): the exponent form then.
    if (std::fabs(std::atof(text.c_str())) >= 1e6) return power_of_ten_form(x, significant);
    return grouped(text);
}

std::vector<std::string> tick_texts(const std::vector<double>& ticks) {
    std::vector<std::string> texts;
    for (unsigned digits = 4; digits <= 15; ++digits) {
        texts.clear();
        bool distinct = true;
        for (double v : ticks) {
            texts.push_back(figure_number(v, digits));
            if (texts.size() > 1 && texts.back() == texts[texts.size() - 2]) distinct = false;
        }
        if (distinct) break;
    }
    return texts;
}

}  // namespace qv

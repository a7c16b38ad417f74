#include "qv-engine/src/figures/figure_number.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/plain_number.hpp"

namespace qv {

namespace {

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
    if (!std::isfinite(x)) return format_significant(x, significant);
    if (std::optional<std::string> plain = grouped_plain_number(x, significant, 1e6)) return *plain;
    return power_of_ten_form(x, significant);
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

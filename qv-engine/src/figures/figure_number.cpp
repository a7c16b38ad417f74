#include "qv-engine/src/figures/figure_number.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <tuple>
#include <utility>

#include "qv-engine/src/text/plain_number.hpp"

namespace qv {

namespace {

// A figure's number, plain below `plain_below`; tiny values as 0.
std::string figure_text(double x, unsigned significant, double plain_below) {
    return std::fabs(x) < 1e-12 ? "0" : people_number_text(x, significant, plain_below);
}

// The ticks' texts at `digits` significant digits, and whether no two
// neighbours read alike.
std::pair<std::vector<std::string>, bool> ticks_at(const std::vector<double>& ticks, unsigned digits,
                                                   double plain_below) {
    std::vector<std::string> texts;
    bool distinct = true;
    for (double v : ticks) {
        std::string t = figure_text(v, digits, plain_below);
        // A tick has the room of its gap alone: the power of ten set close.
        for (std::size_t at = t.find("\u202f\u00d7\u202f"); at != std::string::npos; at = t.find("\u202f\u00d7\u202f"))
            t.replace(at, 8, "\u00d7");
        if (!texts.empty() && texts.back() == t) distinct = false;
        texts.push_back(std::move(t));
    }
    return {std::move(texts), distinct};
}

// Whether a text times a power of ten carries three or more digits before
// the sign ("6.39×10⁶", not "1.5×10⁷").
bool long_power_text(std::string_view t) {
    const std::size_t times = t.find("\u00d7");
    if (times == std::string_view::npos) return false;
    std::size_t digits = 0;
    for (char c : t.substr(0, times)) digits += c >= '0' && c <= '9';
    return digits >= 3;
}

}  // namespace

std::string figure_number(double x, unsigned significant) { return figure_text(x, significant, 1e6); }

std::vector<std::string> tick_texts(const std::vector<double>& ticks) {
    auto [texts, distinct] = ticks_at(ticks, 4, 1e6);
    // Ticks on a large value that need several digits (a radius from
    // 6 340 000 m to 6 400 000 m, or 6 335 441 m against 6 335 442 m) read
    // as a person writes them in plain digits, where those stay short,
    // rather than "6.39×10⁶" or "6.335441×10⁶" again and again; round ones
    // keep their short power of ten ("2×10⁶").
    const bool short_digits = std::all_of(ticks.begin(), ticks.end(), [](double v) { return std::fabs(v) < 1e9; });
    if (short_digits && std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return long_power_text(t); })) {
        std::tie(texts, distinct) = ticks_at(ticks, 4, 1e9);
    }
    if (distinct) return texts;
    for (unsigned digits = 5; digits <= 15 && !distinct; ++digits)
        std::tie(texts, distinct) = ticks_at(ticks, digits, short_digits ? 1e9 : 1e6);
    return texts;
}

}  // namespace qv

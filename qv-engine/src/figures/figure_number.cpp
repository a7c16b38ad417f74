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

}  // namespace

// Plain and grouped as the answer writes its values, up to where the answer
// itself turns to a power of ten: one value reads alike in the answer and in
// a figure's title, label or caption ("7 261 188 m", not "7.261 × 10⁶ m").
std::string figure_number(double x, unsigned significant) { return figure_text(x, significant, kPlainNumberLimit); }

std::vector<std::string> tick_texts(const std::vector<double>& ticks) {
    // Ticks in plain grouped digits too ("12 000 000", not "1.2×10⁷"), as
    // long as they stay short enough to stand beside an axis; beyond eight
    // integer digits a power of ten.
    constexpr double kTickPlainBelow = 1e8;
    auto [texts, distinct] = ticks_at(ticks, 4, kTickPlainBelow);
    for (unsigned digits = 5; digits <= 15 && !distinct; ++digits)
        std::tie(texts, distinct) = ticks_at(ticks, digits, kTickPlainBelow);
    return texts;
}

}  // namespace qv

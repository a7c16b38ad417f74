#include "qv-engine/src/figures/figure_number.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/plain_number.hpp"

namespace qv {

std::string figure_number(double x, unsigned significant) {
    if (std::fabs(x) < 1e-12) return "0";
    if (!std::isfinite(x)) return format_significant(x, significant);
    if (std::optional<std::string> plain = grouped_plain_number(x, significant, 1e6)) return *plain;
    return power_of_ten_text(x, significant);
}

std::vector<std::string> tick_texts(const std::vector<double>& ticks) {
    std::vector<std::string> texts;
    for (unsigned digits = 4; digits <= 15; ++digits) {
        texts.clear();
        bool distinct = true;
        for (double v : ticks) {
            // A tick has the room of its gap alone: the power of ten set close.
            std::string t = figure_number(v, digits);
            for (std::size_t at = t.find("\u202f\u00d7\u202f"); at != std::string::npos; at = t.find("\u202f\u00d7\u202f"))
                t.replace(at, 8, "\u00d7");
            texts.push_back(std::move(t));
            if (texts.size() > 1 && texts.back() == texts[texts.size() - 2]) distinct = false;
        }
        if (distinct) break;
    }
    return texts;
}

}  // namespace qv

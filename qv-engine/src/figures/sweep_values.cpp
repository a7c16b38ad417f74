// The range a sweep input is varied over, the values sampled in it, the order
// they are visited in, and the texts that name the varied quantity.
#include <algorithm>
#include <cmath>
#include <deque>

#include "qv-engine/src/figures/figure_chooser.hpp"

namespace qv {

namespace {

// The tolerance is relative to the base. For a base of 0 it shrinks to about 1e-312, which in
// practice means an exact zero.
bool near_base(double v, double base) { return std::fabs(v - base) <= 1e-12 * std::max(std::fabs(base), 1e-300); }

}  // namespace

// The order of the branches is the order of precedence: step, decade, spread both ways, then the
// integer and real defaults. Limits are applied last. An integer base of 6 gives 1 to 11, and a
// real base of 4 gives 1 to 7.
std::pair<double, double> sweep_range(const SweepInput& s) {
    const double f = s.base;
    double lo = 0;
    double hi = 0;
    if (s.step) {
        lo = f - 8 * *s.step;
        hi = f + 8 * *s.step;
    } else if (s.log_scale && f > 0) {
        lo = f / 10;
        hi = f * 10;
    } else if (s.spread_both_ways) {
        const double w = f == 0 ? 3 : 2 * std::fabs(f);
        lo = f - w;
        hi = f + w;
    } else if (s.integer && f >= 10) {
        lo = f - 20;
        hi = f + 20;
    } else if (s.integer) {
        const double w = std::max(std::ceil(0.75 * std::fabs(f)), 4.0);
        lo = f < 0 ? f - w : std::max(f - w, 0.0);
        hi = f + w;
    } else if (f != 0) {
        // The min and max keep the ends in order for a negative base: -4 gives -7 to -1.
        lo = std::min(0.25 * f, 1.75 * f);
        hi = std::max(0.25 * f, 1.75 * f);
    } else {
        lo = -1;
        hi = 1;
    }
    if (s.lower && !std::isnan(*s.lower)) lo = std::max(lo, *s.lower);
    if (s.upper && !std::isnan(*s.upper)) hi = std::min(hi, *s.upper);
    // If the limits leave nothing between lo and hi, the range is reopened upwards from lo.
    if (lo >= hi) hi = lo + (s.integer ? 4 : 1);
    return {lo, hi};
}

// Explicit values win over the range, at most 64 of them and finite ones only. They keep their
// given order unless the base has to be added, which sorts the list.
std::vector<double> sweep_values(const SweepInput& s, std::size_t count) {
    std::vector<double> out;
    if (s.values) {
        for (double v : *s.values) {
            if (out.size() >= 64) break;
            if (std::isfinite(v)) out.push_back(v);
        }
    } else {
        const auto [lo, hi] = sweep_range(s);
        if (s.step) {
            const std::size_t half = count / 2;
            // Steps go equally far both ways: a count of 9 gives 4 each side, a count below 2
            // still gives 1, and 8 is the most.
            const long long h = half == 0 ? 1 : static_cast<long long>(std::min<std::size_t>(half, 8));
            for (long long k = -h; k <= h; ++k) {
                const double v = s.base + static_cast<double>(k) * *s.step;
                if (v >= lo && v <= hi) out.push_back(v);
            }
        } else if (s.integer) {
            const double n = std::floor(hi - lo) + 1;
            // The smallest whole stride that fits the count. For 0 to 30 and a count of 9, n is 31
            // and m is 4, giving 0, 4, up to 28; hi itself may be missed.
            const double m = std::max(std::ceil(n / static_cast<double>(count)), 1.0);
            const double k_end = std::ceil(n / m);
            for (double i = 0; i < k_end; ++i) out.push_back(lo + i * m);
        } else if (s.log_scale && lo > 0) {
            // A single value is handled apart because the formula below divides by count - 1.
            if (count == 1) out.push_back(lo);
            for (std::size_t k = 0; count > 1 && k < count; ++k)
                out.push_back(lo * std::pow(hi / lo, static_cast<double>(k) / static_cast<double>(count - 1)));
        } else {
            for (std::size_t k = 0; k < count; ++k)
                out.push_back(lo + static_cast<double>(k) * (hi - lo) / static_cast<double>(count - 1));
        }
    }
    // The user's own value must be among the samples. In a run of 0, 4, 8, 12 a base of 10 is
    // missing, so it is inserted and the list sorted.
    if (std::none_of(out.begin(), out.end(), [&](double v) { return near_base(v, s.base); })) {
        out.push_back(s.base);
        std::sort(out.begin(), out.end());
    }
    return out;
}

// Visits both ends, then midpoints breadth first: for n = 5 the order is 0, 4, 2, 1, 3. A sweep
// cut short therefore still covers the range roughly evenly. An interval with no index strictly
// inside it ends its branch, so no index comes twice.
std::vector<std::size_t> bisection_order(std::size_t n) {
    std::vector<std::size_t> order;
    if (n == 0) return order;
    order.push_back(0);
    if (n > 1) order.push_back(n - 1);
    std::deque<std::pair<std::size_t, std::size_t>> queue{{0, n - 1}};
    while (!queue.empty()) {
        const auto [a, b] = queue.front();
        queue.pop_front();
        const std::size_t c = (a + b) / 2;
        if (c != a && c != b) {
            order.push_back(c);
            queue.push_back({a, c});
            queue.push_back({c, b});
        }
    }
    return order;
}

std::string swept_quantity_label(const SweepInput& s) { return lower_first_letter(s.label); }

std::string sweep_axis_title(const SweepInput& s) {
    // The label is clipped before the unit is added, so a long label cannot cut the unit off. A
    // unit of "1" is not shown.
    std::string t = clip_text(upper_first_letter(s.label), 52);
    if (!s.unit.empty() && s.unit != "1") t += " (" + s.unit + ")";
    return t;
}

// The first output of that name decides; its name stands in for an empty meaning, and an unknown
// name is returned as it is.
std::string output_display_name(const std::vector<AnswerOutput>& outputs, std::string_view name) {
    for (const AnswerOutput& o : outputs)
        if (o.name == name) return o.meaning.empty() ? o.name : o.meaning;
    return std::string(name);
}

}  // namespace qv

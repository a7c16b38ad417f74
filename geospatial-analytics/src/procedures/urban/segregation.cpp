#include "geospatial-analytics/src/procedures/urban/segregation.hpp"

#include "geospatial-analytics/src/procedures/support/exact_accumulator.hpp"
#include "geospatial-analytics/src/procedures/support/exact_arithmetic.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace geo {

namespace {

double share_entropy(double s) {
    if (s == 0.0 || s == 1.0) return 0.0;  // 0 ln 0 = 0
    return -(s * std::log(s) + (1 - s) * std::log(1 - s));
}

}  // namespace

// With the shares sorted, p_(1) <= ... <= p_(n), every gap p_(k+1) - p_(k)
// lies between the two shares of exactly the pairs that have one unit at or
// below k and the other above it, so the sum is
//     sum over k of L_k R_k (p_(k+1) - p_(k)),
// L_k the total of the units 1 .. k and R_k that of the rest. Every term is
// zero or positive, so nothing cancels: the gaps are exact as double-doubles
// (two-sum), L_k and R_k carry 106 bits, their products keep about 104, and
// the terms are summed exactly. The result is within about 2^-100 of the
// exact pair sum, and so its correctly rounded double unless the sum lies
// that close to halfway between two doubles; the pair by pair sum it
// replaces rounded each product twice first. Equal shares leave a gap of
// exactly zero, so a pattern without segregation gives exactly 0.
double unordered_pair_sum(const std::vector<double>& t, const std::vector<double>& p) {
    const std::size_t n = t.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
    DoubleDouble total{0.0, 0.0};
    for (double ti : t) total = dd_add(total, {ti, 0.0});
    DoubleDouble below{0.0, 0.0};
    ExactAccumulator sum;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        below = dd_add(below, {t[order[k]], 0.0});
        const ExactSum gap = two_sum(p[order[k + 1]], -p[order[k]]);
        if (gap.sum == 0.0) continue;
        const DoubleDouble above = dd_add(total, {-below.hi, -below.lo});
        const DoubleDouble term = dd_mul(dd_mul(below, above), DoubleDouble{gap.sum, gap.err});
        sum.add(term.hi);
        if (std::isfinite(term.hi)) sum.add(term.lo);
    }
    return sum.value();
}

PyResultOf<ArealUnits> check_areal_units(FloatList x, FloatList t) {
    QV_CHECK(require(x.size() == t.size() && x.size() >= 2,
                     "give the group count and the total of every areal unit (at least 2 units)"));
    ArealUnits units;
    units.x.reserve(x.size());
    units.t.reserve(t.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        QV_CHECK(check_nonnegative_items("each count", x.subspan(i, 1)));
        QV_CHECK(check_positive_items("each unit total", t.subspan(i, 1)));
        QV_CHECK(require(x[i] <= t[i], "a group count cannot exceed its unit's total"));
        units.x.push_back(x[i]);
        units.t.push_back(t[i]);
    }
    units.X = exact_sum(units.x);
    units.T = exact_sum(units.t);
    units.P = units.X / units.T;
    QV_CHECK(require(0 < units.P && units.P < 1, "the group must be present but not the whole population"));
    // Shares below the normal doubles keep only a few of their digits, and
    // every index is formed from them.
    bool shares_normal = std::isnormal(units.P);
    for (std::size_t i = 0; i < units.x.size(); ++i) {
        shares_normal = shares_normal && (units.x[i] == 0 || std::isnormal(units.x[i] / units.t[i]));
    }
    QV_CHECK(require(shares_normal, "a group count x is too small against its unit's total t to compute "
                                    "(a share below 2.2e-308)"));
    return units;
}

PyResult proc_geo_segregation_exposure(FloatList x, FloatList t) {
    QV_TRY(ArealUnits u, check_areal_units(x, t));
    std::vector<double> same, other;
    for (std::size_t i = 0; i < u.x.size(); ++i) {
        same.push_back((u.x[i] / u.X) * (u.x[i] / u.t[i]));
        other.push_back((u.x[i] / u.X) * ((u.t[i] - u.x[i]) / u.t[i]));
    }
    QV_CHECK(charge_steps(8 * u.x.size()));
    const double isolation = exact_sum(same);
    const double exposure = exact_sum(other);
    return rounded_float_dict({{"isolation", isolation},
                               {"exposure", exposure},
                               {"correlation_ratio", (isolation - u.P) / (1 - u.P)}});
}

PyResult proc_geo_segregation_evenness(FloatList x, FloatList t) {
    QV_TRY(ArealUnits u, check_areal_units(x, t));
    const std::size_t n = u.x.size();
    std::vector<double> p(n);
    for (std::size_t i = 0; i < n; ++i) p[i] = u.x[i] / u.t[i];

    std::vector<double> terms(n);
    for (std::size_t i = 0; i < n; ++i) terms[i] = u.t[i] * std::fabs(p[i] - u.P);
    const double D = exact_sum(terms) / (((2 * u.T) * u.P) * (1 - u.P));

    // The n^2 ordered pairs: i = j adds 0 and (i, j) equals (j, i), so the
    // sum is twice that over i < j, and doubling commutes with rounding.
    for (std::size_t i = 0; i < n; ++i) QV_CHECK(charge_steps(5 * n));
    // A denominator past the double range (totals near 1e154 and above)
    // leaves no digit of G: 2S / inf would say 0 whatever the shares, so G
    // is refused by name as a result that is not finite.
    const double denominator = (((2 * u.T) * u.T) * u.P) * (1 - u.P);
    const double G = std::isfinite(denominator) ? (2 * unordered_pair_sum(u.t, p)) / denominator
                                                : std::numeric_limits<double>::quiet_NaN();

    const double EP = share_entropy(u.P);
    for (std::size_t i = 0; i < n; ++i) terms[i] = u.t[i] * (EP - share_entropy(p[i]));
    // H is not negative (entropy is concave); a sum below zero is a zero's
    // rounding, as when every unit's share equals the whole's.
    const double H = std::max(0.0, exact_sum(terms) / (EP * u.T));
    return rounded_float_dict({{"dissimilarity", D}, {"gini", G}, {"theil_h", H}});
}

}  // namespace geo

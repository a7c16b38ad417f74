#include "geospatial-analytics/src/procedures/urban/segregation.hpp"

#include "geospatial-analytics/src/procedures/support/exact_accumulator.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cmath>

namespace geo {

namespace {

double share_entropy(double s) {
    if (s == 0.0 || s == 1.0) return 0.0;  // 0 ln 0 = 0
    return -(s * std::log(s) + (1 - s) * std::log(1 - s));
}

}  // namespace

PyResultOf<ArealUnits> check_areal_units(const PyValue& x, const PyValue& t) {
    QV_TRY(std::vector<PyValue> xs, qv::value_iter_to_vec(x));
    QV_TRY(std::vector<PyValue> ts, qv::value_iter_to_vec(t));
    QV_CHECK(require(xs.size() == ts.size() && xs.size() >= 2,
                     "give the group count and the total of every areal unit (at least 2 units)"));
    ArealUnits units;
    units.x.reserve(xs.size());
    units.t.reserve(ts.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        QV_CHECK(check_nonnegative("each count", xs[i]));
        QV_CHECK(check_positive("each unit total", ts[i]));
        QV_TRY(double xi, qv::to_float(xs[i]));
        QV_TRY(double ti, qv::to_float(ts[i]));
        QV_CHECK(require(xi <= ti, "a group count cannot exceed its unit's total"));
        units.x.push_back(xi);
        units.t.push_back(ti);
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

PyResult proc_geo_segregation_exposure(const PyValue& x, const PyValue& t) {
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

PyResult proc_geo_segregation_evenness(const PyValue& x, const PyValue& t) {
    QV_TRY(ArealUnits u, check_areal_units(x, t));
    const std::size_t n = u.x.size();
    std::vector<double> p(n);
    for (std::size_t i = 0; i < n; ++i) p[i] = u.x[i] / u.t[i];

    std::vector<double> terms(n);
    for (std::size_t i = 0; i < n; ++i) terms[i] = u.t[i] * std::fabs(p[i] - u.P);
    const double D = exact_sum(terms) / (((2 * u.T) * u.P) * (1 - u.P));

    // The n^2 ordered pairs: i = j adds 0 and (i, j) equals (j, i), so the
    // exact sum is twice that over i < j, and doubling commutes with rounding.
    ExactAccumulator pairs;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) pairs.add((u.t[i] * u.t[j]) * std::fabs(p[i] - p[j]));
        QV_CHECK(charge_steps(5 * n));
    }
    const double G = (2 * pairs.value()) / ((((2 * u.T) * u.T) * u.P) * (1 - u.P));

    const double EP = share_entropy(u.P);
    for (std::size_t i = 0; i < n; ++i) terms[i] = u.t[i] * (EP - share_entropy(p[i]));
    // H is not negative (entropy is concave); a sum below zero is a zero's
    // rounding, as when every unit's share equals the whole's.
    const double H = std::max(0.0, exact_sum(terms) / (EP * u.T));
    return rounded_float_dict({{"dissimilarity", D}, {"gini", G}, {"theil_h", H}});
}

}  // namespace geo

/*
 * Fits a straight line to the logarithms of settlement data and turns its slope and intercept back
 * into model parameters. Both procedures take the same path: convert the Python lists to doubles,
 * check them, charge the work, regress, then undo the logarithm of the intercept with an
 * exponential and round. The positivity checks have to come before the logarithms, which have no
 * finite value at zero or below.
 */
#include "geospatial-analytics/src/procedures/urban/settlement.hpp"

#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/line_fit.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace geo {

PyResult proc_geo_rank_size_rule(const PyValue& populations) {
    QV_TRY(std::vector<double> s, float_items(populations));
    QV_CHECK(require(3 <= s.size(), "give at least 3 settlement populations"));
    QV_CHECK(check_positive_items("each population", populations));
    // Equal populations leave nothing for the fit to explain: its R² is 0/0.
    QV_CHECK(require(!all_equal(s), "the populations must not all be equal (the fit's R² is undefined)"));
    // Descending order makes index i the settlement of rank i + 1, and puts the two largest first
    // for the primacy. Equal populations still take successive ranks.
    std::sort(s.begin(), s.end(), std::greater<double>());
    std::vector<double> xs, ys;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Ranks start at 1, so the first regressor is ln 1 = 0 and the intercept is the fitted
        // logarithm of the largest population.
        xs.push_back(std::log(static_cast<double>(i + 1)));
        ys.push_back(std::log(s[i]));
    }
    QV_CHECK(charge_steps(4 * s.size()));
    QV_TRY(LineFit fit, linear_regression(xs, ys));
    QV_TRY(double P1, checked_exp(fit.intercept));
    // The line is ln P = ln P1 - q ln r, hence the sign change. Primacy comes from the data, not
    // the fit. Populations 60, 30, 20 lie on 60 / r: q = 1, P1_fit = 60, primacy = 2.
    return rounded_float_dict({{"q", -fit.slope}, {"P1_fit", P1}, {"r_squared", fit.r_squared}, {"primacy", s[0] / s[1]}});
}

PyResult proc_geo_density_gradient(const PyValue& r, const PyValue& D) {
    QV_TRY(std::vector<double> xs, float_items(r));
    QV_TRY(std::vector<double> density, float_items(D));
    QV_CHECK(require(xs.size() == density.size() && xs.size() >= 3, "give one density per distance (at least 3)"));
    QV_CHECK(check_nonnegative_items("each distance", r));
    QV_CHECK(check_positive_items("each density", D));
    // Distances whose squared spread passes the double range leave the fit
    // without a slope; that is no sign that they are all equal.
    {
        const double mean = exact_sum(xs) / static_cast<double>(xs.size());
        std::vector<double> squares;
        for (double x : xs) squares.push_back((x - mean) * (x - mean));
        // Finite distances can still overflow when squared: 0, 1e200 and 2e200 have mean 1e200,
        // and the deviation squared is infinite.
        QV_CHECK(require(std::isfinite(mean) && std::isfinite(exact_sum(squares)), "the distances are too large to compute"));
    }
    std::vector<double> ys;
    for (double v : density) ys.push_back(std::log(v));
    QV_CHECK(charge_steps(4 * xs.size()));
    QV_TRY(LineFit fit, linear_regression(xs, ys));
    QV_TRY(double D0, checked_exp(fit.intercept));
    // The half-distance exists only where the density falls with distance.
    const PyValue half = fit.slope < 0 ? qv::py_float(round_significant_12(std::log(2.0) / -fit.slope)) : qv::py_none();
    // Density halves where e^(-b r) = 1/2, so a slope of -0.1 gives ln 2 / 0.1, about 6.93. A flat
    // or rising fit gives None.
    return qv::py_dict({{qv::py_str("D0"), qv::py_float(round_significant_12(D0))},
                        {qv::py_str("b"), qv::py_float(round_significant_12(-fit.slope))},
                        {qv::py_str("r_squared"), qv::py_float(round_significant_12(fit.r_squared))},
                        {qv::py_str("half_distance"), half}});
}

}  // namespace geo

/*
 * Fits a straight line from the sums of squared and mixed deviations about the means. The runtime
 * form converts both sequences, calls the double form and returns a tuple with the intercept ahead
 * of the slope.
 */
#include "geospatial-analytics/src/procedures/support/line_fit.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>

namespace geo {

// Looks for a neighbouring pair that differs. Empty and one-value spans count as equal; a NaN
// differs from its neighbour, even another NaN.
bool all_equal(std::span<const double> values) {
    return std::adjacent_find(values.begin(), values.end(), std::not_equal_to<>()) == values.end();
}

PyResultOf<LineFit> linear_regression(std::span<const double> xs, std::span<const double> ys) {
    const std::size_t n = xs.size();
    if (n == 0) return qv::zero_division_error();
    QV_CHECK(charge_steps(3 * xs.size() + 4 * ys.size() + 12));
    const double mx = exact_sum(xs) / static_cast<double>(n);
    const double my = exact_sum(ys) / static_cast<double>(n);
    std::vector<double> terms;
    terms.reserve(std::max(xs.size(), ys.size()));
    for (double x : xs) terms.push_back((x - mx) * (x - mx));
    const double Sxx = exact_sum(terms);
    terms.clear();
    for (double y : ys) terms.push_back((y - my) * (y - my));
    const double Syy = exact_sum(terms);
    terms.clear();
    for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) terms.push_back((xs[i] - mx) * (ys[i] - my));
    const double Sxy = exact_sum(terms);
    // Both tests are needed: distinct values whose squared deviations underflow can give Sxx = 0,
    // which must not become a divisor.
    QV_CHECK(require(0 < Sxx && !all_equal(xs), "the x values must not all be equal"));
    LineFit fit{};
    // For x = 1, 2, 3 and y = 1, 3, 2 both means are 2, Sxx = 2, Syy = 2 and Sxy = 1: slope 0.5,
    // intercept 1, r_squared 1 / 4.
    fit.slope = Sxy / Sxx;
    fit.intercept = my - fit.slope * mx;
    fit.r_squared = 0 < Syy && !all_equal(ys) ? Sxy * Sxy / (Sxx * Syy) : 1.0;
    return fit;
}

PyResult linear_regression(const PyValue& xs, const PyValue& ys) {
    QV_TRY(std::vector<double> x, float_items(xs));
    QV_TRY(std::vector<double> y, float_items(ys));
    QV_TRY(LineFit fit, linear_regression(x, y));
    return qv::py_tuple({qv::py_float(fit.intercept), qv::py_float(fit.slope), qv::py_float(fit.r_squared)});
}

}  // namespace geo

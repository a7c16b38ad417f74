// Straight-line least-squares regression.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <span>

namespace geo {

// Spreads such as a sum of squared deviations cannot tell this: the mean of
// equal values can round off them and leave a spread of rounding noise.
bool all_equal(std::span<const double> values);

struct LineFit {
    double intercept;
    double slope;
    double r_squared;  // 1.0 when every y is equal; not clamped
};

// Least-squares line y = intercept + slope x with exactly rounded sums.
// Empty input: ZeroDivision; all x equal: "the x values must not all be equal".
PyResultOf<LineFit> linear_regression(std::span<const double> xs, std::span<const double> ys);
// The runtime form: sequences of numbers in, the tuple (intercept, slope,
// r_squared) out.
PyResult linear_regression(const PyValue& xs, const PyValue& ys);

}  // namespace geo

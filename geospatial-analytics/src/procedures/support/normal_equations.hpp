// Least squares by the normal equations for a design held by columns.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <vector>

namespace geo {

// The coefficients b minimising |X b - z|: X^T X b = X^T z with every entry
// of X^T X (both triangles) and of X^T z an exactly rounded sum over the
// rows, solved by solve_least_squares (whose singular ValueError passes
// through). Column j holds X[k][j] for k below z.size(); a shorter column is
// the runtime's Index error.
PyResultOf<std::vector<double>> fit_normal_equations(const std::vector<std::vector<double>>& columns,
                                                     const std::vector<double>& z);

}  // namespace geo

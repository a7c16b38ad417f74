// Linear systems by Gaussian elimination with partial pivoting.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <vector>

namespace geo {

// A x = b by Gaussian elimination with partial pivoting (the lowest row wins
// a tie) and back substitution with exactly rounded row sums. A pivot of at
// most 1e-13 times the largest |A[i][j]| is refused with "the equations are
// singular (the data do not determine the parameters)". A short row or b
// fails with the runtime's Index error.
PyResultOf<std::vector<double>> solve_least_squares(const std::vector<std::vector<double>>& A,
                                                    const std::vector<double>& b);
// The runtime form: A a list of row lists of numbers, b a list of numbers; the
// result a new list of Floats.
PyResult solve_least_squares(const PyValue& A, const PyValue& b);

}  // namespace geo

/*
 * Solves a square linear system on a working copy that carries the right-hand side as an extra
 * column. Elimination brings the largest remaining entry of each column to the diagonal and clears
 * the entries below it; back substitution then finds the unknowns from last to first. The runtime
 * form converts its arguments, calls the double form and wraps the result. Work steps are charged
 * per column and per unknown.
 */
#include "geospatial-analytics/src/procedures/support/least_squares.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cmath>

namespace geo {

PyResultOf<std::vector<double>> solve_least_squares(const std::vector<std::vector<double>>& A,
                                                    const std::vector<double>& b) {
    const std::size_t n = A.size();
    // The augmented matrix: each row of A followed by its right-hand side.
    std::vector<std::vector<double>> M;
    M.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Only a b shorter than A is an error; entries of b past the last row are not read.
        if (i >= b.size()) return qv::index_error();
        std::vector<double> row = A[i];
        row.push_back(b[i]);
        M.push_back(std::move(row));
    }
    // The singularity threshold is relative to the largest input coefficient,
    // so a uniformly scaled system gets the same decision.
    double scale = 0.0;
    bool any = false;
    for (const auto& row : A) {
        for (double v : row) {
            double m = std::fabs(v);
            if (!any || scale < m) scale = m;
            any = true;
        }
    }
    // A matrix of zeros is still refused: its best pivot is 0, which is not above 1e-13.
    if (!any || scale == 0.0) scale = 1.0;

    auto at = [&](std::size_t r, std::size_t c) -> PyResultOf<double> {
        if (c >= M[r].size()) return qv::index_error();
        return M[r][c];
    };
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t piv = col;
        QV_TRY(double best_value, at(col, col));
        double best = std::fabs(best_value);
        for (std::size_t r = col + 1; r < n; ++r) {
            QV_TRY(double v, at(r, col));
            // The strict comparison keeps the earlier row on a tie. Changing it would pick other
            // pivots and so change the rounding of results.
            if (best < std::fabs(v)) {
                best = std::fabs(v);
                piv = r;
            }
        }
        QV_CHECK(charge_steps(2 * (n - col) + 2 * (n - col) * (n + 1 - col)));
        // Passing this test also makes the pivot nonzero, which the divisions by M[col][col] and
        // later M[i][i] need. A NaN pivot fails it.
        QV_CHECK(require(1e-13 * scale < best, "the equations are singular (the data do not determine the parameters)"));
        std::swap(M[col], M[piv]);
        for (std::size_t r = col + 1; r < n; ++r) {
            QV_TRY(double below, at(r, col));
            const double factor = below / M[col][col];
            if (factor == 0) continue;
            if (M[col].size() <= n || M[r].size() <= n) return qv::index_error();
            // Column n is the right-hand side, so it is updated along with the coefficients. For
            // rows (4, 3 | 7) and (2, 1 | 3) the factor is 0.5 and the second row becomes (0, -0.5
            // | -0.5).
            for (std::size_t k = col; k <= n; ++k) M[r][k] = M[r][k] - factor * M[col][k];
        }
    }
    std::vector<double> x(n, 0.0);
    std::vector<double> products;
    for (std::size_t i = n; i-- > 0;) {
        // The lookup in at() does not catch a row of A that is one entry short, because its
        // right-hand side then sits in column n - 1.
        if (M[i].size() <= n) return qv::index_error();
        QV_CHECK(charge_steps(2 * (n - i)));
        products.clear();
        for (std::size_t k = i + 1; k < n; ++k) products.push_back(M[i][k] * x[k]);
        const double s = exact_sum(products);
        // Continuing the example, x[1] = -0.5 / -0.5 = 1 and x[0] = (7 - 3 * 1) / 4 = 1.
        x[i] = (M[i][n] - s) / M[i][i];
    }
    return x;
}

PyResult solve_least_squares(const PyValue& A, const PyValue& b) {
    QV_TRY(std::vector<std::vector<double>> matrix, float_rows(A));
    QV_TRY(std::vector<double> rhs, float_items(b));
    QV_TRY(std::vector<double> x, solve_least_squares(matrix, rhs));
    return qv::py_float_list(x);
}

}  // namespace geo

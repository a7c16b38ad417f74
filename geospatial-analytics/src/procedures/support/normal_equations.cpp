/*
 * Reduces a least-squares fit with m coefficients to an m by m linear system and hands it to
 * solve_least_squares. Each entry is summed exactly from a shared buffer of products that is
 * overwritten for every entry.
 */
#include "geospatial-analytics/src/procedures/support/normal_equations.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/least_squares.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

namespace geo {

PyResultOf<std::vector<double>> fit_normal_equations(const std::vector<std::vector<double>>& columns,
                                                     const std::vector<double>& z) {
    const std::size_t m = columns.size();
    const std::size_t n = z.size();
    // The product loops index the columns without a bounds check, so every length is tested before
    // them.
    for (const auto& column : columns) {
        if (column.size() < n) return qv::index_error();
    }
    // Two steps per product over m * m + m sums: 2 columns and 10 rows cost 120.
    QV_CHECK(charge_steps(2 * (m * m + m) * n));
    std::vector<std::vector<double>> A(m, std::vector<double>(m));
    std::vector<double> b(m), products(n);
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < m; ++j) {
            for (std::size_t k = 0; k < n; ++k) products[k] = columns[i][k] * columns[j][k];
            A[i][j] = exact_sum(products);
        }
    }
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t k = 0; k < n; ++k) products[k] = columns[i][k] * z[k];
        b[i] = exact_sum(products);
    }
    return solve_least_squares(A, b);
}

}  // namespace geo

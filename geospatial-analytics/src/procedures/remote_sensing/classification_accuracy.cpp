/*
 * Scores a confusion matrix of map classes (rows) against reference classes (columns). The cells
 * are validated and flattened, then row, column and grand totals are formed and checked before any
 * division. Overall agreement is the diagonal share, and kappa corrects it for the agreement
 * expected from the totals alone.
 */
#include "geospatial-analytics/src/procedures/remote_sensing/classification_accuracy.hpp"

#include <cmath>
#include <vector>

#include "geospatial-analytics/src/procedures/support/sequences.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

namespace geo {

using qv::PyTag;

namespace {

PyValue rounded_list(const std::vector<double>& xs) {
    std::vector<double> out;
    out.reserve(xs.size());
    for (double x : xs) out.push_back(round_significant_12(x));
    return qv::py_float_list(out);
}

}  // namespace

PyResult proc_geo_classification_accuracy(const PyValue& matrix) {
    QV_TRY(std::vector<PyValue> row_values, sequence_items(matrix));
    const std::size_t k = row_values.size();
    std::vector<std::vector<PyValue>> cells;
    // Rows are unpacked only when there are at least two; each must then have k items, so the
    // indexing below stays in bounds.
    bool square = 2 <= k;
    if (square) {
        QV_TRY(cells, row_items(row_values));
        for (const auto& row : cells) square = square && row.size() == k;
    }
    QV_CHECK(require(square, "the confusion matrix must be square with at least 2 classes"));

    std::vector<double> n(k * k);
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = 0; j < k; ++j) {
            const PyValue& v = cells[i][j];
            // 0 <= x, then finite and whole; NaN fails the first test.
            bool whole = false;
            if (v.is_integer()) {
                // A BigInt that cannot be read counts as 0 and so fails the strict comparison.
                whole = v.is(PyTag::BigInt) ? 0 < qv::value_to_bigint(v).value_or(0) : 0 <= v.as_small_int();
            } else if (v.is(PyTag::Float)) {
                const double x = v.as_float();
                whole = 0 <= x && std::isfinite(x) && x == std::trunc(x);
            }
            QV_CHECK(require(whole, "the matrix entries must be whole counts"));
            QV_TRY(n[i * k + j], qv::to_float(v));
        }
    }
    QV_CHECK(charge_steps(6 * k * k + 10 * k + 10));

    std::vector<double> row_total(k), col_total(k), diagonal(k), column(k);
    for (std::size_t i = 0; i < k; ++i) {
        // Cells are stored row by row, so a row is summed in place; a column is not contiguous and
        // is copied to a scratch vector further down.
        row_total[i] = exact_sum({n.data() + i * k, k});
        diagonal[i] = n[i * k + i];
    }
    const double N = exact_sum(row_total);
    // Chance agreement divides by N squared: totals past the double range,
    // or whose square is, cannot be computed (they are no empty matrix).
    QV_CHECK(require(!(std::isnan(N) || std::isinf(N * N)), "the matrix counts are too large to compute"));
    QV_CHECK(require(0 < N, "the matrix must contain samples"));
    for (std::size_t j = 0; j < k; ++j) {
        for (std::size_t i = 0; i < k; ++i) column[i] = n[i * k + j];
        col_total[j] = exact_sum(column);
    }
    // These totals are the divisors of the per-class accuracies, so one empty row or column
    // rejects the whole matrix.
    bool sampled = true;
    for (double t : col_total) sampled = sampled && 0 < t;
    for (double t : row_total) sampled = sampled && 0 < t;
    QV_CHECK(require(sampled, "every class needs reference and map samples"));

    std::vector<double> chance(k);
    // No product overflows, since neither total exceeds N and N * N is known to be finite.
    for (std::size_t i = 0; i < k; ++i) chance[i] = row_total[i] * col_total[i];
    // For rows (40, 10) and (5, 45) the row totals are 50, 50 and the column totals 45, 55. So po
    // = 85 / 100, pe = (2250 + 2750) / 10000 = 0.5 and kappa = 0.35 / 0.5 = 0.7.
    const double po = exact_sum(diagonal) / N;
    const double pe = exact_sum(chance) / (N * N);
    // With all totals positive pe reaches 1 only through rounding, as when diagonal counts of 1e17
    // and 1 add up to 1e17; the kappa division would then be by zero.
    QV_CHECK(require(pe < 1, "kappa is undefined when chance agreement is 1"));

    std::vector<double> producers(k), users(k);
    // Producer's accuracy divides by the reference total and user's by the map total: the first
    // class above scores 40 / 45 and 40 / 50.
    for (std::size_t j = 0; j < k; ++j) producers[j] = diagonal[j] / col_total[j];
    for (std::size_t i = 0; i < k; ++i) users[i] = diagonal[i] / row_total[i];
    return qv::py_dict({{qv::py_str("overall"), qv::py_float(round_significant_12(po))},
                        {qv::py_str("kappa"), qv::py_float(round_significant_12((po - pe) / (1 - pe)))},
                        {qv::py_str("producers"), rounded_list(producers)},
                        {qv::py_str("users"), rounded_list(users)}});
}

}  // namespace geo

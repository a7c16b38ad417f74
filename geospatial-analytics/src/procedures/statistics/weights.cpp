/*
 * Turns samples, observations and weights into checked vectors of doubles, then derives the weight
 * sums and the distinct-point test from such vectors. Input comes either as runtime values or as
 * the request's doubles; each form has its own overload, and for weights and observations both end
 * in one shared helper that does the last checks. A failed check returns at once through QV_TRY or
 * QV_CHECK, so the order of the statements decides which message a caller sees. Step charges come
 * before the loops and buffers they pay for.
 */
#include "geospatial-analytics/src/procedures/statistics/weights.hpp"

#include "qv-engine/src/py/power.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/line_fit.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>

namespace geo {

using qv::PyTag;

// The tag decides before anything is iterated, so a value that is neither a list nor a tuple gets
// the TypeError.
PyResultOf<std::vector<PyValue>> list_items(const PyValue& v) {
    if (v.is(PyTag::List) || v.is(PyTag::Tuple)) return qv::value_iter_to_vec(v);
    return qv::type_error("object has no len()");
}

PyResultOf<std::vector<double>> list_floats(const PyValue& v) {
    if (!v.is(PyTag::List) && !v.is(PyTag::Tuple)) return qv::type_error("object has no len()");
    return float_items(v);
}

PyResultOf<SampleSet> read_samples(const PyValue& x, const PyValue& y, const PyValue& z, std::size_t minimum,
                                   std::string_view message) {
    SampleSet s;
    QV_TRY(s.x, list_floats(x));
    QV_TRY(s.y, list_floats(y));
    QV_TRY(s.z, list_floats(z));
    const std::size_t n = s.x.size();
    // All three lists are converted by now, so a bad item is reported ahead of a wrong length. One
    // message serves both unequal lengths and too few samples.
    QV_CHECK(require(s.y.size() == n && s.z.size() == n && minimum <= n, message));
    return s;
}

PyResultOf<SampleSet> read_samples(FloatList x, FloatList y, FloatList z, std::size_t minimum,
                                   std::string_view message) {
    const std::size_t n = x.size();
    QV_CHECK(require(y.size() == n && z.size() == n && minimum <= n, message));
    // The three ranges are copied, so the result owns its doubles.
    return SampleSet{{x.begin(), x.end()}, {y.begin(), y.end()}, {z.begin(), z.end()}};
}

namespace {

// The items of a list or tuple, read where the value holds them.
const std::vector<PyValue>* items_in_place(const PyValue& v) {
    // The pointer borrows from v and is good only while that value lives and its item list is not
    // changed.
    if (v.is(PyTag::List)) return &v.as_list().items;
    if (v.is(PyTag::Tuple)) return &v.as_tuple().items;
    return nullptr;
}

// The row sums of checked weights: islands refused unless allowed, then each
// row divided by its exact sum when transform is "row".
PyResultOf<WeightsMatrix> weights_rows_summed(WeightsMatrix V, std::string_view transform, bool allow_islands) {
    const std::size_t n = V.n;
    std::vector<double> sums(n);
    // A sum is fixed before its row is divided, so each entry in the row has the same divisor.
    for (std::size_t i = 0; i < n; ++i) sums[i] = exact_sum({V.row(i), n});
    if (!allow_islands) {
        for (std::size_t i = 0; i < n; ++i) {
            // Both callers have already refused negative weights, so a sum of 0 means a row of
            // zeros.
            QV_CHECK(require(0 < sums[i], "every observation needs at least one neighbour (no islands)"));
        }
    }
    if (transform == "row") {
        for (std::size_t i = 0; i < n; ++i) {
            // Reached only when islands are allowed: a row of zeros passes the check above but
            // cannot be scaled, so "row" still ends in an error.
            if (sums[i] == 0) return qv::zero_division_error();
            // A row 0, 1, 3 has the sum 4 and becomes 0, 0.25, 0.75.
            for (std::size_t j = 0; j < n; ++j) V.w[i * n + j] = V.w[i * n + j] / sums[i];
        }
    }
    return V;
}

}  // namespace

PyResultOf<WeightsMatrix> check_weights_matrix(const PyValue& W, std::size_t n, std::string_view transform,
                                               bool binary, bool symmetric, bool allow_islands) {
    const std::string shape = "the weights matrix must be " + std::to_string(n) + " x " + std::to_string(n) +
                              " (one row and column per observation)";
    // The rows are read in place: the check only reads them, and a matrix of
    // 400 x 400 weights is not copied to be looked at.
    const std::vector<PyValue>* row_values = items_in_place(W);
    if (!row_values) return qv::type_error("object has no len()");
    QV_CHECK(require(row_values->size() == n, shape));
    // Every row's length is settled in this pass, before any weight is looked at, because the
    // symmetry test for row i reads element i of rows not yet visited.
    std::vector<const std::vector<PyValue>*> rows;
    rows.reserve(n);
    for (const PyValue& r : *row_values) {
        const std::vector<PyValue>* items = items_in_place(r);
        if (!items) return qv::type_error("object has no len()");
        QV_CHECK(require(items->size() == n, shape));
        rows.push_back(items);
    }
    // Charged before the n * n buffer is allocated; n = 400 costs 640,000 steps.
    QV_CHECK(charge_steps(4 * n * n));
    const PyValue zero = qv::py_int(0);
    const PyValue one = qv::py_int(1);
    WeightsMatrix V;
    V.n = n;
    V.w.resize(n * n);  // every element is written below
    for (std::size_t i = 0; i < n; ++i) {
        const std::vector<PyValue>& row = *rows[i];
        // The diagonal of a row is tested before its entries.
        QV_CHECK(require(qv::value_eq(row[i], zero), "the weights matrix must have a zero diagonal"));
        for (std::size_t j = 0; j < n; ++j) {
            const PyValue& wij = row[j];
            double w;
            // With symmetry asked for, the mirrored entry must be a Float too, since it is read
            // with as_float below. A Float facing an Int takes the general branch.
            if (wij.is(PyTag::Float) && (!symmetric || (*rows[j])[i].is(PyTag::Float))) {
                // A Float, as the engine hands weights over: the tests below
                // on the double, as the runtime's comparisons make them.
                w = wij.as_float();
                const bool finite = std::isfinite(w), nonnegative = 0 <= w;
                const bool binary_ok = !binary || w == 0 || w == 1;
                const bool symmetric_ok = !symmetric || w == (*rows[j])[i].as_float();
                // One combined test lets a good weight pass quickly. On failure the tests run
                // again in order, so -1 in a binary matrix is reported as negative, not as
                // non-binary.
                if (!(finite && nonnegative && binary_ok && symmetric_ok)) {
                    QV_CHECK(require(finite, "each weight must be a finite number"));
                    QV_CHECK(require(nonnegative, "weights must be zero or positive"));
                    QV_CHECK(require(binary_ok, "the weights must be binary (0 or 1)"));
                    // The first three tests have passed here, so symmetry is the one that failed.
                    return qv::value_error("the weights matrix must be symmetric");
                }
            } else {
                // This also refuses a Bool and an integer beyond the double range, with the same
                // wording as the Float branch.
                QV_CHECK(check_finite("each weight", wij));
                QV_TRY(w, qv::to_float(wij));
                QV_CHECK(require(0 <= w, "weights must be zero or positive"));
                if (binary) {
                    // Equality is tested on the runtime values, not on w, which may have been
                    // rounded in the conversion.
                    QV_CHECK(require(qv::value_eq(wij, zero) || qv::value_eq(wij, one),
                                     "the weights must be binary (0 or 1)"));
                }
                if (symmetric) {
                    QV_CHECK(require(qv::value_eq(wij, (*rows[j])[i]), "the weights matrix must be symmetric"));
                }
            }
            V.w[i * n + j] = w;
        }
    }
    return weights_rows_summed(std::move(V), transform, allow_islands);
}

PyResultOf<WeightsMatrix> check_weights_matrix(FloatRows W, std::size_t n, std::string_view transform, bool binary,
                                               bool symmetric, bool allow_islands) {
    // The checks above, in the same order, where every weight is a Float.
    const std::string shape = "the weights matrix must be " + std::to_string(n) + " x " + std::to_string(n) +
                              " (one row and column per observation)";
    QV_CHECK(require(W.size() == n, shape));
    // The row lengths must be known before the loops, because W[j][i] reaches into later rows.
    for (const std::vector<double>& row : W) QV_CHECK(require(row.size() == n, shape));
    QV_CHECK(charge_steps(4 * n * n));
    WeightsMatrix V;
    V.n = n;
    V.w.resize(n * n);  // every element is written below
    for (std::size_t i = 0; i < n; ++i) {
        const double* row = W[i].data();
        // A NaN on the diagonal fails here, with the diagonal's message, because it does not equal
        // 0.
        QV_CHECK(require(row[i] == 0, "the weights matrix must have a zero diagonal"));
        bool row_ok = true;
        for (std::size_t j = 0; j < n; ++j) {
            const double w = row[j];
            // The flag gathers the whole row without stopping and records only that something
            // failed. For a row 0, -1, NaN the second pass stops at -1 and reports a negative
            // weight.
            row_ok &= std::isfinite(w) && 0 <= w && (!binary || w == 0 || w == 1) && (!symmetric || w == W[j][i]);
        }
        if (!row_ok) {
            // The first weight that fails, and its first failed test.
            for (std::size_t j = 0; j < n; ++j) {
                const double w = row[j];
                // These four tests repeat the conditions behind row_ok, so one of them returns and
                // a bad row never reaches the copy.
                QV_CHECK(require(std::isfinite(w), "each weight must be a finite number"));
                QV_CHECK(require(0 <= w, "weights must be zero or positive"));
                QV_CHECK(require(!binary || w == 0 || w == 1, "the weights must be binary (0 or 1)"));
                QV_CHECK(require(!symmetric || w == W[j][i], "the weights matrix must be symmetric"));
            }
        }
        std::copy(row, row + n, V.w.begin() + static_cast<std::ptrdiff_t>(i * n));
    }
    return weights_rows_summed(std::move(V), transform, allow_islands);
}

namespace {

// Finite observations, at least the minimum: refused when they are all equal.
PyResultOf<std::vector<double>> observations_not_all_equal(std::vector<double> ys) {
    QV_CHECK(charge_steps(3 * ys.size() + 2));
    // An empty vector, possible when the minimum is 0, makes this 0.0 / 0.0; the empty sum of
    // squares is then 0 and the input is refused below.
    const double mean = exact_sum(ys) / static_cast<double>(ys.size());
    std::vector<double> squares;
    squares.reserve(ys.size());
    for (double y : ys) {
        QV_TRY(double s, float_power(y - mean, 2));
        squares.push_back(s);
    }
    // Both tests are needed. A rounded mean can leave equal values with tiny nonzero deviations,
    // which all_equal catches, while deviations such as 1e-200 square to 0 and fail the first
    // test.
    QV_CHECK(require(0 < exact_sum(squares) && !all_equal(ys), "the values must not all be equal"));
    return ys;
}

std::string too_few_observations(std::size_t minimum) {
    return "give at least " + std::to_string(minimum) + " observations";
}

}  // namespace

PyResultOf<std::vector<double>> check_observations(const PyValue& values, std::size_t minimum) {
    QV_TRY(std::vector<PyValue> items, list_items(values));
    // The count is tested before any item, so a short list with a bad value is reported as short.
    QV_CHECK(require(minimum <= items.size(), too_few_observations(minimum)));
    std::vector<double> ys;
    ys.reserve(items.size());
    for (const PyValue& v : items) {
        QV_CHECK(check_finite("each value", v));
        QV_TRY(double y, qv::to_float(v));
        ys.push_back(y);
    }
    return observations_not_all_equal(std::move(ys));
}

PyResultOf<std::vector<double>> check_observations(FloatList values, std::size_t minimum) {
    QV_CHECK(require(minimum <= values.size(), too_few_observations(minimum)));
    for (double y : values) QV_CHECK(require(std::isfinite(y), "each value must be a finite number"));
    return observations_not_all_equal({values.begin(), values.end()});
}

PyResultOf<CliffOrdSums> weights_s0_s1_s2(const WeightsMatrix& W) {
    const std::size_t n = W.n;
    QV_CHECK(charge_steps(3 * n * n + 4 * n));
    std::vector<double> row_sums(n), col_sums(n), column(n);
    for (std::size_t i = 0; i < n; ++i) row_sums[i] = exact_sum({W.row(i), n});
    for (std::size_t i = 0; i < n; ++i) {
        // A column is not contiguous in row-major storage, so it is gathered into a buffer that
        // exact_sum can take as a span.
        for (std::size_t k = 0; k < n; ++k) column[k] = W.at(k, i);
        col_sums[i] = exact_sum(column);
    }
    std::vector<double> pair_squares;
    pair_squares.reserve(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // The loop meets each pair twice, as (i, j) and as (j, i), which the factor 0.5 in S1
            // makes up for.
            QV_TRY(double s, float_power(W.at(i, j) + W.at(j, i), 2));
            pair_squares.push_back(s);
        }
    }
    std::vector<double> margins(n);
    for (std::size_t i = 0; i < n; ++i) {
        QV_TRY(margins[i], float_power(row_sums[i] + col_sums[i], 2));
    }
    // For two points with both off-diagonal weights 1, S0 = 2, S1 = 0.5 * (4 + 4) = 4 and S2 = 4 +
    // 4 = 8.
    return CliffOrdSums{exact_sum(row_sums), 0.5 * exact_sum(pair_squares), exact_sum(margins)};
}

// y must be at least as long as x, whose length drives the loop. No points or a single one count
// as distinct.
bool points_distinct(const std::vector<double>& x, const std::vector<double>& y) {
    // Sorted, equal points sit side by side: n log n, not every pair. A NaN
    // coordinate equals nothing, and + 0.0 makes -0.0 and 0.0 one key.
    std::vector<std::pair<double, double>> keys;
    keys.reserve(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Leaving NaN out also keeps the sort valid, as its comparison needs a consistent order.
        if (std::isnan(x[i]) || std::isnan(y[i])) continue;
        keys.emplace_back(x[i] + 0.0, y[i] + 0.0);
    }
    std::sort(keys.begin(), keys.end());
    // (1, 2), (3, 0), (1, 2) sort to (1, 2), (1, 2), (3, 0); the neighbours match and the result
    // is false.
    return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

}  // namespace geo

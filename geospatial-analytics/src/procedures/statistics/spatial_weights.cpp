/*
 * Turns planar points into n by n matrices of 0 and 1, where a 1 in row i, column j makes j a
 * neighbour of i. Both procedures check their input, charge the quadratic work before allocating,
 * fill a flat row-major buffer and pass it to a shared helper that cuts it into rows. The
 * nearest-neighbour matrix has equal row counts but may be asymmetric; the distance band is
 * symmetric but its row counts vary.
 */
#include "geospatial-analytics/src/procedures/statistics/spatial_weights.hpp"

#include "geospatial-analytics/src/procedures/statistics/weights.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace geo {

namespace {

// Row i is the n doubles starting at w[i * n], so w must hold n * n values.
PyValue matrix_value(const std::vector<double>& w, std::size_t n) {
    std::vector<PyValue> rows;
    rows.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        rows.push_back(qv::float_list_value_new(w.data() + i * n, n));
    }
    return qv::py_list(std::move(rows));
}

}  // namespace

PyResult proc_geo_knn_weights(const PyValue& x, const PyValue& y, const PyValue& k) {
    QV_TRY(std::vector<double> xs, list_floats(x));
    QV_TRY(std::vector<double> ys, list_floats(y));
    const std::size_t n = xs.size();
    QV_CHECK(require(ys.size() == n, "give one y per x"));
    const bool whole = k.is(qv::PyTag::Int) || k.is(qv::PyTag::BigInt) || k.is(qv::PyTag::Bool);
    const char* k_message = "k must be a whole number from 1 to n - 1";
    QV_CHECK(require(whole, k_message));
    // A big integer lies beyond every n.
    QV_CHECK(require(!k.is(qv::PyTag::BigInt), k_message));
    const std::int64_t kk = k.is(qv::PyTag::Bool) ? (k.as_bool() ? 1 : 0) : k.as_int();
    // Checked while still signed: a negative k cast to std::size_t would become huge. With fewer
    // than two points no k can pass.
    QV_CHECK(require(1 <= kk && kk < static_cast<std::int64_t>(n), k_message));
    QV_CHECK(require(points_distinct(xs, ys), "the points must be distinct"));
    const std::size_t count = static_cast<std::size_t>(kk);
    QV_CHECK(charge_steps(n * n * 8));

    std::vector<double> W(n * n, 0.0);
    std::vector<std::pair<double, std::size_t>> near;
    near.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        near.clear();
        for (std::size_t j = 0; j < n; ++j) {
            if (j != i) near.emplace_back(hypot2(xs[i] - xs[j], ys[i] - ys[j]), j);
        }
        // By distance, equal distances by index.
        std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) {
            return a.first < b.first || (a.first == b.first && a.second < b.second);
        });
        // With k = n - 1 no point is left out, and near[count] would lie past the end. Otherwise
        // distances 1, 2, 2 are refused for k = 2 but accepted for k = 1.
        if (count < n - 1) {
            QV_CHECK(require(near[count - 1].first < near[count].first,
                             "the k-th nearest neighbour is tied: the weights are not unique"));
        }
        for (std::size_t m = 0; m < count; ++m) W[i * n + near[m].second] = 1.0;
    }
    // Being nearest need not be mutual: for points at 0, 1 and 3 on a line with k = 1, the point
    // at 3 marks the one at 1, which marks the one at 0, so the result is false.
    bool symmetric = true;
    for (std::size_t i = 0; i < n && symmetric; ++i) {
        for (std::size_t j = 0; j < n; ++j) symmetric = symmetric && W[i * n + j] == W[j * n + i];
    }
    return qv::py_dict({{qv::py_str("W"), matrix_value(W, n)},
                        {qv::py_str("s0"), qv::py_float(static_cast<double>(n * count))},
                        {qv::py_str("symmetric"), qv::py_bool(symmetric)}});
}

PyResult proc_geo_distance_band_weights(const PyValue& x, const PyValue& y, const PyValue& threshold) {
    QV_TRY(std::vector<double> xs, list_floats(x));
    QV_TRY(std::vector<double> ys, list_floats(y));
    const std::size_t n = xs.size();
    QV_CHECK(require(ys.size() == n, "give one y per x"));
    QV_CHECK(require(2 <= n, "give at least 2 points"));
    QV_CHECK(check_positive("the threshold", threshold));
    QV_TRY(double band, qv::to_float(threshold));
    QV_CHECK(charge_steps(n * n * 6));

    // Each pair is measured from both ends; the distance does not depend on
    // the order, so W is symmetric. The point itself is excluded by index:
    // two points at one location are neighbours.
    std::vector<double> W(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i != j && hypot2(xs[i] - xs[j], ys[i] - ys[j]) <= band) W[i * n + j] = 1.0;
        }
    }
    std::vector<double> neighbours(n);
    double islands = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // A row of ones and zeros sums to its neighbour count. Points at 0, 1 and 5 on a line with
        // band 1 give 1, 1, 0, hence s0 = 2 and one island.
        neighbours[i] = exact_sum({W.data() + i * n, n});
        if (neighbours[i] == 0) islands += 1;
    }
    return qv::py_dict({{qv::py_str("W"), matrix_value(W, n)},
                        {qv::py_str("neighbours"), qv::py_float_list(neighbours)},
                        {qv::py_str("s0"), qv::py_float(exact_sum(neighbours))},
                        {qv::py_str("islands"), qv::py_float(islands)}});
}

}  // namespace geo

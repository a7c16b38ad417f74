#include "geospatial-analytics/src/procedures/patterns/distance_patterns.hpp"
#include "geospatial-analytics/src/procedures/patterns/nearest_neighbours.hpp"
#include "geospatial-analytics/src/procedures/patterns/point_set.hpp"
#include "geospatial-analytics/src/procedures/support/probability_tails.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace geo {

namespace {

// Work steps of one pair distance: two subtractions and the hypot.
constexpr std::uint64_t kPairSteps = 3;

// The point indices in ascending order of x (NaN x last): a pair whose x
// values differ by more than some bound is then at least that far apart,
// since hypot(dx, dy) >= |dx|, and a sweep along the order can stop there.
std::vector<std::size_t> order_by_x(const PointSet& p) {
    std::vector<std::size_t> order(p.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const double xa = p.x[a], xb = p.x[b];
        if (std::isnan(xb)) return !std::isnan(xa);
        return xa < xb;
    });
    return order;
}

}  // namespace

std::vector<double> nearest_neighbour_distances(const PointSet& p) {
    const std::size_t n = p.size();
    std::vector<double> nearest(n, INFINITY);
    bool all_finite = true;
    for (std::size_t i = 0; i < n; ++i) all_finite = all_finite && std::isfinite(p.x[i]) && std::isfinite(p.y[i]);
    if (!all_finite) {
        // min() of the runtime over the distances in index order: a NaN first
        // stays the minimum, a later NaN never replaces it; the sweep below
        // needs finite differences.
        for (std::size_t i = 0; i < n; ++i) {
            double best = 0.0;
            bool first = true;
            for (std::size_t j = 0; j < n; ++j) {
                if (j == i) continue;
                const double d = hypot2(p.x[i] - p.x[j], p.y[i] - p.y[j]);
                if (first || d < best) best = d;
                first = false;
            }
            nearest[i] = best;
        }
        return nearest;
    }
    // The minimum is one value, whichever pair gives it: look through a grid
    // of cells, or where the box is too large for one, sweep outward along x
    // from each point and stop once |dx| alone exceeds the best distance.
    if (std::vector<double> by_grid = nearest_distances_by_grid(p); !by_grid.empty()) return by_grid;
    const std::vector<std::size_t> order = order_by_x(p);
    for (std::size_t r = 0; r < n; ++r) {
        const std::size_t i = order[r];
        double best = INFINITY;
        for (std::size_t s = r + 1; s < n; ++s) {
            const std::size_t j = order[s];
            if (p.x[j] - p.x[i] > best) break;
            best = std::min(best, hypot2(p.x[i] - p.x[j], p.y[i] - p.y[j]));
        }
        for (std::size_t s = r; s-- > 0;) {
            const std::size_t j = order[s];
            if (p.x[i] - p.x[j] > best) break;
            best = std::min(best, hypot2(p.x[i] - p.x[j], p.y[i] - p.y[j]));
        }
        nearest[i] = best;
    }
    return nearest;
}

PyResult proc_geo_nearest_neighbour_index(FloatList x, FloatList y, PyValue area) {
    QV_TRY(PointSet p, read_paired_points(x, y));
    const std::size_t n = p.size();
    QV_CHECK(require(3 <= n, "give at least 3 points"));
    QV_CHECK(check_positive("the study area", area));
    QV_CHECK(require(points_distinct(p), "the points must be distinct"));
    QV_CHECK(charge_steps(kPairSteps * n * (n - 1) + 12));
    QV_TRY(double A, qv::to_float(area));

    const double count = static_cast<double>(n);
    const double d_obs = exact_sum(nearest_neighbour_distances(p)) / count;
    QV_TRY(double density_root, float_sqrt(count / A));
    QV_TRY(double d_exp, float_divide(0.5, density_root));
    // n * n is an exact integer product before it meets the area.
    const auto n2 = static_cast<std::int64_t>(n) * static_cast<std::int64_t>(n);
    QV_TRY(double se_root, float_sqrt(static_cast<double>(n2) / A));
    QV_TRY(double se, float_divide(0.26136, se_root));
    QV_TRY(double z, float_divide(d_obs - d_exp, se));
    QV_TRY(double R, float_divide(d_obs, d_exp));
    return rounded_float_dict(
        {{"d_obs", d_obs}, {"d_exp", d_exp}, {"R", R}, {"z", z}, {"p_value", normal_two_sided_p(z)}});
}

PyResult proc_geo_ripley_k(PyValue x, PyValue y, PyValue d) {
    QV_TRY(PointSet p, read_paired_points(x, y));
    const std::size_t n = p.size();
    QV_CHECK(require(3 <= n, "give at least 3 points"));
    QV_TRY(std::vector<PyValue> distance_items, qv::value_iter_to_vec(d));
    QV_CHECK(require(1 <= distance_items.size(), "give at least one distance"));
    for (const PyValue& t : distance_items) QV_CHECK(check_positive("each distance", t));
    QV_TRY(std::vector<double> ts, float_items(d));
    const Window w = bounding_window(p);
    const double A = (w.x1 - w.x0) * (w.y1 - w.y0);
    QV_CHECK(require(0 < A, "the points must span a rectangle"));
    QV_CHECK(charge_steps(kPairSteps * n * (n - 1) / 2 + ts.size() * (n * (n - 1) / 2 + 8)));

    // Only pairs closer than the largest distance can count. Each such pair
    // falls in the bucket of the first sorted distance above it, and the
    // count below t is the sum of the buckets up to t's place.
    std::vector<double> sorted_ts = ts;
    std::sort(sorted_ts.begin(), sorted_ts.end());
    const double t_max = sorted_ts.back();
    std::vector<std::int64_t> buckets(sorted_ts.size() + 1, 0);
    const std::vector<std::size_t> order = order_by_x(p);
    for (std::size_t r = 0; r < n; ++r) {
        const std::size_t i = order[r];
        for (std::size_t s = r + 1; s < n; ++s) {
            const std::size_t j = order[s];
            if (p.x[j] - p.x[i] >= t_max) break;  // |dx| >= t_max: never closer than any t
            const double dist = hypot2(p.x[i] - p.x[j], p.y[i] - p.y[j]);
            if (!(dist < t_max)) continue;
            ++buckets[std::upper_bound(sorted_ts.begin(), sorted_ts.end(), dist) - sorted_ts.begin()];
        }
    }
    std::vector<std::int64_t> below(sorted_ts.size());
    std::int64_t running = 0;
    for (std::size_t k = 0; k < sorted_ts.size(); ++k) below[k] = running += buckets[k];

    const auto n2 = static_cast<double>(static_cast<std::int64_t>(n) * static_cast<std::int64_t>(n));
    std::vector<double> K, L;
    for (double t : ts) {
        // The first place of t among equal distances holds every pair below it.
        const auto c = below[std::lower_bound(sorted_ts.begin(), sorted_ts.end(), t) - sorted_ts.begin()];
        const double k = ((A * 2) * static_cast<double>(c)) / n2;
        K.push_back(k);
        L.push_back(std::sqrt(k / PI));
    }
    for (double& k : K) k = round_significant_12(k);
    for (double& l : L) l = round_significant_12(l);
    return qv::py_dict({{qv::py_str("K"), qv::py_float_list(K)},
                        {qv::py_str("L"), qv::py_float_list(L)},
                        {qv::py_str("area"), qv::py_float(round_significant_12(A))}});
}

}  // namespace geo

#include "geospatial-analytics/src/procedures/patterns/point_set.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace geo {

PyResultOf<PointSet> read_point_set(const PyValue& x, const PyValue& y) {
    PointSet points;
    QV_TRY(points.x, float_items(x));
    QV_TRY(points.y, float_items(y));
    return points;
}

PyResultOf<PointSet> read_paired_points(const PyValue& x, const PyValue& y) {
    QV_TRY(PointSet points, read_point_set(x, y));
    QV_CHECK(require(points.size() == points.y.size(), "give one y per x"));
    return points;
}

PointSet read_point_set(FloatList x, FloatList y) {
    return PointSet{{x.begin(), x.end()}, {y.begin(), y.end()}};
}

PyResultOf<PointSet> read_paired_points(FloatList x, FloatList y) {
    QV_CHECK(require(x.size() == y.size(), "give one y per x"));
    return read_point_set(x, y);
}

bool points_distinct(const PointSet& points) {
    // Sorting the comparable points puts equal ones side by side; + 0.0
    // makes -0.0 and 0.0 one key.
    std::vector<std::pair<double, double>> keys;
    keys.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (std::isnan(points.x[i]) || std::isnan(points.y[i])) continue;
        keys.emplace_back(points.x[i] + 0.0, points.y[i] + 0.0);
    }
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

// min() and max() of the runtime: walked in order, the first of equal
// extremes kept, a NaN never replacing nor replaced unless it comes first.
Window bounding_window(const PointSet& points) {
    auto extremes = [](const std::vector<double>& v) {
        double lo = v[0], hi = v[0];
        for (double t : v) {
            if (t < lo) lo = t;
            if (hi < t) hi = t;
        }
        return std::pair{lo, hi};
    };
    auto [x0, x1] = extremes(points.x);
    auto [y0, y1] = extremes(points.y);
    return {x0, x1, y0, y1};
}

}  // namespace geo

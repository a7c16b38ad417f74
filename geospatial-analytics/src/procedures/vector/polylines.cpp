/*
 * Simplifies a polyline and compares two polylines, working on plain coordinate arrays.
 * Simplification repeatedly measures vertices against a chord with the point-to-segment distance
 * and marks the ones to keep; the comparison fills a dynamic-programming table of vertex
 * distances. Both charge their work before doing it, the first run by run and the second once for
 * the whole table.
 */
#include "geospatial-analytics/src/procedures/vector/polylines.hpp"
#include "geospatial-analytics/src/procedures/patterns/point_set.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace geo {

namespace {

// Work steps of one point_segment_distance and of one Frechet cell.
constexpr std::uint64_t kSegmentDistanceSteps = 16;
constexpr std::uint64_t kFrechetCellSteps = 6;

// The runtime's max(a, b) and min(a, b): the first argument kept unless the
// second is strictly beyond it.
double first_max(double a, double b) { return a < b ? b : a; }
double first_min(double a, double b) { return b < a ? b : a; }

}  // namespace

double point_segment_distance(double px, double py, double xa, double ya, double xb, double yb) {
    const double vx = xb - xa;
    const double vy = yb - ya;
    const double L2 = vx * vx + vy * vy;
    // Coinciding ends, or ends so close that the squares underflow to zero, leave no direction to
    // project on and would divide by zero below.
    if (L2 == 0) return hypot2(px - xa, py - ya);
    double t = ((px - xa) * vx + (py - ya) * vy) / L2;
    // Clamping t to 0..1 picks an end when the projection falls outside. For the segment
    // (0,0)-(10,0) and the point (13,4), t = 1.3 becomes 1 and the distance is 5, not the 4 to the
    // infinite line.
    t = first_max(0.0, first_min(1.0, t));
    return hypot2(px - (xa + t * vx), py - (ya + t * vy));
}

PyResult proc_geo_douglas_peucker_simplification(PyValue x, PyValue y, PyValue tolerance) {
    QV_TRY(PointSet p, read_paired_points(x, y));
    const std::size_t n = p.size();
    QV_CHECK(require(3 <= n, "a line needs at least 3 vertices to simplify"));
    QV_CHECK(check_positive("the tolerance", tolerance));
    QV_CHECK(require(points_distinct(p), "the vertices must be distinct"));
    QV_TRY(double tol, qv::to_float(tolerance));

    std::vector<bool> keep(n, false);
    // Both ends are kept whatever the tolerance, and every run on the stack has kept vertices at
    // its ends.
    keep[0] = keep[n - 1] = true;
    std::vector<std::pair<std::size_t, std::size_t>> stack{{0, n - 1}};
    while (!stack.empty()) {
        const auto [s, e] = stack.back();
        stack.pop_back();
        // Charged per run because the number of runs depends on the shape of the line and is not
        // known in advance.
        QV_CHECK(charge_steps(kSegmentDistanceSteps * (e - s) + 4));
        // Starting below zero lets a vertex at distance 0 count as found. The strict comparison
        // keeps the first of equally distant vertices.
        double best_d = -1.0;
        std::size_t best_k = 0;
        bool found = false;
        for (std::size_t k = s + 1; k < e; ++k) {
            const double d = point_segment_distance(p.x[k], p.y[k], p.x[s], p.y[s], p.x[e], p.y[e]);
            if (best_d < d) {
                best_d = d;
                best_k = k;
                found = true;
            }
        }
        // A vertex exactly at the tolerance is dropped.
        if (found && tol < best_d) {
            // With tolerance 1, the line (0,0), (1,0.1), (2,3), (3,0) first keeps vertex 2, at
            // distance 3. In the run 0 to 2, vertex 1 is about 0.78 away and is dropped, so 0, 2
            // and 3 remain.
            keep[best_k] = true;
            // Both runs are shorter than the one they split, so the loop ends. Their order does
            // not affect the result, since it is collected from the flags.
            stack.emplace_back(s, best_k);
            stack.emplace_back(best_k, e);
        }
    }
    std::vector<double> kept;
    for (std::size_t i = 0; i < n; ++i) {
        if (keep[i]) kept.push_back(static_cast<double>(i));
    }
    const auto n_kept = static_cast<std::int64_t>(kept.size());
    return qv::py_dict({{qv::py_str("kept"), qv::py_float_list(kept)}, {qv::py_str("n_kept"), qv::py_int(n_kept)}});
}

PyResult proc_geo_discrete_frechet_distance(PyValue x1, PyValue y1, PyValue x2, PyValue y2) {
    QV_TRY(PointSet P, read_point_set(x1, y1));
    QV_TRY(PointSet Q, read_point_set(x2, y2));
    QV_CHECK(require(P.size() == P.y.size() && Q.size() == Q.y.size(), "give one y per x"));
    QV_CHECK(require(2 <= P.size() && 2 <= Q.size(), "each line needs at least 2 vertices"));
    const std::size_t n = P.size(), m = Q.size();
    QV_CHECK(charge_steps(kFrechetCellSteps * n * m + 4));

    // Row by row; only the previous row is read, so two rows suffice.
    std::vector<double> prev(m, 0.0), row(m, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < m; ++j) {
            const double d = hypot2(P.x[i] - Q.x[j], P.y[i] - Q.y[j]);
            if (i == 0 && j == 0) {
                row[j] = d;
            } else if (i == 0) {
                // In the first row the walk can only have advanced along Q, so the left cell is
                // the sole predecessor.
                row[j] = first_max(row[j - 1], d);
            } else if (j == 0) {
                row[j] = first_max(prev[0], d);
            } else {
                // The predecessors are a step along P, along both lines, or along Q. For P =
                // (0,0), (1,0) and Q = (0,1), (1,1) the first row is 1, 1.414; the last cell takes
                // the diagonal 1 and stays 1.
                row[j] = first_max(first_min(first_min(prev[j], prev[j - 1]), row[j - 1]), d);
            }
        }
        // The old row is reused without clearing, as each cell is written before the next one
        // reads it.
        std::swap(prev, row);
    }
    // After the final swap the last completed row is in prev, not in row.
    return qv::py_dict({{qv::py_str("distance"), qv::py_float(prev[m - 1])}});
}

}  // namespace geo

/*
 * Measures a single polygon and forms its compactness indices as ratios of those measurements. The
 * vertices are read and checked for count, distinctness and simplicity; the area, perimeter, hull
 * area and enclosing-circle radius then feed the divisions at the end. The cost is charged before
 * the quadratic and cubic work starts, and the area is tested before anything is divided.
 */
#include "geospatial-analytics/src/procedures/vector/compactness.hpp"
#include "geospatial-analytics/src/procedures/patterns/point_set.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/vector/polygons.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <cmath>
#include <vector>

namespace geo {

PyResult proc_geo_polygon_compactness(PyValue x, PyValue y) {
    QV_TRY(PointSet p, read_paired_points(x, y));
    const std::size_t n = p.size();
    QV_CHECK(require(3 <= n && n <= 200, "a polygon needs 3 to 200 vertices"));
    QV_CHECK(require(points_distinct(p), "the vertices must be distinct (do not repeat the first vertex)"));
    std::vector<Point2> ring(n);
    for (std::size_t i = 0; i < n; ++i) ring[i] = {p.x[i], p.y[i]};
    // Every pair of edges is compared, and the enclosing circle may take up
    // to n^3 / 6 membership tests.
    QV_CHECK(charge_steps(20 * n * n + n * n * n));
    QV_CHECK(require(polygon_is_simple(ring), "the polygon must be simple (edges must not cross)"));
    // The signed area is negative for a clockwise ring: (0,0), (0,1), (1,1), (1,0) gives -1.
    const double A = std::fabs(polygon_signed_area(ring));
    // This also stops vertices that all lie on one line, which the simplicity test accepts. A zero
    // area would make the Schwartzberg index divide by zero.
    QV_CHECK(require(0 < A, "the polygon has no area"));

    std::vector<double> edges;
    edges.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo adds the closing edge from the last vertex to the first.
        const std::size_t j = (i + 1) % n;
        edges.push_back(hypot2(ring[j].x - ring[i].x, ring[j].y - ring[i].y));
    }
    const double P = exact_sum(edges);
    const double H = std::fabs(polygon_signed_area(convex_hull(ring)));
    QV_TRY(std::optional<Circle> circle, min_enclosing_circle(ring));
    // The circle is present because the ring has at least 3 points; it is empty only for no
    // points.
    const double r = circle->r;

    // For a unit square, A = 1, P = 4 and r^2 = 0.5: Polsby-Popper 0.785, Schwartzberg 1.128, hull
    // ratio 1, Reock 0.637.
    QV_TRY(double polsby_popper, float_divide((4 * PI) * A, P * P));
    QV_TRY(double root, float_sqrt(polsby_popper));
    QV_TRY(double schwartzberg, float_divide(1.0, root));
    QV_TRY(double hull_ratio, float_divide(A, H));
    QV_TRY(double reock, float_divide(A, (PI * r) * r));
    return rounded_float_dict({{"area", A},
                               {"perimeter", P},
                               {"polsby_popper", polsby_popper},
                               {"schwartzberg", schwartzberg},
                               {"convex_hull_ratio", hull_ratio},
                               {"reock", reock}});
}

}  // namespace geo

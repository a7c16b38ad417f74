#include "geospatial-analytics/src/procedures/vector/polygons.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"

#include <algorithm>
#include <cmath>

namespace geo {

namespace {

bool same_point(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }

// p lies within the bounding box of the segment a-b (the caller knows the
// three points are collinear).
bool within_segment_box(const Point2& a, const Point2& b, const Point2& p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// The side of the line a-b on which the ring leaves vertex k, walking in
// `step` (+1 or n-1) past vertices on the line: -1, +1, or 0 when every
// vertex is on it.
int side_leaving(const std::vector<Point2>& v, std::size_t k, std::size_t step, const Point2& a, const Point2& b) {
    const std::size_t n = v.size();
    for (std::size_t m = 1, at = (k + step) % n; m < n; ++m, at = (at + step) % n) {
        const double t = turn_of_three_points(a, b, v[at]);
        if (t != 0) return 0 < t ? 1 : -1;
    }
    return 0;
}

// The ring passes through vertex k, which lies on the edge a-b, from one
// side of that edge's line to the other: it crosses the edge there, as a
// figure-eight pinched at a vertex does. Touching and turning back, or
// running along the edge and leaving on the side it came from, is no crossing.
bool passes_through(const std::vector<Point2>& v, std::size_t k, const Point2& a, const Point2& b) {
    if (turn_of_three_points(a, b, v[k]) != 0 || !within_segment_box(a, b, v[k])) return false;
    return side_leaving(v, k, v.size() - 1, a, b) * side_leaving(v, k, 1, a, b) < 0;
}

// Edges i and j, sharing no vertex, cross: properly, or where one ring
// passage goes through the other edge at a vertex.
bool edges_cross(const std::vector<Point2>& v, std::size_t i, std::size_t j) {
    const std::size_t n = v.size();
    const Point2 &a = v[i], &b = v[(i + 1) % n], &c = v[j], &d = v[(j + 1) % n];
    const double d1 = turn_of_three_points(a, b, c);
    const double d2 = turn_of_three_points(a, b, d);
    const double d3 = turn_of_three_points(c, d, a);
    const double d4 = turn_of_three_points(c, d, b);
    if ((0 < d1) != (0 < d2) && (0 < d3) != (0 < d4) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0) return true;
    return passes_through(v, j, a, b) || passes_through(v, (j + 1) % n, a, b) || passes_through(v, i, c, d) ||
           passes_through(v, (i + 1) % n, c, d);
}

bool point_in_circle(const Circle& c, const Point2& p) {
    return hypot2(p.x - c.cx, p.y - c.cy) <= c.r * (1 + 1e-12);
}

}  // namespace

double turn_of_three_points(const Point2& o, const Point2& a, const Point2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool polygon_is_simple(const std::vector<Point2>& v) {
    const std::size_t n = v.size();
    // A ring on one line folds back over itself; it is left to the area test,
    // which refuses it as having no area.
    bool on_one_line = true;
    for (std::size_t k = 2; k < n && on_one_line; ++k) on_one_line = turn_of_three_points(v[0], v[1], v[k]) == 0;
    if (on_one_line) return true;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // Edges that share a vertex are not compared.
            if ((j + 1) % n == i || j == (i + 1) % n) continue;
            if (edges_cross(v, i, j)) return false;
        }
    }
    return true;
}

double polygon_signed_area(const std::vector<Point2>& p) {
    const std::size_t m = p.size();
    std::vector<double> terms;
    terms.reserve(m);
    for (std::size_t i = 0; i < m; ++i) {
        const std::size_t k = (i + 1) % m;
        terms.push_back(p[i].x * p[k].y - p[k].x * p[i].y);
    }
    return 0.5 * exact_sum(terms);
}

std::vector<Point2> convex_hull(const std::vector<Point2>& points) {
    // Distinct points (the first of equal ones kept), then sorted by x and y.
    std::vector<Point2> pts;
    for (const Point2& p : points) {
        if (std::none_of(pts.begin(), pts.end(), [&](const Point2& q) { return same_point(p, q); })) pts.push_back(p);
    }
    std::stable_sort(pts.begin(), pts.end(),
                     [](const Point2& a, const Point2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() <= 2) return pts;

    auto chain = [](auto first, auto last) {
        std::vector<Point2> c;
        for (auto it = first; it != last; ++it) {
            // turn <= 0: points on a straight stretch of the boundary go too.
            while (c.size() >= 2 && turn_of_three_points(c[c.size() - 2], c.back(), *it) <= 0) c.pop_back();
            c.push_back(*it);
        }
        c.pop_back();  // the last point of each chain starts the other
        return c;
    };
    std::vector<Point2> hull = chain(pts.begin(), pts.end());
    std::vector<Point2> upper = chain(pts.rbegin(), pts.rend());
    hull.insert(hull.end(), upper.begin(), upper.end());
    return hull;
}

Circle circle_from_two_points(const Point2& a, const Point2& b) {
    const double cx = (a.x + b.x) / 2;
    const double cy = (a.y + b.y) / 2;
    return {cx, cy, hypot2(a.x - cx, a.y - cy)};
}

PyResultOf<Circle> circle_from_three_points(const Point2& a, const Point2& b, const Point2& c) {
    const double xa = a.x, ya = a.y, xb = b.x, yb = b.y, xc = c.x, yc = c.y;
    const double d = 2 * ((xa * (yb - yc) + xb * (yc - ya)) + xc * (ya - yb));
    if (d == 0) {
        // Collinear: the widest two-point circle, the first of equal radii.
        Circle best = circle_from_two_points(a, b);
        for (const Circle& other : {circle_from_two_points(a, c), circle_from_two_points(b, c)}) {
            if (best.r < other.r) best = other;
        }
        return best;
    }
    QV_TRY(double xa2, float_square(xa));
    QV_TRY(double ya2, float_square(ya));
    QV_TRY(double xb2, float_square(xb));
    QV_TRY(double yb2, float_square(yb));
    QV_TRY(double xc2, float_square(xc));
    QV_TRY(double yc2, float_square(yc));
    const double sa = xa2 + ya2, sb = xb2 + yb2, sc = xc2 + yc2;
    const double ux = ((sa * (yb - yc) + sb * (yc - ya)) + sc * (ya - yb)) / d;
    const double uy = ((sa * (xc - xb) + sb * (xa - xc)) + sc * (xb - xa)) / d;
    return Circle{ux, uy, hypot2(xa - ux, ya - uy)};
}

PyResultOf<std::optional<Circle>> min_enclosing_circle(const std::vector<Point2>& points) {
    std::optional<Circle> circle;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point2& p = points[i];
        if (circle && point_in_circle(*circle, p)) continue;
        circle = Circle{p.x, p.y, 0.0};
        for (std::size_t j = 0; j < i; ++j) {
            const Point2& q = points[j];
            if (point_in_circle(*circle, q)) continue;
            circle = circle_from_two_points(p, q);
            for (std::size_t k = 0; k < j; ++k) {
                if (point_in_circle(*circle, points[k])) continue;
                QV_TRY(*circle, circle_from_three_points(p, q, points[k]));
            }
        }
    }
    return circle;
}

}  // namespace geo

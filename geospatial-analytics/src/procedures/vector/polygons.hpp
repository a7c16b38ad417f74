// Planar polygons: the turn of three points, the simple-polygon test, the
// signed shoelace area, the monotone-chain convex hull and the minimum
// enclosing circle.
//
// A ring is its vertices in order, either orientation, the closing edge from
// the last vertex back to the first implied. The turn value of o, a, b is
// (a.x - o.x)(b.y - o.y) - (a.y - o.y)(b.x - o.x), twice the signed area of
// the triangle: positive for a counter-clockwise turn.
//
// Convex hull: A. M. Andrew, "Another efficient algorithm for convex hulls in
// two dimensions", Inf. Process. Lett. 9 (1979); collinear boundary points
// are dropped. Minimum enclosing circle: the incremental form of E. Welzl,
// "Smallest enclosing disks (balls and ellipsoids)", LNCS 555 (1991), as
// three nested loops over the points in their given order (no shuffle), a
// point counting as inside within a relative 1e-12 of the radius.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <optional>
#include <vector>

namespace geo {

struct Point2 {
    double x;
    double y;
};

struct Circle {
    double cx;
    double cy;
    double r;
};

// Twice the signed area of the triangle o, a, b.
double turn_of_three_points(const Point2& o, const Point2& a, const Point2& b);

// True when no two edges of the ring cross: neither properly nor where the
// ring passes through another edge at a vertex (a figure-eight pinched at a
// vertex). A ring that touches itself at a vertex, or folds back along an
// edge, without crossing is simple. A triangle, and a ring whose vertices all
// lie on one line, count as simple: their fault is that they enclose no area.
bool polygon_is_simple(const std::vector<Point2>& ring);

// Half the exactly rounded shoelace sum: positive counter-clockwise; 0.0 for
// fewer than three points.
double polygon_signed_area(const std::vector<Point2>& ring);

// The hull vertices counter-clockwise from the least point (least x, then
// least y), each once; equal points counted once. Two distinct points or
// fewer come back sorted; all-collinear points give the two end points.
std::vector<Point2> convex_hull(const std::vector<Point2>& points);

// The smallest circle holding every point; nothing for no points. A square
// that overflows on the way fails with the runtime's Overflow.
PyResultOf<std::optional<Circle>> min_enclosing_circle(const std::vector<Point2>& points);
// The two- and three-point circles of the method: the first on the segment
// a-b as diameter, the second the circumcircle, or for collinear points the
// largest of the three two-point circles. Radii are measured from a.
Circle circle_from_two_points(const Point2& a, const Point2& b);
PyResultOf<Circle> circle_from_three_points(const Point2& a, const Point2& b, const Point2& c);

}  // namespace geo

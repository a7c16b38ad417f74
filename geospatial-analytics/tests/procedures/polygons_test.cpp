#include "geospatial-analytics/src/procedures/vector/polygons.hpp"

#include "geospatial-analytics/tests/procedures/body_results.hpp"

#include <cmath>
#include <vector>

namespace {

using geo::Point2;

std::vector<Point2> ring(std::vector<double> x, std::vector<double> y) {
    std::vector<Point2> out;
    for (std::size_t i = 0; i < x.size(); ++i) out.push_back({x[i], y[i]});
    return out;
}

std::string text_of(const std::vector<Point2>& ps) {
    std::string s;
    for (const Point2& p : ps) s += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
    return s;
}

TEST(Polygons, SimpleRingsAndTheirSignedAreas) {
    struct Case {
        std::vector<double> x, y;
        bool simple;
        double area;
    } cases[] = {
        {{0, 4, 4, 0}, {0, 0, 3, 3}, true, 12.0},
        {{0, 0, 4, 4}, {0, 3, 3, 0}, true, -12.0},  // clockwise
        {{0, 4, 0, 4}, {0, 0, 3, 3}, false, 0.0},   // crossed: the lobes cancel
        {{0, 2, 4, 4, 0}, {0, 0, 0, 3, 3}, true, 12.0},  // a vertex in the middle of a side
        {{0, 1, 2}, {0, 1, 2}, true, 0.0},  // a triangle has no non-adjacent edges
        {{0, 1, 3, 2}, {0, 1, 3, 2}, true, 0.0},  // on one line: no area rather than a crossing
        // A vertex on a non-adjacent edge: the figure-eight of lobes 4 and 5.5
        // passes through the edge there and crosses; a ring that only touches
        // itself at (2, 0), and a spike running back along its side, do not.
        {{0, 4, 4, 1, 2, 3, 0}, {0, 0, 2, 1, 0, -1, -3}, false, -1.5},
        {{0, 4, 4, 2, 0}, {0, 0, 4, 0, 4}, true, 8.0},
        {{0, 4, 4, 4, 0}, {0, 0, 3, 1, 3}, true, 8.0},
        // Two non-adjacent edges overlapping along one line, the ring leaving
        // on the side it came from; and a run along an edge that leaves on the
        // other side, which crosses.
        {{0, 6, 6, 4, 4, 2, 2, 0}, {0, 0, 3, 3, 0, 0, 3, 3}, true, 12.0},
        {{0, 6, 6, 4, 4, 2, 2, 0}, {0, 0, 3, 3, 0, 0, -3, -3}, false, 0.0},
    };
    for (const Case& c : cases) {
        const auto r = ring(c.x, c.y);
        SCOPED_TRACE(text_of(r));
        EXPECT_EQ(geo::polygon_is_simple(r), c.simple);
        EXPECT_EQ(geo::polygon_signed_area(r), c.area);
    }
}

TEST(Polygons, ConvexHullsCounterClockwiseWithoutCollinearPoints) {
    struct Case {
        std::vector<double> x, y;
        const char* hull;
    } cases[] = {
        {{0, 4, 0, 4}, {3, 3, 0, 0}, "(0,0)(4,0)(4,3)(0,3)"},
        {{0, 4, 0, 4, 2}, {3, 3, 0, 0, 0}, "(0,0)(4,0)(4,3)(0,3)"},  // mid-side point dropped
        {{0, 10, 10, 5, 0}, {0, 0, 10, 2, 10}, "(0,0)(10,0)(10,10)(0,10)"},
        {{0, 1, 2}, {0, 1, 2}, "(0,0)(2,2)"},
        {{1, 1, 0}, {1, 1, 0}, "(0,0)(1,1)"},
        {{}, {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text_of(geo::convex_hull(ring(c.x, c.y))), c.hull);
    EXPECT_EQ(geo::turn_of_three_points({0, 0}, {1, 0}, {0, 1}), 1.0);
    EXPECT_EQ(geo::turn_of_three_points({0, 0}, {0, 1}, {1, 0}), -1.0);
}

TEST(Polygons, MinimumEnclosingCircles) {
    struct Case {
        std::vector<double> x, y;
        double cx, cy, r;
    } cases[] = {
        {{0, 4, 4, 0}, {0, 0, 3, 3}, 2.0, 1.5, 2.5},
        {{0, 10, 10, 5, 0}, {0, 0, 10, 2, 10}, 5.0, 5.0, 5 * std::sqrt(2.0)},
        {{0, 4, 0}, {0, 0, 4}, 2.0, 2.0, 2 * std::sqrt(2.0)},
        {{1}, {1}, 1.0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        auto circle = geo::min_enclosing_circle(ring(c.x, c.y));
        ASSERT_TRUE(circle.ok() && circle.value());
        EXPECT_EQ(circle.value()->cx, c.cx);
        EXPECT_EQ(circle.value()->cy, c.cy);
        EXPECT_EQ(circle.value()->r, c.r);
    }
    auto none = geo::min_enclosing_circle({});
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value());
    // Collinear triples take the widest two-point circle.
    auto wide = geo::circle_from_three_points({0, 0}, {1, 0}, {3, 0});
    ASSERT_TRUE(wide.ok());
    EXPECT_EQ(wide.value().cx, 1.5);
    EXPECT_EQ(wide.value().r, 1.5);
    auto inner = geo::circle_from_three_points({0, 0}, {2, 0}, {1, 0});
    ASSERT_TRUE(inner.ok());
    EXPECT_EQ(inner.value().cx, 1.0);
    EXPECT_EQ(inner.value().r, 1.0);
}

}  // namespace

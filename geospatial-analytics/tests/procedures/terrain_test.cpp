// The terrain bodies called directly: the checks in their order, including
// values the engine never hands over (NaN, Bools, ragged rows), the raster
// size bound, the D8 rule's ties, and the outputs' kinds.
#include "geospatial-analytics/src/procedures/terrain/elevation_grid.hpp"
#include "geospatial-analytics/src/procedures/terrain/flow.hpp"
#include "geospatial-analytics/src/procedures/terrain/line_of_sight.hpp"
#include "geospatial-analytics/src/procedures/terrain/surface.hpp"

#include "geospatial-analytics/tests/procedures/body_results.hpp"

#include <cmath>
#include <vector>

namespace {

using namespace body_results;
using qv::PyValue;

// Serves both as a row of mixed cells and as the outer list of rows, so a test can put a Bool or
// an Int among Floats or join rows of unequal length.
PyValue row(std::vector<PyValue> items) { return qv::py_list(std::move(items)); }
// Cells become Floats, and row lengths are not checked, so ragged rasters can be built here too.
PyValue grid(std::vector<std::vector<double>> rows) {
    std::vector<PyValue> out;
    for (const auto& r : rows) out.push_back(qv::py_float_list(r));
    return qv::py_list(std::move(out));
}
PyValue filled(std::size_t rows, std::size_t cols, double z) {
    return grid(std::vector<std::vector<double>>(rows, std::vector<double>(cols, z)));
}

const char* kShape = "the elevation raster must be a rectangular matrix of at least 2 x 2";
const char* kSize = "the raster may have at most 900 cells";
const char* kElevation = "each elevation must be a finite number";
const char* kCell = "the cell size must be a positive number";

// The order is shape, size, elevations, cell size. It is pinned by inputs that break two or more
// rules at once and must report the earliest one.
TEST(ElevationRaster, ChecksInOrder) {
    const auto d8 = [](PyValue dem, PyValue cell) { return outcome(geo::proc_geo_d8_flow_direction(dem, cell)); };
    const PyValue ok2 = filled(2, 2, 1);
    EXPECT_EQ(d8(qv::py_list({}), F(1)), kShape);
    EXPECT_EQ(d8(filled(1, 5, 1), F(1)), kShape);
    EXPECT_EQ(d8(filled(5, 1, 1), F(1)), kShape);
    EXPECT_EQ(d8(row({qv::py_float_list({1, 2}), qv::py_float_list({3})}), F(1)), kShape);
    EXPECT_EQ(d8(row({qv::py_float_list({1, 2}), qv::py_float_list({3, 4, 5})}), F(0)), kShape);  // shape before cell size
    // The bound is inclusive: 30 x 30 is exactly 900 cells and passes, while 30 x 31 makes 930.
    EXPECT_EQ(d8(filled(30, 30, 1), F(1)), "ok");
    EXPECT_EQ(d8(filled(30, 31, 1), F(1)), kSize);
    // 451 x 2 is 902 cells, just over the bound, and the NaN values and zero cell size would each
    // be refused on their own.
    EXPECT_EQ(d8(filled(451, 2, NAN), F(0)), kSize);  // size before values and cell size
    EXPECT_EQ(d8(grid({{1, 2}, {3, NAN}}), F(1)), kElevation);
    EXPECT_EQ(d8(grid({{1, INFINITY}, {3, 4}}), F(-1)), kElevation);
    // A Bool is refused as an elevation, although Python itself treats it as an integer.
    EXPECT_EQ(d8(row({row({F(1), qv::py_bool(true)}), row({F(3), F(4)})}), F(1)), kElevation);
    EXPECT_EQ(d8(row({row({I(1), I(2)}), row({I(3), I(4)})}), F(1)), "ok");  // Ints are elevations too
    // The raster and the outlet (0, 0) are valid, so the cell size is the sole fault and the three
    // bodies must word it alike. Numeric text is not converted.
    for (PyValue bad : {F(0), F(-10), F(NAN), F(INFINITY), qv::py_str("10")}) {
        EXPECT_EQ(d8(ok2, bad), kCell);
        EXPECT_EQ(outcome(geo::proc_geo_d8_flow_accumulation(ok2, bad)), kCell);
        EXPECT_EQ(outcome(geo::proc_geo_watershed_delineation(ok2, bad, I(0), I(0))), kCell);
    }
}

// Codes as a flat row-major list of the direction body's output.
std::vector<double> codes(const qv::PyResult& r) {
    std::vector<double> out;
    // An error result has no direction matrix to read. The failure is recorded here and the empty
    // list then also fails the caller's comparison.
    if (!r.ok()) {
        ADD_FAILURE() << outcome(r);
        return out;
    }
    for (const PyValue& rw : qv::dict_get(r.value(), "direction").value().as_list().items) {
        for (const PyValue& v : rw.as_list().items) {
            // Codes are whole numbers but must come out as Floats.
            EXPECT_TRUE(v.is(qv::PyTag::Float));
            out.push_back(v.as_float());
        }
    }
    return out;
}

TEST(D8Direction, SteepestDescentTiesAndCellSize) {
    const PyValue dem3 = grid({{10, 9, 8}, {9, 7, 5}, {8, 5, 1}});
    // The top left cell drops 1 to the east and south but 3 over a diagonal of 1.414, about 2.12
    // per cell, so it takes the diagonal, code 2. The last cell has no lower neighbour and gets 0.
    const std::vector<double> expected = {2, 2, 4, 2, 2, 4, 1, 1, 0};
    EXPECT_EQ(codes(geo::proc_geo_d8_flow_direction(dem3, F(1))), expected);
    // Doubling the cell size halves every slope alike, so the steepest neighbour stays the same.
    EXPECT_EQ(codes(geo::proc_geo_d8_flow_direction(dem3, F(2))), expected);
    // From 5, east and south both drop 1 and the diagonal only 0.71 per cell; east comes first in
    // the tie order, giving 1. The three 4s get 0 because an equal neighbour is no descent.
    EXPECT_EQ(codes(geo::proc_geo_d8_flow_direction(grid({{5, 4}, {4, 4}}), F(1))), (std::vector<double>{1, 0, 0, 0}));
    // 1.5 down the diagonal (1.06 per cell) beats 1.0 along an edge.
    EXPECT_EQ(codes(geo::proc_geo_d8_flow_direction(grid({{5, 4}, {4, 3.5}}), F(1))), (std::vector<double>{2, 4, 1, 0}));
    // A lower cell beyond the edge does not exist: the edge minimum is a pit.
    EXPECT_EQ(codes(geo::proc_geo_d8_flow_direction(filled(3, 4, 2), F(1))), std::vector<double>(12, 0.0));
}

TEST(D8Receivers, FollowTheCodes) {
    auto g = geo::d8_directions(grid({{10, 9, 8}, {9, 7, 5}, {8, 5, 1}}), F(1));
    ASSERT_TRUE(g.ok());
    // Receivers are row-major indices. Cell 0 has code 2, one row down and one column right, which
    // is 1 * 3 + 1 = 4. The pit at index 8 drains nowhere and holds -1.
    EXPECT_EQ(geo::d8_receivers(g.value()), (std::vector<std::ptrdiff_t>{4, 5, 5, 7, 8, 8, 7, 8, -1}));
    // The runtime table holds the eight steps in tie order.
    const PyValue table = geo::d8_table();
    ASSERT_EQ(table.as_list().items.size(), 8u);
    EXPECT_EQ(table.as_list().items[3].as_tuple().items[2].as_int(), 8);
}

TEST(Watershed, OutletChecksAndCatchments) {
    const PyValue dem4 = grid({{78, 72, 69, 71}, {74, 67, 56, 49}, {69, 53, 44, 37}, {64, 58, 55, 22}});
    const char* outlet = "the outlet must be a cell of the raster (row and column from 0)";
    // The raster is 4 x 4, so index 4 is one past the end. Negative indices do not count from the
    // end as in Python, and a Float is refused even when it is whole.
    for (auto [r, c] : std::vector<std::pair<PyValue, PyValue>>{
             {I(4), I(0)}, {I(0), I(4)}, {I(-1), I(0)}, {F(1), I(1)}, {qv::py_none(), I(0)}}) {
        EXPECT_EQ(outcome(geo::proc_geo_watershed_delineation(dem4, F(10), r, c)), outlet);
    }
    // A bad raster is reported before a bad outlet.
    EXPECT_EQ(outcome(geo::proc_geo_watershed_delineation(filled(1, 3, 1), F(10), I(7), I(7))), kShape);

    // 78 is the highest elevation, so nothing drains into this corner. The outlet still counts
    // itself: 1 cell of 10 x 10 gives an area of 100.
    const auto ridge = geo::proc_geo_watershed_delineation(dem4, F(10), I(0), I(0));
    EXPECT_EQ(num(ridge, "cells"), 1.0);
    EXPECT_EQ(num(ridge, "area"), 100.0);
    // 22 is the lowest cell and the whole raster drains to it, so 16 cells give 1600.
    const auto all = geo::proc_geo_watershed_delineation(dem4, F(10), I(3), I(3));
    EXPECT_EQ(keys(all), "cells area mask");
    EXPECT_EQ(kind(all, "cells"), "float");
    EXPECT_EQ(num(all, "cells"), 16.0);
    EXPECT_EQ(num(all, "area"), 1600.0);
    // The watershed of a cell is its accumulation.
    const auto acc = geo::proc_geo_d8_flow_accumulation(dem4, F(10));
    ASSERT_TRUE(acc.ok());
    const PyValue rows = qv::dict_get(acc.value(), "accumulation").value();
    // Accumulation must therefore include the cell itself, or the ridge corner would hold 0
    // against a watershed of 1.
    for (std::int64_t r = 0; r < 4; ++r) {
        for (std::int64_t c = 0; c < 4; ++c) {
            const double a = rows.as_list().items[r].as_list().items[c].as_float();
            EXPECT_EQ(num(geo::proc_geo_watershed_delineation(dem4, F(10), I(r), I(c)), "cells"), a) << r << " " << c;
        }
    }
}

const char* kWindow = "the elevation window must be 3 x 3 (row 0 to the north)";

TEST(ElevationWindow, ChecksInOrderForEveryWindowBody) {
    const PyValue good = grid({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}});
    const std::vector<std::pair<PyValue, const char*>> windows = {
        {filled(2, 3, 1), kWindow},
        {filled(4, 3, 1), kWindow},
        {grid({{1, 2, 3}, {4, 5}, {7, 8, 9}}), kWindow},
        {grid({{1, 2, 3}, {4, 5, 6, 0}, {7, 8, 9}}), kWindow},
        {grid({{1, 2, 3}, {4, NAN, 6}, {7, 8, 9}}), kElevation},
        {row({qv::py_float_list({1, 2, 3}), qv::py_float_list({4, 5, 6}), row({F(7), F(8), qv::py_bool(false)})}), kElevation},
        {good, "ok"},
    };
    // The calls that take a cell size are given a bad one. A bad window must be reported first,
    // and the good window then falls through to the cell size message. Ruggedness takes no cell
    // size, so its good window succeeds.
    for (const auto& [w, message] : windows) {
        EXPECT_EQ(outcome(geo::proc_geo_slope_aspect_horn(w, F(0))), std::string(message) == "ok" ? kCell : message);
        EXPECT_EQ(outcome(geo::proc_geo_hillshade(w, F(-1), F(0), F(45))), std::string(message) == "ok" ? kCell : message);
        EXPECT_EQ(outcome(geo::proc_geo_terrain_curvature(w, F(NAN))), std::string(message) == "ok" ? kCell : message);
        EXPECT_EQ(outcome(geo::proc_geo_terrain_ruggedness(w)), message);
    }
    EXPECT_EQ(outcome(geo::proc_geo_hillshade(good, F(1), F(NAN), F(45))), "the sun azimuth and altitude must be a finite number");
    // An infinite altitude is also out of range, so this pins the finiteness check ahead of the
    // range check.
    EXPECT_EQ(outcome(geo::proc_geo_hillshade(good, F(1), F(0), F(INFINITY))), "the sun azimuth and altitude must be a finite number");
    for (double altitude : {-0.5, 90.5}) {
        EXPECT_EQ(outcome(geo::proc_geo_hillshade(good, F(1), F(0), F(altitude))),
                  "the sun altitude must lie between 0 and 90 degrees");
    }
    // Both ends of the altitude range are allowed.
    for (double altitude : {0.0, 90.0}) EXPECT_EQ(outcome(geo::proc_geo_hillshade(good, F(1), F(0), F(altitude))), "ok");
}

TEST(SlopeAspect, CentreIgnoredCellSizeScalesAndAspectStaysBelow360) {
    const PyValue w = grid({{37.2, 42, 47.2}, {45.2, 50, 55.2}, {53.2, 58, 63.2}});
    // Only the centre differs, 500 for 50. Horn's gradient is built from the eight neighbours, so
    // the results must match exactly.
    const PyValue raised = grid({{37.2, 42, 47.2}, {45.2, 500, 55.2}, {53.2, 58, 63.2}});
    const auto a = geo::proc_geo_slope_aspect_horn(w, F(10));
    const auto b = geo::proc_geo_slope_aspect_horn(raised, F(10));
    const auto c = geo::proc_geo_slope_aspect_horn(w, F(20));
    EXPECT_EQ(num(a, "slope_deg"), num(b, "slope_deg"));
    EXPECT_EQ(num(a, "aspect_deg"), num(b, "aspect_deg"));
    // For w the gradient is 40/80 = 0.5 across and 64/80 = 0.8 down, a slope of about 94.3
    // percent. A cell of 20 halves both parts, while their ratio, and so the aspect, stays put.
    EXPECT_DOUBLE_EQ(num(c, "slope_percent"), num(a, "slope_percent") / 2);
    EXPECT_EQ(num(c, "aspect_deg"), num(a, "aspect_deg"));
    // Bearings a hair west of north: twelve digits would make them 360.
    for (double eps : {1e-11, 3e-12, 1e-9}) {
        const auto r = geo::proc_geo_slope_aspect_horn(grid({{99, 99, 99}, {100, 100, 100}, {101, 101, 101 + eps}}), F(1));
        EXPECT_GE(num(r, "aspect_deg"), 0.0) << eps;
        EXPECT_LT(num(r, "aspect_deg"), 360.0) << eps;
    }
    const auto flat = geo::proc_geo_slope_aspect_horn(filled(3, 3, 7), F(1));
    // Flat ground faces no direction, so the aspect is None; 0 would mean north.
    EXPECT_EQ(kind(flat, "aspect_deg"), "NoneType");
}

// Elevations near the largest double: no finite slope, light, curvature or
// ruggedness exists, and none is answered.
TEST(ElevationWindow, OverflowingDifferencesAreRefused) {
    const char* too_large = "the elevation differences of the window are too large to compute";
    // The weighted sum of the top row, 1e308 + 2e308 + 1e308, already passes the largest double,
    // about 1.8e308.
    const PyValue steep = grid({{1e308, 1e308, 1e308}, {0, 0, 0}, {-1e308, -1e308, -1e308}});
    EXPECT_EQ(outcome(geo::proc_geo_slope_aspect_horn(steep, F(1))), too_large);
    EXPECT_EQ(outcome(geo::proc_geo_hillshade(steep, F(1), F(315), F(45))), too_large);
    EXPECT_EQ(outcome(geo::proc_geo_terrain_curvature(steep, F(1))), too_large);
    // The differences from the centre, up to 2e200, still fit a double, but their squares, near
    // 4e400, do not.
    EXPECT_EQ(outcome(geo::proc_geo_terrain_ruggedness(grid({{1e200, 0, 0}, {0, -1e200, 0}, {0, 0, 0}}))), too_large);
    // The gradient is 4e300/8 = 5e299, which is finite though its square is not. This passes only
    // while the gradient's length is formed without a plain square, as hypot does.
    EXPECT_EQ(outcome(geo::proc_geo_slope_aspect_horn(grid({{1e300, 1e300, 1e300}, {0, 0, 0}, {0, 0, 0}}), F(1))), "ok");
}

TEST(Hillshade, AzimuthWrapsAndFlatLight) {
    const PyValue w = grid({{2452.25, 2463, 2473.75}, {2450, 2461, 2472}, {2447.75, 2459, 2470.25}});
    const double at315 = num(geo::proc_geo_hillshade(w, F(5), F(315), F(45)), "illumination");
    // -45 and 675 are both 315 after a full turn. The small tolerance leaves room for rounding in
    // the angle arithmetic.
    EXPECT_NEAR(num(geo::proc_geo_hillshade(w, F(5), F(-45), F(45)), "illumination"), at315, 1e-11);
    EXPECT_NEAR(num(geo::proc_geo_hillshade(w, F(5), F(675), F(45)), "illumination"), at315, 1e-11);
    const PyValue flat = filled(3, 3, 4);
    // With the sun overhead, level ground gets full light, the top of the 0 to 255 scale.
    EXPECT_EQ(num(geo::proc_geo_hillshade(flat, F(1), F(0), F(90)), "hillshade"), 255.0);
    // cos 90 degrees is a tiny positive double, not zero.
    const auto low = geo::proc_geo_hillshade(flat, F(1), F(0), F(0));
    EXPECT_GT(num(low, "illumination"), 0.0);
    // The cosine is about 6e-17, and 255 times that is about 1.6e-14, under this bound.
    EXPECT_LT(num(low, "hillshade"), 1e-13);
}

TEST(Curvature, FlatCentresAndTinyCells) {
    const char* flat = "profile and plan curvature are undefined on a flat centre (zero gradient)";
    EXPECT_EQ(outcome(geo::proc_geo_terrain_curvature(filled(3, 3, 2), F(1))), flat);
    // The corners are raised, but opposite edge cells are equal, so the gradient at the centre is
    // still zero and the two directional curvatures have nothing to divide by.
    EXPECT_EQ(outcome(geo::proc_geo_terrain_curvature(grid({{1, 0, 1}, {0, 0, 0}, {1, 0, 1}}), F(1))), flat);
    // A tilted plane has a gradient but no bend, so all three curvatures exist and are zero.
    const auto plane = geo::proc_geo_terrain_curvature(grid({{10, 11, 12}, {11, 12, 13}, {12, 13, 14}}), F(1));
    EXPECT_EQ(num(plane, "curvature"), 0.0);
    EXPECT_EQ(num(plane, "profile"), 0.0);
    EXPECT_EQ(num(plane, "plan"), 0.0);
    // A corner enters F only.
    const auto nw = geo::proc_geo_terrain_curvature(grid({{11, 12, 14}, {9, 10, 13}, {7, 9, 11}}), F(1));
    // Here D = 1, E = 0.5, F = -0.25, G = 2 and H = 1.5. Curvature is -2(D + E) = -3, profile is
    // -2(4 + 1.125 - 0.75)/6.25 = -1.4 and plan is 2(2.25 + 2 + 0.75)/6.25 = 1.6.
    EXPECT_EQ(num(nw, "curvature"), -3.0);
    EXPECT_EQ(num(nw, "profile"), -1.4);
    EXPECT_EQ(num(nw, "plan"), 1.6);
    // L^2 underflows: no coefficient can be formed, an internal error rather than an answer.
    EXPECT_NE(outcome(geo::proc_geo_terrain_curvature(grid({{10, 12, 14}, {9, 10, 13}, {7, 9, 11}}), F(1e-170))), "ok");
}

TEST(LineOfSight, ChecksInOrder) {
    const auto los = [](PyValue d, PyValue z, PyValue oh, PyValue th, const char* curvature) {
        return outcome(geo::proc_geo_line_of_sight_profile(d, z, oh, th, S(curvature)));
    };
    const char* points = "give one elevation per distance (at least 2 points)";
    const char* increase = "distances must start at 0 (the observer) and increase";
    const PyValue d3 = qv::py_float_list({0, 1, 2}), z3 = qv::py_float_list({0, 1, 0});
    EXPECT_EQ(los(qv::py_float_list({0}), qv::py_float_list({1}), F(1), F(1), "none"), points);
    EXPECT_EQ(los(d3, qv::py_float_list({0, 1}), F(1), F(1), "none"), points);
    EXPECT_EQ(los(qv::py_float_list({1, 2}), qv::py_float_list({0, 1}), F(1), F(1), "none"), increase);
    // Distances must rise strictly; a repeated one is refused.
    EXPECT_EQ(los(qv::py_float_list({0, 2, 2}), z3, F(1), F(1), "none"), increase);
    // Comparisons with NaN are false, so it counts as a distance that does not increase and gets
    // no message of its own.
    EXPECT_EQ(los(qv::py_float_list({0, NAN, 2}), z3, F(1), F(1), "none"), increase);
    // The zero observer height and the unknown curvature are wrong too, yet the elevation is
    // reported first. The next calls drop one fault at a time to pin the rest of the order.
    EXPECT_EQ(los(d3, qv::py_float_list({0, NAN, 0}), F(0), F(1), "bent"), "each elevation must be a finite number");
    EXPECT_EQ(los(d3, z3, F(0), F(1), "bent"), "the observer and target heights must be a positive number");
    EXPECT_EQ(los(d3, z3, F(1), F(-1), "bent"), "the observer and target heights must be a positive number");
    EXPECT_EQ(los(d3, z3, F(1), F(1), "Earth_refraction"), "curvature must be none or earth_refraction");
    // Two points are always in sight; a middle point just below the line does not block.
    const auto two = geo::proc_geo_line_of_sight_profile(qv::py_float_list({0, 5}), qv::py_float_list({0, 900}), F(1), F(1), S("none"));
    // One of two points, because the observer's own point is not counted.
    EXPECT_EQ(num(two, "n_visible"), 1.0);
    const auto below = geo::proc_geo_line_of_sight_profile(d3, qv::py_float_list({0, 0.9, 0}), F(1), F(1), S("none"));
    // The sight line runs level at height 1 from eye to target top, and the ground at 0.9 stays
    // under it.
    EXPECT_EQ(num(below, "n_visible"), 2.0);
    EXPECT_EQ(kind(below, "n_visible"), "float");
}

TEST(Ruggedness, RaisingTheCentreOrANeighbour) {
    const auto base = geo::proc_geo_terrain_ruggedness(grid({{10, 12, 14}, {9, 10, 13}, {7, 9, 11}}));
    const auto centre = geo::proc_geo_terrain_ruggedness(grid({{10, 12, 14}, {9, 11, 13}, {7, 9, 11}}));
    const auto neighbour = geo::proc_geo_terrain_ruggedness(grid({{10, 12, 14}, {9, 10, 13}, {7, 10, 11}}));
    // TPI is the centre minus the mean of its eight neighbours: 10 - 85/8 = -0.625, and 0.375 with
    // the centre at 11. Eighths are exact in binary, so plain equality holds.
    EXPECT_EQ(num(centre, "TPI"), num(base, "TPI") + 1);
    // Relief is highest minus lowest, 14 - 7; the raised centre is neither.
    EXPECT_EQ(num(centre, "relief"), 7.0);
    // One neighbour raised by 1 lifts the mean by 1/8, to 10.75, so TPI falls to -0.75.
    EXPECT_EQ(num(neighbour, "TPI"), num(base, "TPI") - 0.125);
    const auto flat = geo::proc_geo_terrain_ruggedness(filled(3, 3, 5));
    EXPECT_EQ(num(flat, "TRI"), 0.0);
    EXPECT_EQ(num(flat, "TPI"), 0.0);
    EXPECT_EQ(num(flat, "relief"), 0.0);
}

}  // namespace

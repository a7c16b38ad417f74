/*
 * Pins the results and refusals of four ellipsoid procedures: radii of curvature, arc along a
 * parallel, arc along a meridian, and area of a graticule cell. Each test calls a procedure
 * directly, checks the result's keys and their order, then compares numbers with reference values.
 * Most comparisons use exact equality against constants of at most twelve significant digits, so a
 * change in rounding fails them just as a change in formula does. Refused input is compared by its
 * full message text, which makes the wording part of the contract.
 */
#include "geospatial-analytics/src/procedures/geodesy/radii.hpp"

#include "geospatial-analytics/tests/procedures/body_results.hpp"

#include <cmath>

namespace {

using namespace body_results;

TEST(RadiiOfCurvature, EquatorMidLatitudeAndPole) {
    struct Case {
        double lat;
        const char* ell;
        double M, N, R;
    } cases[] = {
        {45, "WGS84", 6367381.81562, 6388838.29012, 6378101.0302},
        {0, "GRS80", 6335439.32708, 6378137.0, 6356752.31414},
        {90, "WGS84", 6399593.62576, 6399593.62576, 6399593.62576},  // the three radii meet at the pole
        {-90, "WGS84", 6399593.62576, 6399593.62576, 6399593.62576},
    };
    for (const Case& c : cases) {
        const auto r = geo::proc_geo_radii_of_curvature(F(c.lat), S(c.ell));
        EXPECT_EQ(keys(r), "M N R_gauss");
        EXPECT_EQ(num(r, "M"), c.M) << c.lat;
        EXPECT_EQ(num(r, "N"), c.N) << c.lat;
        EXPECT_EQ(num(r, "R_gauss"), c.R) << c.lat;
    }
    EXPECT_EQ(outcome(geo::proc_geo_radii_of_curvature(F(0), S("Clarke1866"))), "the ellipsoid must be WGS84 or GRS80");
    // Both poles are accepted above, so the range is closed and 90.5 falls just outside it.
    EXPECT_EQ(outcome(geo::proc_geo_radii_of_curvature(F(90.5), S("WGS84"))), "lat must lie between -90 and 90 degrees");
}

// The distance is the radius of the parallel times the longitude difference in radians, after
// wrapping that difference to at most 180 degrees. From 170 to -170 the raw difference of -340
// becomes 20 degrees, and 5852250.22333 * 0.349066 gives about 2042820.7 m.
TEST(ParallelArc, ShorterArcAcrossTheAntimeridianAndHalfTheEquator) {
    struct Case {
        double lat, lon1, lon2;
        const char* ell;
        double distance, radius;
    } cases[] = {
        {60, 0, 1, "WGS84", 55800.0015724, 3197104.58692},
        {-23.5, 170, -170, "GRS80", 2042820.70095, 5852250.22333},
        {0, 0, 180, "WGS84", 20037508.3428, 6378137.0},
        {0, 180, 0, "WGS84", 20037508.3428, 6378137.0},
        {0, 0, 190, "WGS84", 18924313.4349, 6378137.0},  // the other way round: 170 degrees
    };
    for (const Case& c : cases) {
        const auto r = geo::proc_geo_parallel_arc(F(c.lat), F(c.lon1), F(c.lon2), S(c.ell));
        EXPECT_EQ(keys(r), "distance radius");
        EXPECT_EQ(num(r, "distance"), c.distance) << c.lat << " " << c.lon1 << " " << c.lon2;
        EXPECT_EQ(num(r, "radius"), c.radius) << c.lat;
    }
    const auto bad = [](double lat, double l1, double l2) {
        return outcome(geo::proc_geo_parallel_arc(F(lat), F(l1), F(l2), S("WGS84")));
    };
    // 0 and 360 name the same meridian, so the equality test has to follow the wrapping.
    EXPECT_EQ(bad(0, 0, 360), "the two longitudes must differ");
    // The poles are excluded here, unlike for the radii: a parallel shrinks to a point there.
    EXPECT_EQ(bad(90, 0, 1), "lat must lie strictly between -90 and 90 degrees");
    EXPECT_EQ(bad(0, NAN, 1), "lon1 must be a finite number");
    EXPECT_EQ(bad(0, 0, -541), "lon2 must be a longitude in degrees (-540 to 540)");
}

// m1 and m2 are signed distances from the equator, and distance is the length between them. For 40
// to 41 degrees the printed m values differ by 111044.26087, while distance carries one digit
// more, 111044.260878, so it must come from unrounded values.
TEST(MeridianArc, QuarterMeridianAndOneDegree) {
    auto r = geo::proc_geo_meridian_arc(F(0), F(90), S("WGS84"));
    EXPECT_EQ(keys(r), "distance m1 m2");
    EXPECT_EQ(num(r, "distance"), 10001965.7293);
    EXPECT_EQ(num(r, "m1"), 0.0);
    EXPECT_EQ(num(r, "m2"), 10001965.7293);
    r = geo::proc_geo_meridian_arc(F(40), F(41), S("GRS80"));
    EXPECT_EQ(num(r, "distance"), 111044.260878);
    EXPECT_EQ(num(r, "m1"), 4429529.03024);
    EXPECT_EQ(num(r, "m2"), 4540573.29111);
    r = geo::proc_geo_meridian_arc(F(-90), F(90), S("WGS84"));
    // Exact equality holds only if the southern arc is the mirror image of the northern one, to
    // the last digit.
    EXPECT_EQ(num(r, "m1"), -num(r, "m2"));
    // An integer and a floating-point 30 count as the same latitude, so the comparison must be by
    // value and not by type.
    EXPECT_EQ(outcome(geo::proc_geo_meridian_arc(I(30), F(30.0), S("WGS84"))), "the two latitudes must differ");
    EXPECT_EQ(outcome(geo::proc_geo_meridian_arc(F(30), F(-91), S("WGS84"))), "lat2 must lie between -90 and 90 degrees");
}

// The fraction is the cell's area over the whole surface: 12308463894 / 510065621724000 is about
// 2.41311e-05. The two full-globe rows must give exactly 1.0, wherever the 360 degrees start.
TEST(GraticuleCellArea, CellsAndTheWholeEllipsoid) {
    struct Case {
        double lat1, lat2, lon1, lon2;
        const char* ell;
        double area, fraction;
    } cases[] = {
        {0, 1, 0, 1, "WGS84", 12308463894.0, 2.41311379747e-05},
        {50, 51, 4, 5, "GRS80", 7892218858.04, 1.54729480325e-05},
        // The surface of WGS84 is twice the northern hemisphere:
        // printf "0 0\n0 120\n0 -120\n" | Planimeter -p 3 -> 255032810862044 m^2
        {-90, 90, -180, 180, "WGS84", 510065621724000.0, 1.0},
        {-90, 90, 0, 360, "WGS84", 510065621724000.0, 1.0},
    };
    for (const Case& c : cases) {
        const auto r = geo::proc_geo_graticule_cell_area(F(c.lat1), F(c.lat2), F(c.lon1), F(c.lon2), S(c.ell));
        EXPECT_EQ(keys(r), "area fraction_of_ellipsoid");
        EXPECT_EQ(num(r, "area"), c.area) << c.lat1 << " " << c.lat2;
        EXPECT_EQ(num(r, "fraction_of_ellipsoid"), c.fraction) << c.lat1 << " " << c.lat2;
    }
    // Across the antimeridian with lon2 beyond 180: a 20-degree cell.
    const auto wide = geo::proc_geo_graticule_cell_area(F(0), F(1), F(170), F(190), S("WGS84"));
    // Area grows linearly with the width in longitude, so twenty one-degree cells make
    // 246169277880 square metres.
    EXPECT_NEAR(num(wide, "area"), 20 * 12308463894.0, 1e-2);
    const auto bad = [](double a, double b, double c, double d) {
        return outcome(geo::proc_geo_graticule_cell_area(F(a), F(b), F(c), F(d), S("WGS84")));
    };
    EXPECT_EQ(bad(1, 1, 0, 1), "lat2 must be north of lat1");
    EXPECT_EQ(bad(1, 0, 0, 1), "lat2 must be north of lat1");
    // Here direction matters, unlike for the parallel arc: lon2 is never moved by a turn to make
    // the cell valid. A cell across the antimeridian is written as 170 to 190, as above.
    EXPECT_EQ(bad(0, 1, 10, 5), "lon2 must lie east of lon1 by at most 360 degrees");  // not wrapped
    EXPECT_EQ(bad(0, 1, 0, 0), "lon2 must lie east of lon1 by at most 360 degrees");
    // The width is 360.5 degrees, just over the full turn that the table above accepts.
    EXPECT_EQ(bad(0, 1, -180, 180.5), "lon2 must lie east of lon1 by at most 360 degrees");
    EXPECT_EQ(bad(0, 1, NAN, 1), "lon1 must be a finite number");
}

}  // namespace

#include "geospatial-analytics/src/procedures/geodesy/rhumb.hpp"

#include "geospatial-analytics/src/procedures/geodesy/latitudes.hpp"
#include "geospatial-analytics/tests/data_path.hpp"
#include "geospatial-analytics/tests/procedures/body_results.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace body_results;

// Difference of two longitudes or azimuths in degrees, modulo 360.
double angle_diff(double a, double b) { return std::remainder(a - b, 360.0); }

qv::PyResult inverse(double lat1, double lon1, double lat2, double lon2, const char* ell = "WGS84") {
    return geo::proc_geo_rhumb_line_inverse(F(lat1), F(lon1), F(lat2), F(lon2), S(ell));
}

qv::PyResult destination(double lat1, double lon1, double azi, double s, const char* ell = "WGS84") {
    return geo::proc_geo_rhumb_line_destination(F(lat1), F(lon1), F(azi), F(s), S(ell));
}

TEST(RhumbInverse, AgreesWithRhumbSolve) {
    // echo "LAT1 LON1 LAT2 LON2" | RhumbSolve -i -p 9 [-e 6378137 1/298.257222101]
    struct Case {
        double lat1, lon1, lat2, lon2;
        const char* ell;
        double bearing, distance;
    } cases[] = {
        {50, -5, 58, 3, "WGS84", 30.4064403372, 1032440.86879},
        {-30, 20, 60, -50, "GRS80", 360 - 33.33961055773846, 11939019.227298543},
        {0, 0, 0, 1, "WGS84", 90, 111319.490793274},       // along the equator
        {0, 0, 0, -1, "WGS84", 270, 111319.490793274},
        {0, 170, 0, -170, "WGS84", 90, 2226389.815865471},  // across the antimeridian: +20 degrees
        {60, 0, 60, 1, "WGS84", 90, 55800.001572436},       // along a parallel
        {-45, 10, -45, -30, "WGS84", 270, 3153873.403759125},
        {0, 0, 1, 0, "WGS84", 0, 110574.388557799},         // along a meridian
        {1, 0, 0, 0, "WGS84", 180, 110574.388557799},
    };
    for (const Case& c : cases) {
        const auto r = inverse(c.lat1, c.lon1, c.lat2, c.lon2, c.ell);
        SCOPED_TRACE(testing::Message() << c.lat1 << " " << c.lon1 << " " << c.lat2 << " " << c.lon2);
        EXPECT_EQ(keys(r), "distance bearing");
        EXPECT_NEAR(num(r, "distance"), c.distance, 1e-5);
        EXPECT_NEAR(num(r, "bearing"), c.bearing, 1e-9);
    }
}

// A line that runs nearly east-west: the changes of meridian distance and of
// isometric latitude are both about 1e-7 of their end values, and formed as
// differences they keep only three or four digits (109691.157568 m instead of
// 109639.364068 m).
TEST(RhumbInverse, NearlyEastWestLinesKeepTwelveDigits) {
    // echo "10 0 10.000000000001 1" | RhumbSolve -i -p 9
    //   89.99999999994209 109639.364068153
    auto r = inverse(10, 0, 10.000000000001, 1);
    EXPECT_EQ(num(r, "distance"), 109639.364068);
    EXPECT_NEAR(num(r, "bearing"), 89.99999999994209, 1e-10);
    // echo "10 0 9.999999999999 -1" | RhumbSolve -i -p 9 -> -90.00000000005791 109639.364068153
    r = inverse(10, 0, 9.999999999999, -1);
    EXPECT_EQ(num(r, "distance"), 109639.364068);
    EXPECT_NEAR(num(r, "bearing"), 269.99999999994209, 1e-10);
    // Latitudes one unit in the last place apart: no division by a vanished
    // change of isometric latitude. echo "10 0 10.000000000000002 1" | RhumbSolve -i -p 9
    r = inverse(10, 0, std::nextafter(10.0, 11.0), 1);
    EXPECT_EQ(num(r, "distance"), 109639.364068);
    EXPECT_EQ(num(r, "bearing"), 90.0);
}

TEST(RhumbInverse, ExactlyEastWestTakesTheParallel) {
    // echo "10 0 10 1" | RhumbSolve -i -p 9 -> 90.00000000000000 109639.364068153
    auto r = inverse(10, 0, 10, 1);
    EXPECT_EQ(num(r, "distance"), 109639.364068);
    EXPECT_EQ(num(r, "bearing"), 90.0);
    // An Int and a Float of the same latitude are the same parallel.
    r = geo::proc_geo_rhumb_line_inverse(I(10), F(0), F(10.0), F(-1), S("WGS84"));
    EXPECT_EQ(num(r, "distance"), 109639.364068);
    EXPECT_EQ(num(r, "bearing"), 270.0);
    // Latitudes whose difference underflows once in radians: the parallel's
    // length, never a division by zero.
    r = inverse(0, 0, 1e-323, 1);
    EXPECT_EQ(num(r, "distance"), 111319.490793);
    EXPECT_EQ(num(r, "bearing"), 90.0);
    EXPECT_EQ(outcome(inverse(0, 0, 1e-323, 0)), "the two points must be distinct");
}

TEST(RhumbInverse, RefusesInvalidInputsInOrder) {
    const auto bad = [](double a, double b, double c, double d, const char* e = "WGS84") {
        return outcome(inverse(a, b, c, d, e));
    };
    EXPECT_EQ(bad(0, 0, 0, 0, "wgs84"), "the ellipsoid must be WGS84 or GRS80");
    EXPECT_EQ(bad(NAN, 0, 95, 0), "lat1 must be a finite number");
    EXPECT_EQ(bad(90, 0, 0, 0), "lat1 must lie strictly between -90 and 90 degrees");
    EXPECT_EQ(bad(0, 999, INFINITY, 0), "lat2 must be a finite number");
    EXPECT_EQ(bad(0, 0, 90, 0), "lat2 must lie strictly between -90 and 90 degrees");
    EXPECT_EQ(bad(89.5, 540.5, 0, 0), "lon1 must be a longitude in degrees (-540 to 540)");
    EXPECT_EQ(bad(89.5, 0, 0, NAN), "lon2 must be a finite number");
    EXPECT_EQ(bad(0, 0, 89.5, 0), "latitudes must lie within 89 degrees of the equator");
    EXPECT_EQ(bad(-89, 0, 89, 0), "ok");
    EXPECT_EQ(bad(10, 5, 10, 5), "the two points must be distinct");
    EXPECT_EQ(bad(10, -180, 10, 180), "the two points must be distinct");  // wrapped difference 0
    EXPECT_EQ(outcome(geo::proc_geo_rhumb_line_inverse(F(0), S("0"), F(1), F(0), S("WGS84"))),
              "lon1 must be a finite number");
}

TEST(RhumbDestination, AgreesWithRhumbSolve) {
    // echo "LAT1 LON1 AZI S" | RhumbSolve -p 9 [-e 6378137 1/298.257222101]
    struct Case {
        double lat1, lon1, azi, s;
        const char* ell;
        double lat2, lon2;
    } cases[] = {
        {0, 0, 90, 111319.490793274, "WGS84", 0, 1},  // along the equator
        {0, 0, 270, 111319.490793274, "WGS84", 0, -1},
        {0, 0, 450, 111319.490793274, "WGS84", 0, 1},  // only sin, cos, tan of the bearing count
        {0, 0, -90, 111319.490793274, "WGS84", 0, -1},
        {0, 0, 0, 110574.388557799, "WGS84", 1, 0},  // along a meridian
        {-30, 20, -35, 3000000, "GRS80", -7.80112667440677, 3.53968981210572},
        {10, 0, 89.999999999, 1000000, "WGS84", 10.00000000015780, 9.12081174949748},
        {88, 0, 90, 1000000, "WGS84", 88, -103.46132116318614},  // near the pole, along its parallel
    };
    for (const Case& c : cases) {
        const auto r = destination(c.lat1, c.lon1, c.azi, c.s, c.ell);
        SCOPED_TRACE(testing::Message() << c.lat1 << " " << c.lon1 << " " << c.azi << " " << c.s);
        EXPECT_EQ(keys(r), "lat2 lon2");
        // Twelve significant digits of a longitude beyond 100 leave 1e-9 degrees.
        EXPECT_NEAR(num(r, "lat2"), c.lat2, 1e-10);
        EXPECT_NEAR(angle_diff(num(r, "lon2"), c.lon2), 0, 1e-9);
    }
}

// A bearing a hair off east: the change of isometric latitude is taken from
// the ratio of divided differences, not from a difference of two nearly equal
// values multiplied by a tangent of 6e10 (which lands about 33 m off).
TEST(RhumbDestination, NearlyEastWestLandsWhereRhumbSolveDoes) {
    // echo "10 0 90.000000001 109639.364068" | RhumbSolve -p 9
    //   9.99999999998270 0.99999999999858
    const auto r = destination(10, 0, 90.000000001, 109639.364068);
    EXPECT_NEAR(num(r, "lat2"), 9.99999999998270, 1e-11);
    EXPECT_NEAR(num(r, "lon2"), 0.99999999999858, 1e-11);
}

TEST(RhumbDestination, RefusesInvalidInputsInOrder) {
    const auto bad = [](qv::PyValue lat1, qv::PyValue lon1, qv::PyValue azi, qv::PyValue s,
                        const char* e = "WGS84") {
        return outcome(geo::proc_geo_rhumb_line_destination(lat1, lon1, azi, s, S(e)));
    };
    EXPECT_EQ(bad(F(0), F(0), F(0), F(1), "GRS 80"), "the ellipsoid must be WGS84 or GRS80");
    EXPECT_EQ(bad(F(-90), F(0), F(0), F(1)), "lat1 must lie strictly between -90 and 90 degrees");
    // The start-latitude limit comes before the longitude check.
    EXPECT_EQ(bad(F(89.5), F(1000), F(0), F(1)), "the start latitude must lie within 89 degrees of the equator");
    EXPECT_EQ(bad(F(0), F(-541), F(0), F(1)), "lon1 must be a longitude in degrees (-540 to 540)");
    EXPECT_EQ(bad(F(0), F(0), F(INFINITY), F(1)), "bearing must be a finite number");
    EXPECT_EQ(bad(F(0), F(0), qv::py_bool(true), F(1)), "bearing must be a finite number");
    EXPECT_EQ(bad(F(0), F(0), F(0), F(0)), "the distance must be a positive number");
    EXPECT_EQ(bad(F(88), F(0), F(0), F(200000)), "the rhumb line would reach within 1 degree of a pole");
    EXPECT_EQ(bad(F(-88), F(0), F(180), F(200000)), "the rhumb line would reach within 1 degree of a pole");
    EXPECT_EQ(bad(F(88), F(0), F(90), F(1e9)), "ok");  // along the parallel there is no limit
}

TEST(RhumbRoutines, LatitudeFromMeridianDistanceInvertsTheSeries) {
    qv::PyValue ell = qv::py_str("GRS80");
    auto E = geo::ellipsoid_by_name(ell).take();
    for (double lat : {-89.0, -45.0, -1e-9, 0.0, 0.5, 30.0, 60.0, 89.0}) {
        const double phi = lat * geo::DEG;
        EXPECT_NEAR(geo::latitude_from_meridian_distance(E, geo::meridian_distance(E, phi)), phi, 2e-16)
            << lat;
    }
}

// 1,000 seeded random problems (inverse anywhere and nearly along a parallel;
// destination at any bearing and within 1e-3 degrees of east or west) with
// RhumbSolve's answers; see tests/data/make_rhumb_cases.py.
TEST(RhumbAgreement, ThousandRandomProblemsAgreeWithRhumbSolve) {
    const std::string path = geo_test::test_data_path("rhumb_cases.txt");
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind, ell, t[6];
        fields >> kind >> ell >> t[0] >> t[1] >> t[2] >> t[3] >> t[4] >> t[5];
        double v[6];
        for (int i = 0; i < 6; ++i) v[i] = std::stod(t[i]);
        ++rows;
        SCOPED_TRACE(line);
        if (kind == "I") {
            const auto r = inverse(v[0], v[1], v[2], v[3], ell.c_str());
            // Twelve significant digits: all that differs is the last one's rounding.
            EXPECT_NEAR(num(r, "distance") / v[5], 1.0, 1e-11);
            EXPECT_NEAR(angle_diff(num(r, "bearing"), v[4]), 0, 1e-9);
        } else {
            const auto r = destination(v[0], v[1], v[2], v[3], ell.c_str());
            EXPECT_NEAR(num(r, "lat2"), v[4], 1e-9);
            EXPECT_NEAR(angle_diff(num(r, "lon2"), v[5]), 0, 1e-9);
        }
    }
    EXPECT_EQ(rows, 1000);
}

}  // namespace

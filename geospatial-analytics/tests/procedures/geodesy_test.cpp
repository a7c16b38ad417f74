/*
 * Checks geodesics on the WGS84 and GRS80 ellipsoids: the inverse problem (length and azimuths
 * between two points), the direct problem (end point from a start, an azimuth and a length), and
 * the destination, midpoint and polygon procedures built around them. Expected figures come mostly
 * from GeodSolve and Planimeter, with further tests for messages, check order and limits. The
 * solvers are called with plain doubles and an ellipsoid, the procedures with runtime values whose
 * results are read through num and outcome. A seeded file of 1000 problems then tests both solvers
 * at many lengths, and the last test runs a procedure under a work allowance.
 */
#include "geospatial-analytics/tests/procedures/body_results.hpp"
#include "geospatial-analytics/src/procedures/geodesy/geodesics.hpp"
#include "geospatial-analytics/tests/data_path.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using qv::PyErrorKind;
using qv::PyValue;

// Passed as an argument that must be refused with a "finite number" message.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using body_results::F;
using body_results::S;
using body_results::num;
using body_results::outcome;
// Shows that an infinite longitude or azimuth is reported as not finite; for the longitude this
// must come before the range message.
constexpr double inf = std::numeric_limits<double>::infinity();


// Takes the value without checking for an error, so it is meant for known names. Refusal of
// unknown names is tested through the procedures, which receive the name as a runtime string.
geo::Ellipsoid ellipsoid(const char* name) { return geo::ellipsoid_by_name(S(name)).value(); }



// Difference of two angles in degrees, modulo 360.
double angle_diff(double a, double b) { return std::fabs(geo::wrap_longitude(a - b)); }

// ---------------------------------------------------------------------------
// Constants of one geodesic and the central angle
// ---------------------------------------------------------------------------

TEST(GeodesicConstants, ReducedLatitudeAndEquatorCrossing) {
    const geo::Ellipsoid E = ellipsoid("WGS84");
    struct Case {
        double lat, sb, cb;
    };
    // The reduced latitude satisfies tan(beta) = (1 - f) tan(lat). At 90 degrees its cosine is not
    // zero, because the cosine of the double nearest pi/2 is 6.1232e-17, and dividing that by 1 -
    // f = 0.99664719 gives the 6.1438e-17 expected here. At 45 degrees the ratio of sine to cosine
    // is that same 1 - f.
    const Case cases[] = {{0, 0.0, 1.0}, {90, 1.0, 6.143833104893281e-17}, {45, 0.7059183977972502, 0.70829317069372}};
    for (const Case& c : cases) {
        geo::SinCos b = geo::reduced_latitude_sin_cos(E, c.lat);
        EXPECT_EQ(b.s, c.sb) << c.lat;
        EXPECT_EQ(b.c, c.cb) << c.lat;
    }
    // Due east along the equator: alpha0 is 90 degrees up to cos(pi/2).
    geo::GeodesicConstants east = geo::geodesic_equator_constants(E, 0.0, 1.0, geo::PI / 2);
    EXPECT_EQ(east.sa0, 1.0);
    EXPECT_NEAR(east.ca0, 6.1e-17, 1e-18);
    EXPECT_EQ(east.sig1, 0.0);
    // k2 is the square of ca0 times e'^2: (6.1e-17)^2 * 0.00674 is about 2.5e-35, so it is tiny
    // but not exactly zero.
    EXPECT_LT(east.k2, 1e-34);
    // Northward meridian from 45 degrees: sigma1 is beta1 and k2 is e'^2.
    geo::SinCos b45 = geo::reduced_latitude_sin_cos(E, 45);
    geo::GeodesicConstants north = geo::geodesic_equator_constants(E, b45.s, b45.c, 0.0);
    EXPECT_EQ(north.sa0, 0.0);
    EXPECT_EQ(north.ca0, 1.0);
    // The equalities here can be exact because the sine and cosine of an azimuth of 0.0 are
    // exactly 0 and 1 in doubles, so no rounding enters.
    EXPECT_EQ(north.sig1, std::atan2(b45.s, b45.c));
    EXPECT_EQ(north.k2, E.ep2);
}

TEST(CentralAngle, KeepsPrecisionNearAndAcrossTheSphere) {
    struct Case {
        double lat1, lon1, lat2, lon2, expected, tol;
    };
    // A tolerance of 0 asks for the exact double. The 1e-7 degree row rules out a plain arccosine
    // formula: the cosine of 1.7e-9 radians differs from 1 by 1.5e-18, which a double cannot hold,
    // and the result would be 0. From -170 to 170 the raw difference is 340 degrees, yet the
    // separation must be 20.
    const Case cases[] = {
        {12.5, 33, 12.5, 33, 0.0, 0},
        {0, 0, 0, 1e-7, 1e-7, 0},
        {0, 0, 0, 180, 180.0, 0},
        {90, 0, -90, 0, 180.0, 0},
        {0, 0, 0, 90, 90.0, 0},
        {0, 0, 0, 540, 179.99999999999997, 0},  // longitudes are not reduced first
        {0, -170, 0, 170, 20.0, 1e-12},
        {51.5, -0.13, 40.71, -74.01, 50.099356, 5e-7},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(geo::angular_separation(c.lat1, c.lon1, c.lat2, c.lon2), c.expected, c.tol)
            << c.lat1 << " " << c.lon1 << " " << c.lat2 << " " << c.lon2;
    }
}

// ---------------------------------------------------------------------------
// Inverse problem
// ---------------------------------------------------------------------------

TEST(GeodesicInverse, AgreesWithGeodSolve) {
    // Expected values: echo "lat1 lon1 lat2 lon2" | GeodSolve -i -p 9 (GRS80 rows with
    // -e 6378137 1/298.257222101); GeodSolve's azimuths brought into [0, 360).
    struct Case {
        const char* ell;
        double lat1, lon1, lat2, lon2, s, az1, az2;
    };
    // Two rows join the same points in opposite directions: the length stays the same, and each
    // azimuth is the other row's far-end azimuth turned by 180, as 108.373 + 180 = 288.373. The
    // last row is a line of only 12 mm, where cancellation would show first.
    const Case cases[] = {
        {"GRS80", -37.95103341666667, 144.42486788888888, -37.65282113888889, 143.92649552777777, 54972.271139129,
         306.86815920231327, 307.17363062845483},
        {"WGS84", 0, 0, 0, 1, 111319.490793274, 90, 90},
        {"WGS84", 0, 0, 1, 0, 110574.388557799, 0, 0},
        {"WGS84", 0, 179, 0, -179, 222638.981586547, 90, 90},  // wraps to +2 degrees
        {"WGS84", 40.71, -74.01, 51.5, -0.13, 5585806.318339922, 51.24808916716938, 108.37313306894818},
        {"WGS84", 51.5, -0.13, 40.71, -74.01, 5585806.318339922, 288.37313306894818, 231.24808916716938},
        {"WGS84", -10, 0, 10, 148, 16529381.340801705, 87.20454406110724, 87.20454406110724},
        {"WGS84", 0, 0, 0, 150, 16697923.618991036, 90, 90},
        {"WGS84", 0, 0, 0, -90, 10018754.171394622, 270, 270},  // never -90
        {"WGS84", 0, 0, 0, 1.1e-7, 0.012245144, 90, 90},
    };
    for (const Case& c : cases) {
        auto r = geo::geodesic_inverse(ellipsoid(c.ell), c.lat1, c.lon1, c.lat2, c.lon2);
        ASSERT_TRUE(r.ok()) << outcome(r);
        const auto& g = r.value();
        // The absolute floor of 1 nm applies up to 10 km; beyond that the relative term takes over
        // and allows about 1.7 micrometres on the line of 16698 km.
        EXPECT_NEAR(g.s, c.s, std::max(1e-9, 1e-13 * c.s)) << c.lat1 << " " << c.lon1;
        EXPECT_NEAR(g.az1, c.az1, 1e-11) << c.lat1 << " " << c.lon1;
        EXPECT_NEAR(g.az2, c.az2, 1e-11) << c.lat1 << " " << c.lon1;
        // The range is half open: a due north azimuth must come out as 0 and not as 360.
        EXPECT_TRUE(0 <= g.az1 && g.az1 < 360 && 0 <= g.az2 && g.az2 < 360);
    }
}

TEST(GeodesicInverse, EquatorAndMeridianConstants) {
    const geo::Ellipsoid E = ellipsoid("WGS84");
    auto equator = geo::geodesic_inverse(E, 0, 0, 0, 1).value();
    EXPECT_EQ(equator.sa0, 1.0);
    EXPECT_EQ(equator.s1, 0.0);
    // The equator is a circle of radius a, so one degree along it is a times one degree in
    // radians, about 111319.49 m.
    EXPECT_NEAR(equator.s, E.a * geo::DEG, 1e-8);
    auto meridian = geo::geodesic_inverse(E, 0, 0, 1, 0).value();
    EXPECT_EQ(meridian.sa0, 0.0);
    EXPECT_EQ(meridian.ca0, 1.0);
    // A meridian crosses the equator at azimuth 0, so ca0 is 1 and k2 reaches its largest value,
    // e'^2.
    EXPECT_EQ(meridian.k2, E.ep2);
    PyValue dict = geo::geodesic_inverse_dict(meridian);
    std::vector<std::string> keys;
    for (const auto& [k, v] : dict.as_dict().entries) keys.emplace_back(k.as_str());
    // Compared as a vector, so a reordered key fails as well as a missing one.
    EXPECT_EQ(keys, (std::vector<std::string>{"s", "az1", "az2", "sa0", "ca0", "s1", "k2", "sig"}));
}

// Calls the solver directly, without the 150-degree limit of check_geodesic_pair, to show that it
// reports its own failures as errors. On the equator the equatorial path stops being the shortest
// beyond 180 * (1 - f), about 179.4 degrees, so a separation of 179.5 lies in the region where the
// iteration breaks down.
TEST(GeodesicInverse, RefusesCoincidentAndNearlyAntipodalPoints) {
    const geo::Ellipsoid E = ellipsoid("WGS84");
    EXPECT_EQ(outcome(geo::geodesic_inverse(E, 10, 20, 10, 20)), "the two points must be distinct");
    EXPECT_EQ(outcome(geo::geodesic_inverse(E, 0, 0, 0, 179.5)),
              "the geodesic iteration did not converge (points nearly antipodal)");
}

TEST(GeodesicPairCheck, MessagesInCheckOrder) {
    const std::string far =
        "the points must be at most 150 degrees apart (the iteration converges slowly towards antipodes)";
    struct Case {
        double lat1, lon1, lat2, lon2;
        std::string expected;
    };
    // Both separation limits are tested from each side: 1e-7 degrees, about 11 mm, still counts as
    // the same point and 1.1e-7 does not, while 150 degrees passes and 150.01 is refused. The row
    // with lat2 = 95 and a NaN lon1 shows that both latitudes are checked before either longitude.
    const Case cases[] = {
        {90, 0, 0, 0, "lat1 must lie strictly between -90 and 90 degrees"},
        {0, nan, 95, 0, "lat2 must lie strictly between -90 and 90 degrees"},  // lat2 before lon1
        {0, 0, 0, 600, "lon2 must be a longitude in degrees (-540 to 540)"},
        {0, inf, 0, 0, "lon1 must be a finite number"},
        {10, 20, 10, 20, "the two points must be distinct"},
        {0, 0, 0, 1e-7, "the two points must be distinct"},
        {0, 0, 0, 1.1e-7, "ok"},
        {0, 0, 0, 150, "ok"},
        {0, 0, 0, 150.01, far},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(geo::check_geodesic_pair(F(c.lat1), F(c.lon1), F(c.lat2), F(c.lon2))), c.expected)
            << c.lat1 << " " << c.lon1 << " " << c.lat2 << " " << c.lon2;
    }
}

// ---------------------------------------------------------------------------
// Direct problem
// ---------------------------------------------------------------------------

TEST(GeodesicDirect, AgreesWithGeodSolveAcrossTheAntimeridianAndThePoles) {
    // Expected values: echo "lat1 lon1 azi1 s12" | GeodSolve -p 9 (GRS80 with -e 6378137 1/298.257222101).
    struct Case {
        const char* ell;
        double lat1, lon1, azi1, s12, lat2, lon2, azi2;
    };
    // The rows starting at 179.9 and 540 describe the same line shifted by 0.1 degrees, since 540
    // is equivalent to 180, so their end longitudes differ by exactly that. In the polar rows
    // about 1120 of the 3000 km lead to the pole and the rest runs down the opposite meridian: 10
    // + 180 becomes -170, and the heading turns from south to north or the reverse.
    const Case cases[] = {
        {"WGS84", 52.2, 0.12, 45, 100000, 52.83083646676936, 1.16914595053310, 45.83253655400003},
        {"GRS80", -33.87, 151.21, 240, 2000000, -41.18543194416191, 130.45031442285224, 252.75939595416166},
        {"WGS84", 0, 0, 90, 15000000, 0, 134.74729261792822, 90},  // along the equator
        {"WGS84", 10, 179.9, 90, 100000, 9.99875044403870, -179.18792114805973, 90.15837430073833},
        {"WGS84", 10, 540, 90, 100000, 9.99875044403870, -179.08792114805973, 90.15837430073833},
        {"WGS84", -80, 10, 180, 3000000, -73.13504061832158, -170, 0},  // over the South Pole
        {"WGS84", 80, 10, 0, 3000000, 73.13504061832158, -170, 180},    // over the North Pole, sa0 = 0
    };
    for (const Case& c : cases) {
        auto r = geo::geodesic_direct(ellipsoid(c.ell), c.lat1, c.lon1, c.azi1, c.s12);
        ASSERT_TRUE(r.ok());
        const auto& d = r.value();
        EXPECT_NEAR(d.lat2, c.lat2, 1e-11) << c.lat1 << " " << c.lon1 << " " << c.azi1;
        EXPECT_NEAR(d.lon2, c.lon2, 1e-11) << c.lat1 << " " << c.lon1 << " " << c.azi1;
        // Compared modulo 360, because an expected azimuth of 0 may be met by a value just below
        // 360, which a plain difference would count as a full turn.
        EXPECT_NEAR(angle_diff(d.azimuth2, c.azi2), 0, 1e-11) << c.lat1 << " " << c.lon1 << " " << c.azi1;
        // The antimeridian has one form here: 180 is allowed and -180 is not.
        EXPECT_TRUE(-180 < d.lon2 && d.lon2 <= 180);
        EXPECT_TRUE(0 <= d.azimuth2 && d.azimuth2 < 360);
    }
    // The residue of the South Pole pass is a tiny positive azimuth, never 360.
    auto south = geo::geodesic_direct(ellipsoid("WGS84"), -80, 10, 180, 3000000).value();
    EXPECT_LT(south.azimuth2, 1e-12);
    // A nanometre leaves the point and the azimuth where they were.
    auto tiny = geo::geodesic_direct(ellipsoid("WGS84"), 52.2, 0.12, 45, 1e-9).value();
    EXPECT_NEAR(tiny.lat2, 52.2, 1e-12);
    EXPECT_NEAR(tiny.lon2, 0.12, 1e-12);
    EXPECT_NEAR(tiny.azimuth2, 45, 1e-12);
}

TEST(GeodesicDirect, AuxiliaryLongitudeIsContinuousAndSigned) {
    // Past a half turn it keeps growing instead of jumping back by 2 pi.
    EXPECT_NEAR(geo::auxiliary_longitude(1.0, 4.0), 4.0, 1e-15);
    // A negative sa0 means a line heading west, so the result must be the mirror image of the
    // eastward one. The tolerance of 1e-15 leaves room for about one step between doubles near 4.
    EXPECT_NEAR(geo::auxiliary_longitude(-1.0, 4.0), -4.0, 1e-15);
    // Along a meridian omega steps by a half turn at the pole.
    EXPECT_EQ(geo::auxiliary_longitude(0.0, 1.0), 0.0);
    // The pole lies at an arc of pi/2, about 1.57: an arc of 1.0 stops short of it and keeps the
    // longitude 0, while 2.0 is past it and on the opposite meridian.
    EXPECT_NEAR(geo::auxiliary_longitude(0.0, 2.0), geo::PI, 1e-15);
}

// ---------------------------------------------------------------------------
// Destination and midpoint procedures
// ---------------------------------------------------------------------------

TEST(GeodesicDestination, ExampleQuestionAndEquivalentAzimuths) {
    // GeodSolve -p 6 <<< "52.2 0.12 45 100000": 52.83083646677 1.16914595053 45.83253655400
    auto r = geo::proc_geo_geodesic_destination(F(52.2), F(0.12), F(45), F(100000.0), S("WGS84"));
    ASSERT_TRUE(r.ok()) << outcome(r);
    // Pins key order and rounding as text. Twelve digits of the azimuth would be 45.8325365540,
    // and the trailing zero is not printed.
    EXPECT_EQ(qv::value_repr(r.value()), "{'lat2': 52.8308364668, 'lon2': 1.16914595053, 'azimuth2': 45.832536554}");

    auto a405 = geo::proc_geo_geodesic_destination(F(52.2), F(0.12), F(405), F(100000.0), S("WGS84"));
    // An azimuth may exceed a full turn: 405 is 360 + 45 and must lead to the same point. The pair
    // below does the same for -90 and 270.
    EXPECT_NEAR(num(a405, "lat2"), 52.8308364668, 1e-10);
    EXPECT_NEAR(num(a405, "lon2"), 1.16914595053, 1e-10);
    auto west = geo::proc_geo_geodesic_destination(F(52.2), F(0.12), F(-90), F(100000.0), S("WGS84"));
    auto w270 = geo::proc_geo_geodesic_destination(F(52.2), F(0.12), F(270), F(100000.0), S("WGS84"));
    EXPECT_NEAR(num(west, "lon2"), num(w270, "lon2"), 1e-10);
    EXPECT_NEAR(num(west, "azimuth2"), num(w270, "azimuth2"), 1e-9);

    auto from540 = geo::proc_geo_geodesic_destination(F(10), qv::py_int(540), F(90), F(15000000.0), S("GRS80"));
    // Combines an integer longitude at the end of its range with the longest distance allowed,
    // then checks that the result is still reduced.
    ASSERT_TRUE(from540.ok());
    EXPECT_TRUE(-180 < num(from540, "lon2") && num(from540, "lon2") <= 180);
}

TEST(GeodesicDestination, InvalidInputsInCheckOrder) {
    struct Case {
        const char* what;
        // Arguments are stored as runtime values, so each row goes to the procedure exactly as
        // written, valid or not.
        PyValue lat1, lon1, azimuth, distance, ellipsoid;
        std::string expected;
    };
    // The first row also has a latitude of 95 and a distance of 0, so its message shows that the
    // ellipsoid is checked before both. Latitude 90 itself is refused, whereas a distance of
    // exactly 15000 km is accepted.
    const Case cases[] = {
        {"ellipsoid first", F(95), F(0), F(0), F(0), S("Clarke"), "the ellipsoid must be WGS84 or GRS80"},
        {"lat 95", F(95), F(0), F(0), F(1), S("WGS84"), "lat1 must lie strictly between -90 and 90 degrees"},
        {"lat 90", F(90), F(0), F(0), F(1), S("WGS84"), "lat1 must lie strictly between -90 and 90 degrees"},
        {"lat NaN", F(nan), F(0), F(0), F(1), S("WGS84"), "lat1 must be a finite number"},
        {"lon", F(0), F(541), F(0), F(1), S("WGS84"), "lon1 must be a longitude in degrees (-540 to 540)"},
        {"azimuth", F(0), F(0), F(inf), F(1), S("WGS84"), "azimuth must be a finite number"},
        {"zero distance", F(0), F(0), F(0), F(0), S("WGS84"), "the distance must be a positive number"},
        {"negative distance", F(0), F(0), F(0), F(-5), S("WGS84"), "the distance must be a positive number"},
        {"15000.001 km", F(0), F(0), F(0), F(15000001.0), S("WGS84"), "the distance must be at most 15000 km"},
        {"exactly 15000 km", F(0), F(0), F(0), F(15000000.0), S("WGS84"), "ok"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(geo::proc_geo_geodesic_destination(c.lat1, c.lon1, c.azimuth, c.distance, c.ellipsoid)),
                  c.expected)
            << c.what;
    }
}

TEST(GeodesicMidpoint, HalfwayAlongTheGeodesicWithTheWholeLength) {
    // Expected: GeodSolve -i for azi1 and s12, then GeodSolve from point 1 with azi1 and s12/2
    // (-p 9; the GRS80 row with -e 6378137 1/298.257222101).
    struct Case {
        const char* ell;
        double lat1, lon1, lat2, lon2, lat_mid, lon_mid, distance;
    };
    // Neither midpoint is the mean of the coordinates. On the Atlantic line the mean latitude
    // would be 46.1, but the geodesic bends north to 52.4, beyond both ends; the second line
    // crosses the equator and has its midpoint at 0.913, not 0.905.
    const Case cases[] = {
        {"WGS84", 51.5, -0.13, 40.71, -74.01, 52.38495523559202, -41.27859047081151, 5585806.318339922},
        {"GRS80", 35.68, 139.69, -33.87, 151.21, 0.91259728772456, 145.51314973667536, 7792095.153193947},
    };
    for (const Case& c : cases) {
        auto r = geo::proc_geo_geodesic_midpoint(F(c.lat1), F(c.lon1), F(c.lat2), F(c.lon2), S(c.ell));
        ASSERT_TRUE(r.ok()) << outcome(r);
        // Outputs keep twelve significant digits.
        EXPECT_NEAR(num(r, "lat_mid"), c.lat_mid, 5e-12 * std::fabs(c.lat_mid));
        EXPECT_NEAR(num(r, "lon_mid"), c.lon_mid, 5e-12 * std::fabs(c.lon_mid));
        // For 5585806.318 m this allows 5.6e-6 m, just above the 5e-6 m by which rounding to
        // twelve digits can move the value.
        EXPECT_NEAR(num(r, "distance"), c.distance, 1e-12 * c.distance);
    }
    const std::string far =
        "the points must be at most 150 degrees apart (the iteration converges slowly towards antipodes)";
    EXPECT_EQ(outcome(geo::proc_geo_geodesic_midpoint(F(10), F(20), F(10), F(20), S("WGS84"))),
              "the two points must be distinct");
    // The limit on the separation is inclusive, as the next line shows with exactly 150 degrees.
    EXPECT_EQ(outcome(geo::proc_geo_geodesic_midpoint(F(0), F(0), F(0), F(150.5), S("WGS84"))), far);
    EXPECT_EQ(outcome(geo::proc_geo_geodesic_midpoint(F(0), F(0), F(0), F(150), S("WGS84"))), "ok");
    EXPECT_EQ(outcome(geo::proc_geo_geodesic_midpoint(F(0), F(0), F(-90), F(1), S("GRS80"))),
              "lat2 must lie strictly between -90 and 90 degrees");
    // Ellipsoid names are case sensitive.
    EXPECT_EQ(outcome(geo::proc_geo_geodesic_midpoint(F(0), F(0), F(0), F(1), S("grs80"))),
              "the ellipsoid must be WGS84 or GRS80");
}

// ---------------------------------------------------------------------------
// Polygon area and perimeter
// ---------------------------------------------------------------------------

qv::PyResult polygon(std::vector<double> lats, std::vector<double> lons, const char* ell = "WGS84") {
    // Vertices are given as two parallel lists, latitudes first, and vertex i takes entry i of
    // each.
    return geo::proc_geo_geodesic_polygon_area(qv::py_float_list(lats), qv::py_float_list(lons), S(ell));
}

TEST(GeodesicPolygon, AgreesWithPlanimeterInBothOrientations) {
    // printf '0 0\n0 1\n1 1\n1 0\n' | Planimeter  ->  4 443770.917248 12308778361.5
    // printf '48 2\n49.5 4.5\n47.2 6.1\n' | Planimeter -e 6378137 1/298.257222101 -p 6
    //   ->  3 850957.621330 -33669734803.1
    struct Case {
        const char* what;
        std::vector<double> lats, lons;
        const char* ell;
        double area, perimeter;
    };
    // The area comes out positive for both orientations: Planimeter reports the triangle as
    // negative because its vertices run clockwise, but the expected value here has no sign.
    // Starting from another vertex or reversing the order must not change either number.
    const Case cases[] = {
        {"square", {0, 0, 1, 1}, {0, 1, 1, 0}, "WGS84", 12308778361.5, 443770.917248},
        {"other start", {1, 1, 0, 0}, {0, 1, 1, 0}, "WGS84", 12308778361.5, 443770.917248},
        {"clockwise", {0, 1, 1, 0}, {0, 0, 1, 1}, "WGS84", 12308778361.5, 443770.917248},
        {"across the antimeridian", {0, 0, 1, 1}, {179.5, -179.5, -179.5, 179.5}, "WGS84", 12308778361.5,
         443770.917248},
        {"triangle", {48, 49.5, 47.2}, {2, 4.5, 6.1}, "GRS80", 33669734803.1, 850957.62133},
    };
    for (const Case& c : cases) {
        auto r = polygon(c.lats, c.lons, c.ell);
        ASSERT_TRUE(r.ok()) << c.what << ": " << outcome(r);
        // Exact comparison works because the expected numbers already have twelve significant
        // digits, to which the outputs are rounded.
        EXPECT_EQ(num(r, "area"), c.area) << c.what;
        EXPECT_EQ(num(r, "perimeter"), c.perimeter) << c.what;
    }
    auto shifted = polygon({0, 0, 1, 1}, {179.5, -179.5, -179.5, 179.5});
    auto centred = polygon({0, 0, 1, 1}, {-0.5, 0.5, 0.5, -0.5});
    // The same square is placed across the antimeridian and across longitude 0. Equal text shows
    // that an edge from 179.5 to -179.5 is taken as 1 degree and not as 359.
    EXPECT_EQ(qv::value_repr(shifted.value()), qv::value_repr(centred.value()));
}

TEST(GeodesicPolygon, InvalidPolygonsInCheckOrder) {
    std::vector<double> fifty_lats, fifty_lons;
    // Fifty points on a ring of 10 degrees around latitude 0, longitude 0 give a valid polygon
    // with the largest number of vertices allowed.
    for (int i = 0; i < 50; ++i) {
        double t = 2 * geo::PI * i / 50;
        fifty_lats.push_back(10 * std::sin(t));
        fifty_lons.push_back(10 * std::cos(t));
    }
    // These 51 vertices also coincide, so the expected message shows that the count is checked
    // before the distinctness of neighbours.
    std::vector<double> many(51, 0.0);
    struct Case {
        const char* what;
        std::vector<double> lats, lons;
        std::string expected;
    };
    // A last vertex equal to the first is refused, because the closing edge is implied and would
    // have no length. A latitude of 90 gets the general latitude message rather than the 88-degree
    // one. In the last row each edge is about 14 degrees long, well under the edge limit, so what
    // remains to refuse is the pole inside.
    const Case cases[] = {
        {"lengths differ", {0, 0, 1}, {0, 1}, "give one longitude per latitude"},
        {"two vertices", {0, 1}, {0, 1}, "a polygon needs 3 to 50 vertices"},
        {"51 vertices", many, many, "a polygon needs 3 to 50 vertices"},
        {"50 vertices", fifty_lats, fifty_lons, "ok"},
        {"at 88", {0, 88, 88}, {0, 0, 10}, "ok"},
        {"88.5", {0, 88.5, 88}, {0, 0, 10}, "vertices must lie within 88 degrees of the equator (polygons around a pole are not supported)"},
        {"pole", {0, 90, 88}, {0, 0, 10}, "each latitude must lie strictly between -90 and 90 degrees"},
        {"95 before a bad lon", {0, 95, 0}, {0, 600, 1}, "each latitude must lie strictly between -90 and 90 degrees"},
        {"bad lon", {0, 1, 0}, {0, 600, 1}, "each longitude must be a longitude in degrees (-540 to 540)"},
        {"NaN lon", {0, 1, 0}, {0, nan, 1}, "each longitude must be a finite number"},
        {"repeated first vertex", {0, 0, 1, 0}, {0, 1, 1, 0}, "consecutive vertices must be distinct"},
        {"91-degree edge", {0, 0, 10}, {0, 91, 50}, "each edge must span at most 90 degrees"},
        {"89-degree edge", {0, 0, 10}, {0, 89, 50}, "ok"},
        {"around the pole", {80, 80, 80, 80}, {0, 90, 180, 270}, "the polygon must not enclose a pole"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(polygon(c.lats, c.lons)), c.expected) << c.what;
    EXPECT_EQ(outcome(geo::proc_geo_geodesic_polygon_area(qv::py_float_list({0, 0, 1}), qv::py_float_list({0, 1, 1}),
                                                          S("Clarke"))),
              "the ellipsoid must be WGS84 or GRS80");
}

// ---------------------------------------------------------------------------
// Randomised agreement with GeodSolve
// ---------------------------------------------------------------------------

// 1000 seeded random problems on both ellipsoids, distances from 1 m to
// 15000 km; the file's header gives the commands that solved them.
TEST(GeodesicAgreement, RandomInverseAndDirectProblemsMatchGeodSolve) {
    const std::string path = geo_test::test_data_path("geodesic_random.txt");
    std::ifstream file(path);
    // Stops here if the file cannot be opened, so the cause is reported with its path and not as a
    // row count of 0.
    ASSERT_TRUE(file.good()) << path;
    std::string line;
    int rows = 0;
    double worst_s = 0, worst_angle = 0;
    while (std::getline(file, line)) {
        // Blank lines and the header lines starting with # are not counted as problems.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string ell;
        double lat1, lon1, azi1, s12, lat2, lon2, azi2, iazi1, iazi2, is12;
        in >> ell >> lat1 >> lon1 >> azi1 >> s12 >> lat2 >> lon2 >> azi2 >> iazi1 >> iazi2 >> is12;
        // One failed read leaves the stream in a failed state, so this single check covers the
        // name and the ten numbers of the row.
        ASSERT_FALSE(in.fail()) << line;
        const geo::Ellipsoid E = ellipsoid(ell.c_str());
        ++rows;

        auto d = geo::geodesic_direct(E, lat1, lon1, azi1, s12);
        ASSERT_TRUE(d.ok()) << line;
        // Latitudes are subtracted directly, while longitudes and azimuths go through angle_diff,
        // since two equal directions may be written a full turn apart.
        const double direct_err = std::max({std::fabs(d.value().lat2 - lat2), angle_diff(d.value().lon2, lon2),
                                            angle_diff(d.value().azimuth2, azi2)});
        EXPECT_LE(direct_err, 1e-9) << "direct: " << line;

        // Uses the end point from the file and not the one just computed, so an error of the
        // direct solver does not leak into the check of the inverse.
        auto v = geo::geodesic_inverse(E, lat1, lon1, lat2, lon2);
        ASSERT_TRUE(v.ok()) << outcome(v) << " inverse: " << line;
        // Lengths on the auxiliary sphere carry absolute errors of about
        // 1e-16 radians, a * 1e-16 = 0.6 nm on the ground; lines of a metre or
        // two reach 1e-9 relative in both tools (GRS80 30.951818488 10.095002743
        // to 30.951815244267760 10.094988454524085: 1.4 m, 9.9e-10).
        const double rel = std::fabs(v.value().s - is12) / is12;
        // Below 2 m the floor of 2 nm is the larger of the two: the 1.4 m line in the note above
        // may differ by 2e-9 m instead of 1.4e-9.
        EXPECT_LE(std::fabs(v.value().s - is12), std::max(1e-9 * is12, 2e-9)) << "inverse: " << line;
        const double inverse_err = std::max(angle_diff(v.value().az1, iazi1), angle_diff(v.value().az2, iazi2));
        // The azimuths of a short line rest on sin and cos of reduced latitudes
        // that differ by sigma12 and carry absolute errors of about 1e-16, so
        // their error grows like 1e-16 / sigma12 radians (5e-9 degrees at 12 m,
        // WGS84 -80.844606509 -76.658142203 to -80.844678620880075
        // -76.657587002389789); from 100 m on it is below 1e-9 degrees.
        const double azimuth_tol = std::max(1e-9, 1e-7 / is12);
        // At 12 m the limit is 8.3e-9 degrees, enough for the 5e-9 quoted above; from 100 m on it
        // is the constant 1e-9.
        EXPECT_LE(inverse_err, azimuth_tol) << "inverse: " << line;
        worst_s = std::max(worst_s, rel);
        // Inverse azimuths of lines under 100 m are left out of the recorded maximum, since their
        // looser tolerance would hide the figure for the others. They are still checked above.
        worst_angle = std::max({worst_angle, direct_err, is12 < 100 ? 0.0 : inverse_err});
    }
    // Catches a truncated file, which would otherwise pass with fewer problems.
    EXPECT_EQ(rows, 1000);
    std::ostringstream worst;
    worst << std::scientific << "relative distance " << worst_s << ", angle " << worst_angle << " degrees";
    // Stored as a property of the test result, so the worst difference can be read from the report
    // even when everything passes.
    RecordProperty("worst_difference", worst.str());
}

}  // namespace

namespace {

// Work done on doubles counts against a governed run's allowance as the
// runtime operations it stands for would.
TEST(GeodesicWork, BodiesStopAtTheWorkLimit) {
    // Measured in the first run and used to set the limit of the second, so the test need not know
    // what the procedure costs.
    std::uint64_t used = 0;
    {
        // An allowance of 2^40 steps is far more than the call needs, so this run simply measures.
        // The block ends it before the next governed run starts.
        qv::GovernedWork run(std::uint64_t{1} << 40);
        auto r = geo::proc_geo_geodesic_midpoint(F(51.5), F(-0.13), F(40.71), F(-74.01), S("WGS84"));
        ASSERT_TRUE(r.ok());
        qv::WorkRunUsage usage = run.finish();
        EXPECT_FALSE(usage.limit_hit);
        used = usage.steps;
    }
    EXPECT_GT(used, 1000u);  // a few quadratures of 32 values, each value about 15 steps
    {
        // Half the steps just measured must run out part-way through the same call with the same
        // arguments.
        qv::GovernedWork run(used / 2);
        auto r = geo::proc_geo_geodesic_midpoint(F(51.5), F(-0.13), F(40.71), F(-74.01), S("WGS84"));
        ASSERT_TRUE(r.is_error());
        // Reads the error directly, because outcome returns the bare message just for a ValueError
        // and would give the debug form here.
        EXPECT_EQ(r.error().kind, PyErrorKind::Unsupported);
        EXPECT_EQ(r.error().message, "work limit");
        // The run itself must also report that it hit the limit, in addition to the error returned
        // by the procedure.
        EXPECT_TRUE(run.finish().limit_hit);
    }
}

}  // namespace

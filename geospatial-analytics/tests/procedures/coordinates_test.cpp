/*
 * Checks conversions between geodetic, Earth-centred and local east-north-up coordinates, with the
 * sine and cosine of angles in degrees. The trigonometry is compared bit for bit with a
 * multiprecision evaluation, the conversions mostly with figures from cct. Most tests build
 * arguments with F and S, call a procedure body and read its dict through num, while the tables of
 * checks compare the text that outcome returns. Round-trip tests feed one body's output values
 * straight into its inverse, so the rounding of the first result is part of what they measure.
 */
#include "geospatial-analytics/tests/procedures/body_results.hpp"
#include "geospatial-analytics/src/procedures/coordinates/geocentric_local.hpp"

#include "qv-engine/src/py/mp_number.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using qv::PyErrorKind;
using qv::PyValue;

// Serves as an input that must be refused. It is never an expected value, because NaN compares
// unequal even to itself and EXPECT_EQ would fail.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using body_results::F;
using body_results::S;
using body_results::num;
using body_results::outcome;




// The halves, the one and the root must match exactly, with no tolerance. At the zeros of sine and
// cosine the result must be tiny but not zero, because the pi used is itself rounded.
TEST(SinCosDegrees, ExactAtSpecialAnglesWithTinyResiduesAtZeros) {
    EXPECT_EQ(geo::sin_cos_degrees(30).value().s, 0.5);
    EXPECT_EQ(geo::sin_cos_degrees(60).value().c, 0.5);
    EXPECT_EQ(geo::sin_cos_degrees(90).value().s, 1.0);
    EXPECT_EQ(geo::sin_cos_degrees(-45).value().s, -std::sqrt(0.5));
    for (double zero : {90.0, 270.0}) {
        double c = geo::sin_cos_degrees(zero).value().c;
        EXPECT_NE(c, 0.0) << zero;
        // The cosine of the double nearest pi/2 is about 6e-17, so an evaluation in plain doubles
        // would miss this bound by many orders of magnitude, while snapping the result to zero
        // would fail the line above.
        EXPECT_LT(std::fabs(c), 1e-29) << zero;
    }
    for (double zero : {180.0, 360.0}) {
        double s = geo::sin_cos_degrees(zero).value().s;
        EXPECT_NE(s, 0.0) << zero;
        EXPECT_LT(std::fabs(s), 1e-29) << zero;
    }
    // The working precision is the caller's again afterwards.
    EXPECT_EQ(qv::mp_precision(), 53u);
}

// Holds the fast route to the multiprecision one in two ways: the same bits in both results and
// the same number of work steps charged. A change to either route that alters one of these has to
// be matched in the other.
TEST(SinCosDegrees, EqualsTheMultiprecisionEvaluationBitForBit) {
    // Begins with both signed zeros, the smallest negative subnormal, values on each side of 45
    // and 90 degrees, and angles many turns away from zero.
    std::vector<double> angles = {0.0, -0.0, 1e-300, -5e-324, 1e-9, 0.5, -0.5, 44.5, 45.0, 45.5, 89.999999999,
                                  90.000000001, 1e6, -1e6, 1e7, 12345678.9};
    for (int k = -12; k <= 12; ++k) {
        // Whole and half degrees, and angles a whisker off the zeros of sine
        // and cosine, where the residue of the 103-bit pi decides.
        for (int d = -45; d <= 45; ++d) {
            // k runs over multiples of 45 from -540 to 540 and d reaches 45 degrees to each side,
            // so neighbouring sweeps overlap and the grid ends at -585 and 585.5.
            angles.push_back(45.0 * k + d);
            angles.push_back(45.0 * k + d + 0.5);
        }
        for (double eps : {1e-15, 1e-12, 1e-9, 1e-6}) {
            // This offset scales with the angle, so it survives rounding: at 90 degrees an eps of
            // 1e-15 moves the angle by 9e-14, several times the spacing of doubles there, 1.4e-14.
            // The absolute offset on the next line is lost in that case, and 90 - 1e-15 is 90
            // again.
            angles.push_back(45.0 * k + eps * 45.0 * k);
            angles.push_back(45.0 * k - eps);
        }
    }
    // A fixed seed repeats the same angles on each run with a given standard library, so a failing
    // angle can be reproduced.
    std::mt19937_64 rng(103);
    std::uniform_real_distribution<double> any(-540.0, 540.0), small(-1e-3, 1e-3);
    for (int i = 0; i < 5000; ++i) {
        angles.push_back(any(rng));
        angles.push_back(small(rng));
    }
    for (double angle : angles) {
        const std::uint64_t before = qv::work_limit_state().work_steps;
        const auto fast = geo::sin_cos_degrees(angle);
        // Must be read before the multiprecision call, since both routes add to the same running
        // counter.
        const std::uint64_t fast_steps = qv::work_limit_state().work_steps - before;
        const auto slow = geo::sin_cos_degrees_multiprecision(angle);
        // The right side is what the slow route charged. If the counter stood at 100 and each
        // route adds 40, it ends at 180, and 180 - 100 - 40 gives 40 again.
        EXPECT_EQ(fast_steps, qv::work_limit_state().work_steps - before - fast_steps) << angle;
        ASSERT_TRUE(fast.ok() && slow.ok()) << angle;
        // Comparing bit patterns also tells -0.0 from 0.0, which EXPECT_EQ on doubles treats as
        // equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fast.value().s), std::bit_cast<std::uint64_t>(slow.value().s)) << angle;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fast.value().c), std::bit_cast<std::uint64_t>(slow.value().c)) << angle;
    }
}

TEST(GeodeticToEcef, AgreesWithCct) {
    // echo "lon lat h" | cct -d 8 +proj=cart +ellps=WGS84 (GRS80 row: +ellps=GRS80)
    struct Case {
        const char* ell;
        double lat, lon, h, X, Y, Z;
    };
    const Case cases[] = {
        {"WGS84", 45, 10, 1000, 4449654.88667, 784594.211361, 4488055.51565},
        {"GRS80", -33.2, -75.5, -250, 1337568.13430908, -5171992.22025220, -3472403.38702300},
    };
    for (const Case& c : cases) {
        auto r = geo::proc_geo_geodetic_to_ecef(F(c.lat), F(c.lon), F(c.h), S(c.ell));
        ASSERT_TRUE(r.ok()) << outcome(r);
        // Rounding to twelve significant digits moves a value by at most 5e-12 of its size. For X
        // = 4449654.88667 the tolerance is about 2.2e-5 m.
        EXPECT_NEAR(num(r, "X"), c.X, 5e-12 * std::fabs(c.X));
        EXPECT_NEAR(num(r, "Y"), c.Y, 5e-12 * std::fabs(c.Y));
        EXPECT_NEAR(num(r, "Z"), c.Z, 5e-12 * std::fabs(c.Z));
    }
    auto brief = geo::proc_geo_geodetic_to_ecef(F(45), F(10), F(1000.0), S("WGS84"));
    // Comparing the whole text pins the key order X, Y, Z and the twelve digits kept, which the
    // tolerances above cannot show.
    EXPECT_EQ(qv::value_repr(brief.value()), "{'X': 4449654.88667, 'Y': 784594.211361, 'Z': 4488055.51565}");

    // At the pole: Z is b + h, Y is 0 for lon 0, and X the residue of cos 90.
    const geo::Ellipsoid E = geo::ellipsoid_by_name(S("WGS84")).value();
    geo::Ecef pole = geo::geodetic_to_ecef(E, 90, 0, 10).value();
    EXPECT_NEAR(pole.Z, E.b + 10, 1e-8);
    EXPECT_EQ(pole.Y, 0.0);
    EXPECT_NE(pole.X, 0.0);
    // A radius of about 6.4e6 m times a cosine below 1e-29 stays under 1e-22 m. With a cosine of
    // 6e-17 X would be about 4e-10 m and fail.
    EXPECT_LT(std::fabs(pole.X), 1e-20);
}

TEST(EcefToGeodetic, InvertsTheForwardConversionAndKeepsLongitudeSigns) {
    // echo "4449654.88667 784594.211361 4488055.51565" | cct -d 12 -I +proj=cart +ellps=WGS84
    //   -> 9.999999999998  45.000000000006  1000.000003480352
    auto r = geo::proc_geo_ecef_to_geodetic(F(4449654.88667), F(784594.211361), F(4488055.51565), S("WGS84"));
    ASSERT_TRUE(r.ok()) << outcome(r);
    // The input is rounded to 1e-5 m, so the latitude it stands for is not exactly 45: the 6e-12
    // degrees left over are about 0.7 micrometres on the ground.
    EXPECT_NEAR(num(r, "lat"), 45.000000000006, 1e-11);
    EXPECT_NEAR(num(r, "lon"), 9.999999999998, 1e-11);
    // cct's height is 8e-9 m off here: the same iteration run to 40 digits
    // (mpmath, mp.dps = 40) gives 1000.000003471961, which the body keeps to
    // its twelve digits.
    EXPECT_NEAR(num(r, "h"), 1000.000003471961, 5e-9);

    struct Case {
        double X, Y, Z, lat, lon, h;
    };
    // On the negative X axis the sign of a zero Y chooses the side of the antimeridian, as with
    // atan2: +0.0 gives 180 and -0.0 gives -180. On the positive X axis a Y of -0.0 must still
    // give a longitude of plain 0.0.
    const Case cases[] = {
        {6378137, 0, 0, 0, 0, 0},
        {-6378137, 0, 0, 0, 180, 0},
        {-6378137, -0.0, 0, 0, -180, 0},
        {6378137, -0.0, 0, 0, 0.0, 0},
    };
    for (const Case& c : cases) {
        auto g = geo::proc_geo_ecef_to_geodetic(F(c.X), F(c.Y), F(c.Z), S("WGS84"));
        ASSERT_TRUE(g.ok());
        EXPECT_EQ(num(g, "lat"), c.lat);
        EXPECT_EQ(num(g, "lon"), c.lon);
        // EXPECT_EQ accepts -0.0 for 0.0, so the sign bit needs a check of its own.
        EXPECT_FALSE(std::signbit(num(g, "lon")) && c.lon == 0) << "lon -0.0";
        EXPECT_EQ(num(g, "h"), c.h);
    }

    // Round trips through both bodies hold to the twelve digits kept.
    struct Point {
        double lat, lon, h;
        const char* ell;
    };
    const Point points[] = {{52.2, 0.12, 75, "WGS84"}, {-89.9, -179.5, 9000, "GRS80"}, {12.3, 200, -99000, "WGS84"}, {0.5, 33, 35786000, "WGS84"}};
    for (const Point& p : points) {
        const char* ell = p.ell;
        auto xyz = geo::proc_geo_geodetic_to_ecef(F(p.lat), F(p.lon), F(p.h), S(ell));
        auto back = geo::proc_geo_ecef_to_geodetic(qv::dict_get(xyz.value(), "X").value(),
                                                   qv::dict_get(xyz.value(), "Y").value(),
                                                   qv::dict_get(xyz.value(), "Z").value(), S(ell));
        ASSERT_TRUE(back.ok()) << outcome(back);
        EXPECT_NEAR(num(back, "lat"), p.lat, 1e-9) << p.lat;
        // The inverse returns a reduced longitude, so the input 200 has to be compared as -160.
        EXPECT_NEAR(num(back, "lon"), geo::wrap_longitude(p.lon), 1e-9) << p.lat;
        EXPECT_NEAR(num(back, "h"), p.h, 1e-4) << p.lat;  // a unit in the 12th digit of X, Y, Z
    }
}

// Each row's body runs while the table is being built; the loop afterwards compares only the
// outcomes. A row with two bad arguments fixes which check comes first.
TEST(GeocentricChecks, MessagesInCheckOrderAndInclusiveBounds) {
    const std::string height = "the height must lie between -100 km and 100000 km";
    struct Case {
        const char* what;
        qv::PyResult result;
        std::string expected;
    };
    // Limits are tested from both sides: 6200 km passes and a centimetre less does not, and 1 mm
    // from the axis is refused while 2 mm passes. The square of 1e200 exceeds the range of a
    // double, yet the finite input must get the distance message, not the one for non-finite
    // numbers.
    const Case cases[] = {
        {"ellipsoid first", geo::proc_geo_geodetic_to_ecef(F(nan), F(0), F(0), S("wgs84")),
         "the ellipsoid must be WGS84 or GRS80"},
        {"lat 90 allowed", geo::proc_geo_geodetic_to_ecef(F(90), F(0), F(0), S("WGS84")), "ok"},
        {"lat 90.5", geo::proc_geo_geodetic_to_ecef(F(90.5), F(0), F(0), S("WGS84")),
         "lat must lie between -90 and 90 degrees"},
        {"lon 540", geo::proc_geo_geodetic_to_ecef(F(0), F(540), F(0), S("WGS84")), "ok"},
        {"lon -540", geo::proc_geo_geodetic_to_ecef(F(0), F(-540), F(0), S("WGS84")), "ok"},
        {"lon -541", geo::proc_geo_geodetic_to_ecef(F(0), F(-541), F(0), S("WGS84")),
         "lon must be a longitude in degrees (-540 to 540)"},
        {"h NaN", geo::proc_geo_geodetic_to_ecef(F(0), F(0), F(nan), S("WGS84")), "h must be a finite number"},
        {"h -100 km", geo::proc_geo_geodetic_to_ecef(F(0), F(0), F(-100000), S("WGS84")), "ok"},
        {"h 100000 km", geo::proc_geo_geodetic_to_ecef(F(0), F(0), F(100000000), S("WGS84")), "ok"},
        {"h below", geo::proc_geo_geodetic_to_ecef(F(0), F(0), F(-100000.001), S("WGS84")), height},
        {"h above", geo::proc_geo_geodetic_to_ecef(F(0), F(0), F(100000000.5), S("WGS84")), height},
        {"X NaN", geo::proc_geo_ecef_to_geodetic(F(0), F(nan), F(0), S("WGS84")), "X, Y and Z must be a finite number"},
        {"6200 km", geo::proc_geo_ecef_to_geodetic(F(6200000), F(0), F(0), S("WGS84")), "ok"},
        {"100000 km", geo::proc_geo_ecef_to_geodetic(F(0), F(100000000), F(0), S("WGS84")), "ok"},
        {"too close", geo::proc_geo_ecef_to_geodetic(F(6199999.99), F(0), F(0), S("WGS84")),
         "the point must lie between 6200 km and 100000 km from the Earth's centre"},
        {"overflowing square", geo::proc_geo_ecef_to_geodetic(F(1e200), F(0), F(0), S("WGS84")),
         "the point must lie between 6200 km and 100000 km from the Earth's centre"},
        {"on the axis", geo::proc_geo_ecef_to_geodetic(F(0), F(0), F(6356752.314245179), S("WGS84")),
         "the point lies on the polar axis: its longitude is undefined"},
        {"1 mm from the axis", geo::proc_geo_ecef_to_geodetic(F(0.001), F(0), F(6356752.3), S("WGS84")),
         "the point lies on the polar axis: its longitude is undefined"},
        {"2 mm from the axis", geo::proc_geo_ecef_to_geodetic(F(0.002), F(0), F(6356752.3), S("WGS84")), "ok"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.result), c.expected) << c.what;
    auto near_pole = geo::proc_geo_ecef_to_geodetic(F(0.002), F(0), F(6356752.3), S("WGS84"));
    // Two millimetres from the axis is about 1.8e-8 degrees from the pole, so the latitude is near
    // 89.99999998 and must not be rounded up to 90.
    EXPECT_LT(num(near_pole, "lat"), 90.0);
    EXPECT_GT(num(near_pole, "lat"), 89.99999);
}

TEST(LocalFrame, GeodeticToEnuAndBackAgreeWithCct) {
    // P="+proj=pipeline +step +proj=cart +ellps=GRS80 +step +proj=topocentric +ellps=GRS80
    //    +lat_0=-33.87 +lon_0=151.21 +h_0=50"
    // echo "151.3 -33.9 120" | cct -d 8 $P      -> 8324.51427034 -3331.31572513 63.70023843
    // echo "1000 -2000 30" | cct -d 12 -I $P    -> 151.220809994015 -33.888030278642 80.393006353639
    auto enu = geo::proc_geo_geodetic_to_enu(F(-33.87), F(151.21), F(50), F(-33.9), F(151.3), F(120), S("GRS80"));
    ASSERT_TRUE(enu.ok()) << outcome(enu);
    EXPECT_NEAR(num(enu, "e"), 8324.51427034, 1e-8);
    EXPECT_NEAR(num(enu, "n"), -3331.31572513, 1e-8);
    EXPECT_NEAR(num(enu, "u"), 63.70023843, 1e-8);
    // The range is the length of the (e, n, u) vector, so the negative n can be written here
    // without its sign.
    EXPECT_NEAR(num(enu, "slant_range"), std::sqrt(8324.51427034 * 8324.51427034 + 3331.31572513 * 3331.31572513 +
                                                   63.70023843 * 63.70023843),
                1e-8);

    auto geo_point = geo::proc_geo_enu_to_geodetic(F(-33.87), F(151.21), F(50), F(1000), F(-2000), F(30), S("GRS80"));
    ASSERT_TRUE(geo_point.ok()) << outcome(geo_point);
    // The two angle tolerances match twelve significant digits: a latitude of 33.9 then has ten
    // decimals, a longitude of 151.2 has nine.
    EXPECT_NEAR(num(geo_point, "lat"), -33.888030278642, 1e-10);
    EXPECT_NEAR(num(geo_point, "lon"), 151.220809994015, 1e-9);
    EXPECT_NEAR(num(geo_point, "h"), 80.393006353639, 1e-8);

    // Round trip through both bodies, across the antimeridian.
    auto there = geo::proc_geo_geodetic_to_enu(F(10), F(179.9), F(0), F(10.5), F(-179.6), F(250), S("WGS84"));
    // The point lies half a degree east of the origin, across the antimeridian: 179.9 + 0.5 =
    // 180.4, which must come back as -179.6.
    auto back = geo::proc_geo_enu_to_geodetic(F(10), F(179.9), F(0), qv::dict_get(there.value(), "e").value(),
                                              qv::dict_get(there.value(), "n").value(),
                                              qv::dict_get(there.value(), "u").value(), S("WGS84"));
    ASSERT_TRUE(back.ok()) << outcome(back);
    EXPECT_NEAR(num(back, "lat"), 10.5, 1e-10);
    EXPECT_NEAR(num(back, "lon"), -179.6, 1e-10);
    EXPECT_NEAR(num(back, "h"), 250, 1e-6);

    // The origin itself: all zeros.
    auto same = geo::proc_geo_geodetic_to_enu(F(45), F(7), F(300), F(45), F(7), F(300), S("WGS84"));
    // With the whole text compared, a rounding residue such as 1e-17 in any component would show.
    EXPECT_EQ(qv::value_repr(same.value()), "{'e': 0.0, 'n': 0.0, 'u': 0.0, 'slant_range': 0.0}");
}

TEST(LocalFrame, LookAnglesToASatelliteAndBelowTheHorizon) {
    // P="+proj=pipeline +step +proj=cart +ellps=WGS84 +step +proj=topocentric +ellps=WGS84
    //    +lat_0=40 +lon_0=-105 +h_0=1600"; echo "lon lat h" | cct -d 8 $P, then
    // azimuth atan2(e, n), elevation atan2(u, hypot(e, n)), range |(e, n, u)|.
    struct Case {
        double lat, lon, h, azimuth, elevation, range;
    };
    // The satellite stands south and slightly east of the observer, hence an azimuth just under
    // 180. The second target is 1600 m lower and about 140 km away, where curvature adds some 1530
    // m of drop: 3130 / 139722 is 0.0224 radians, or 1.28 degrees below the horizon.
    const Case cases[] = {
        {0, -100, 35786000, 172.2432277820, 43.4643492959, 37513689.207267},  // geostationary
        {41, -104, 0, 37.0333085595, -1.2842256825, 139722.658048},           // below the horizon
    };
    for (const Case& c : cases) {
        auto r = geo::proc_geo_look_angles(F(40), F(-105), F(1600), F(c.lat), F(c.lon), F(c.h), S("WGS84"));
        ASSERT_TRUE(r.ok()) << outcome(r);
        EXPECT_NEAR(num(r, "azimuth"), c.azimuth, 1e-9);
        EXPECT_NEAR(num(r, "elevation"), c.elevation, 1e-9);
        EXPECT_NEAR(num(r, "slant_range"), c.range, 5e-12 * c.range);  // twelve digits kept
    }
}

TEST(LocalFrame, MessagesInCheckOrder) {
    const std::string pole = "the origin must not be a pole";
    struct Case {
        const char* what;
        qv::PyResult result;
        std::string expected;
    };
    // The place of the pole test differs between bodies. In geodetic_to_enu a bad longitude of the
    // point is reported before an origin at the pole; in enu_to_geodetic the pole is reported
    // before a NaN e. The "deep inside" row goes 7000 km down from the equator, past the centre,
    // and ends about 622 km beyond it.
    const Case cases[] = {
        {"enu: origin at a pole", geo::proc_geo_geodetic_to_enu(F(90), F(0), F(0), F(10), F(0), F(0), S("WGS84")), pole},
        {"enu: origin at 89.5", geo::proc_geo_geodetic_to_enu(F(89.5), F(0), F(0), F(10), F(0), F(0), S("WGS84")), "ok"},
        {"enu: point at a pole", geo::proc_geo_geodetic_to_enu(F(10), F(0), F(0), F(-90), F(0), F(0), S("WGS84")), "ok"},
        {"enu: origin lat 91 before the point", geo::proc_geo_geodetic_to_enu(F(91), F(0), F(0), F(nan), F(0), F(0), S("WGS84")),
         "the origin's lat must lie between -90 and 90 degrees"},
        {"enu: origin h", geo::proc_geo_geodetic_to_enu(F(0), F(0), F(nan), F(0), F(0), F(0), S("WGS84")),
         "the origin's h must be a finite number"},
        {"enu: point lon before the pole test", geo::proc_geo_geodetic_to_enu(F(90), F(0), F(0), F(0), F(999), F(0), S("WGS84")),
         "lon must be a longitude in degrees (-540 to 540)"},
        {"to geodetic: pole", geo::proc_geo_enu_to_geodetic(F(-90), F(0), F(0), F(nan), F(0), F(0), S("WGS84")), pole},
        {"to geodetic: e, n, u", geo::proc_geo_enu_to_geodetic(F(0), F(0), F(0), F(0), F(nan), F(0), S("WGS84")),
         "e, n and u must be a finite number"},
        {"to geodetic: 50000 km", geo::proc_geo_enu_to_geodetic(F(0), F(0), F(0), F(50000000), F(0), F(0), S("WGS84")), "ok"},
        {"to geodetic: beyond 50000 km", geo::proc_geo_enu_to_geodetic(F(0), F(0), F(0), F(0), F(-50000000.1), F(0), S("WGS84")),
         "the local coordinates must be at most 50000 km"},
        {"to geodetic: deep inside", geo::proc_geo_enu_to_geodetic(F(0), F(0), F(0), F(0), F(0), F(-7000000), S("WGS84")),
         "the point would lie deep inside the Earth"},
        {"look: pole", geo::proc_geo_look_angles(F(90), F(0), F(0), F(0), F(0), F(0), S("WGS84")), pole},
        {"look: same point", geo::proc_geo_look_angles(F(45), F(7), F(300), F(45), F(7), F(300), S("WGS84")),
         "the target must differ from the observer"},
        {"look: ellipsoid", geo::proc_geo_look_angles(F(45), F(7), F(300), F(45), F(7), F(300), S("Clarke")),
         "the ellipsoid must be WGS84 or GRS80"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.result), c.expected) << c.what;
}

}  // namespace

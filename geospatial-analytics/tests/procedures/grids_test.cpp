#include "geospatial-analytics/src/procedures/cartography/grids.hpp"

#include "geospatial-analytics/tests/procedures/body_results.hpp"

namespace {

using namespace body_results;

TEST(UtmZone, ZonesBandsAndTheNorwayAndSvalbardExceptions) {
    struct Case {
        double lat, lon;
        std::int64_t zone;
        const char* band;
        const char* hemisphere;
        double central_meridian;
    } cases[] = {
        {51.5, -0.13, 30, "U", "N", -3.0},
        {60, 5.3, 32, "V", "N", 9.0},  // Norway: not 31
        {78.2, 15.6, 33, "X", "N", 15.0},
        {72, 8.9, 31, "X", "N", 3.0},  // Svalbard starts at 72 N
        {71.9, 8.9, 32, "W", "N", 9.0},
        {84, 10, 33, "X", "N", 15.0},  // the closed upper bound: the 21st letter
        {-80, 0, 31, "C", "S", 3.0},
        {-33.9, 18.4, 34, "H", "S", 21.0},
        {0, 0, 31, "N", "N", 3.0},
        {-0.0, 0, 31, "N", "N", 3.0},  // the equator, -0.0 included, is north
        {10, 180, 1, "P", "N", -177.0},
        {10, -180, 1, "P", "N", -177.0},
        {10, 540, 1, "P", "N", -177.0},
        {10, 179, 60, "P", "N", 177.0},
        {64, 5, 31, "W", "N", 3.0},  // the Norway rule stops below 64 N
        {63.9, 12, 33, "V", "N", 15.0},  // and below 12 E
        {75, 42, 38, "X", "N", 45.0},  // the Svalbard rule stops below 42 E
        {75, -0.5, 30, "X", "N", -3.0},  // and needs 0 <= lon
    };
    for (const Case& c : cases) {
        const auto r = geo::proc_geo_utm_zone(F(c.lat), F(c.lon));
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon);
        EXPECT_EQ(keys(r), "zone band hemisphere central_meridian");
        EXPECT_EQ(kind(r, "zone"), "int");
        EXPECT_EQ(num(r, "zone"), c.zone);
        EXPECT_EQ(text(r, "band"), c.band);
        EXPECT_EQ(text(r, "hemisphere"), c.hemisphere);
        EXPECT_EQ(kind(r, "central_meridian"), "float");
        EXPECT_EQ(num(r, "central_meridian"), c.central_meridian);
    }
}

TEST(UtmZone, RefusesInOrder) {
    const auto bad = [](qv::PyValue lat, qv::PyValue lon) { return outcome(geo::proc_geo_utm_zone(lat, lon)); };
    const char* polar = "UTM covers latitudes from 80 S to 84 N (polar regions use UPS)";
    EXPECT_EQ(bad(F(84.1), F(10)), polar);
    EXPECT_EQ(bad(F(-80.1), F(10)), polar);
    EXPECT_EQ(bad(I(90), F(10)), polar);  // the poles pass the latitude check first
    EXPECT_EQ(bad(F(91), F(10)), "lat must lie between -90 and 90 degrees");
    EXPECT_EQ(bad(F(NAN), F(1000)), "lat must be a finite number");
    EXPECT_EQ(bad(F(95), F(1000)), "lat must lie between -90 and 90 degrees");
    EXPECT_EQ(bad(F(85), F(1000)), "lon must be a longitude in degrees (-540 to 540)");
    EXPECT_EQ(bad(F(0), qv::py_none()), "lon must be a finite number");
}

TEST(Mgrs, ReferencesAgreeWithGeoConvert) {
    // echo "LAT LON" | GeoConvert -m -p 0
    struct Case {
        double lat, lon;
        const char* mgrs;
    } cases[] = {
        {50, 10, "32UNA7166639109"},  // even zone: row letter offset by five
        {38.8977, -77.0365, "18SUJ2339407395"},
        {-33.8568, 151.2153, "56HLH3490052288"},  // false northing in the south
        {21, -158, "04QFJ0393222472"},            // two-digit zone
        {0, 3, "31NEA0000000000"},                // central meridian on the equator
        {-0.0001, 3, "31MEV0000099988"},
        {72.5, 8.5, "31XFA8436653151"},  // Svalbard zone 31
        {56.5, 3.5, "32VJH6162275290"},  // Norway zone 32, first column of JKLMNPQR
    };
    for (const Case& c : cases) {
        const auto r = geo::proc_geo_mgrs_encode(F(c.lat), F(c.lon), S("WGS84"));
        EXPECT_EQ(keys(r), "mgrs");
        EXPECT_EQ(text(r, "mgrs"), c.mgrs) << c.lat << " " << c.lon;
    }
    EXPECT_EQ(outcome(geo::proc_geo_mgrs_encode(F(85), F(10), S("WGS84"))),
              "UTM covers latitudes from 80 S to 84 N (polar regions use UPS)");
    EXPECT_EQ(outcome(geo::proc_geo_mgrs_encode(F(95), F(10), S("NAD27"))), "the ellipsoid must be WGS84 or GRS80");
}

}  // namespace

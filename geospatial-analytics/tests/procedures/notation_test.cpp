/*
 * Checks the conversions between notations: geohashes to and from coordinates,
 * degrees-minutes-seconds to and from decimal degrees, and map scales from distances. Where two
 * procedures are inverses, the output of one is fed to the other. Expected numbers are mostly
 * compared exactly, because the procedures promise the nearest double of an exact result or a
 * value rounded to twelve digits. The refusal tests pass several bad inputs at once, so that the
 * message shows which check runs first.
 */
#include "geospatial-analytics/src/procedures/notation/notation.hpp"

#include "geospatial-analytics/tests/procedures/body_results.hpp"

#include <cmath>

namespace {

using namespace body_results;

// Fixes the runtime types to two floats and an integer; a test that needs another type calls the
// procedure directly.
qv::PyResult encode(double lat, double lon, std::int64_t precision) {
    return geo::proc_geo_geohash_encode(F(lat), F(lon), I(precision));
}

// Twelve characters leave half sizes of 90 / 2^30 and 180 / 2^30 degrees, the small offsets in the
// table. The origin lies on a cell edge and goes to the upper cell, so its center is one half size
// above zero. The upper bounds have no cell beyond them and fall in the last one. Longitude -180
// is taken as 180, as are 540 and -540, hence a center just below 180.
TEST(Geohash, EncodesPointsAndExactCells) {
    struct Case {
        double lat, lon;
        std::int64_t precision;
        const char* geohash;
        double lat_center, lon_center;
    } cases[] = {
        {57.64911, 10.40744, 11, "u4pruydqqvj", 57.64911063015461, 10.407439693808556},
        {-33.8688, 151.2093, 6, "r3gx2f", -33.86810302734375, 151.2103271484375},
        {0, 0, 12, "s00000000000", 8.381903171539307e-08, 1.6763806343078613e-07},  // midpoints go up
        {90, 180, 12, "zzzzzzzzzzzz", 90 - 8.381903171539307e-08, 180 - 1.6763806343078613e-07},
        {-90, -180, 12, "pbpbpbpbpbpb", -90 + 8.381903171539307e-08, 180 - 1.6763806343078613e-07},
        {-90, 180, 12, "pbpbpbpbpbpb", -90 + 8.381903171539307e-08, 180 - 1.6763806343078613e-07},
        {-90, 540, 12, "pbpbpbpbpbpb", -90 + 8.381903171539307e-08, 180 - 1.6763806343078613e-07},
        {-90, -540, 12, "pbpbpbpbpbpb", -90 + 8.381903171539307e-08, 180 - 1.6763806343078613e-07},
    };
    for (const Case& c : cases) {
        const auto r = encode(c.lat, c.lon, c.precision);
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon);
        EXPECT_EQ(keys(r), "geohash lat_center lon_center lat_error lon_error");
        EXPECT_EQ(text(r, "geohash"), c.geohash);
        EXPECT_EQ(num(r, "lat_center"), c.lat_center);
        EXPECT_EQ(num(r, "lon_center"), c.lon_center);
        // Decoding gives the same four floats back.
        const auto d = geo::proc_geo_geohash_decode(S(c.geohash));
        EXPECT_EQ(keys(d), "lat_center lon_center lat_error lon_error");
        // Equality is exact, so encoding and decoding must arrive at the same cell bounds bit for
        // bit.
        for (const char* key : {"lat_center", "lon_center", "lat_error", "lon_error"})
            EXPECT_EQ(num(d, key), num(r, key)) << key;
    }
}

// A character carries five bits, dealt alternately to longitude and latitude with longitude first.
// Longitude thus gets the odd bit: one character gives 3 bits for longitude and 2 for latitude, so
// 180 / 8 and 90 / 4 are both 22.5.
TEST(Geohash, HalfSizesDependOnlyOnTheLength) {
    for (std::int64_t n = 1; n <= 12; ++n) {
        const auto r = encode(12.3, -45.6, n);
        EXPECT_EQ(text(r, "geohash").size(), static_cast<std::size_t>(n));
        // The integer division rounds down for latitude, while the added 1 below rounds up for
        // longitude. Dividing by a power of two is exact, so no tolerance is needed.
        EXPECT_EQ(num(r, "lat_error"), 90 / std::ldexp(1.0, static_cast<int>(5 * n / 2))) << n;
        EXPECT_EQ(num(r, "lon_error"), 180 / std::ldexp(1.0, static_cast<int>((5 * n + 1) / 2))) << n;
    }
    EXPECT_EQ(num(encode(1, 1, 1), "lat_error"), 22.5);
    EXPECT_EQ(num(encode(1, 1, 1), "lon_error"), 22.5);
}

TEST(Geohash, DecodesCaseInsensitively) {
    // Five characters make 25 bits, 13 for longitude and 12 for latitude, and 180 / 8192 equals 90
    // / 4096 = 0.02197265625.
    const auto r = geo::proc_geo_geohash_decode(S("9q8yy"));
    EXPECT_EQ(num(r, "lat_center"), 37.77099609375);
    EXPECT_EQ(num(r, "lon_center"), -122.40966796875);
    EXPECT_EQ(num(r, "lat_error"), 0.02197265625);
    EXPECT_EQ(num(r, "lon_error"), 0.02197265625);
    // The upper-case form of the first geohash in the encoding test must give the same center.
    const auto upper = geo::proc_geo_geohash_decode(S("U4PRUYDQQVJ"));
    EXPECT_EQ(num(upper, "lat_center"), 57.64911063015461);
    // The Kelvin sign lower-cases to k.
    EXPECT_EQ(num(geo::proc_geo_geohash_decode(S("\u212A")), "lat_center"),
              num(geo::proc_geo_geohash_decode(S("k")), "lat_center"));
}

TEST(Geohash, RefusesInOrder) {
    const char* precision = "the precision must be a whole number of characters from 1 to 12";
    EXPECT_EQ(outcome(encode(0, 0, 0)), precision);
    EXPECT_EQ(outcome(encode(0, 0, 13)), precision);
    // 2^70 does not fit a 64-bit integer, so it arrives as a big integer and must get the range
    // message, not a conversion error.
    mpz_class big;
    mpz_ui_pow_ui(big.get_mpz_t(), 2, 70);
    EXPECT_EQ(outcome(geo::proc_geo_geohash_encode(F(0), F(0), qv::int_value_from_bigint(big))), precision);
    // The value is whole but its type is float, which is refused.
    EXPECT_EQ(outcome(geo::proc_geo_geohash_encode(F(0), F(0), F(5.0))), precision);
    // Latitude is checked first, then longitude, then precision: this call is wrong in all three,
    // the next one in the last two.
    EXPECT_EQ(outcome(geo::proc_geo_geohash_encode(F(91), F(1000), F(5.0))), "lat must lie between -90 and 90 degrees");
    EXPECT_EQ(outcome(geo::proc_geo_geohash_encode(F(0), F(1000), I(0))), "lon must be a longitude in degrees (-540 to 540)");

    const char* length = "a geohash has 1 to 12 characters";
    const char* alphabet = "a geohash uses the characters 0-9 and b-z without a, i, l, o";
    EXPECT_EQ(outcome(geo::proc_geo_geohash_decode(S(""))), length);
    // Thirteen characters, all from the alphabet, so only the length can be at fault. A value that
    // is not text, as in the next call, gets the length message too.
    EXPECT_EQ(outcome(geo::proc_geo_geohash_decode(S("0123456789bcd"))), length);
    EXPECT_EQ(outcome(geo::proc_geo_geohash_decode(I(5))), length);
    EXPECT_EQ(outcome(geo::proc_geo_geohash_decode(S("u4pruaqqvj"))), alphabet);
    // Blanks are not trimmed at either end; they count as characters outside the alphabet.
    EXPECT_EQ(outcome(geo::proc_geo_geohash_decode(S(" u4pr"))), alphabet);
    EXPECT_EQ(outcome(geo::proc_geo_geohash_decode(S("u4pr "))), alphabet);
    // The length is counted in characters and not in bytes: the last letter takes two bytes in
    // UTF-8, and a byte count of 13 would give the length message instead.
    EXPECT_EQ(outcome(geo::proc_geo_geohash_decode(S("u4pruydqqvj\u00e9"))), alphabet);  // 12 characters
}

// Takes runtime values for the three numbers, so that a test can pass a float where an integer is
// required.
qv::PyResult dms(qv::PyValue d, qv::PyValue m, qv::PyValue s, const char* h) {
    return geo::proc_geo_dms_to_decimal(d, m, s, S(h));
}

// The sum is formed exactly and rounded once: 0 degrees 7 minutes 39 seconds is 459 / 3600 =
// 0.1275. The row with 59.999999999999 seconds falls about 2.8e-16 short of 46, far less than the
// spacing of doubles there, so 46.0 is its nearest double.
TEST(DmsToDecimal, ExactSumsAndTheirNearestDoubles) {
    struct Case {
        std::int64_t d, m;
        double s;
        const char* h;
        double decimal, radians;
    } cases[] = {
        {51, 28, 38, "N", 51.477222222222224, 0.898447017559},
        {0, 7, 39, "W", -0.1275, -0.00222529479629},
        {0, 0, 0, "S", 0.0, 0.0},
        {90, 0, 0, "N", 90.0, 1.57079632679},
        {180, 0, 0, "W", -180.0, -3.14159265359},
        {91, 0, 0, "E", 91.0, 1.58824961931},
        {45, 59, 59.999999999999, "E", 46.0, 0.802851455917},
        {10, 0, -0.0, "N", 10.0, 0.174532925199},
        {10, 0, 59.999, "N", 10.016666388888888, 0.17482380856},
    };
    for (const Case& c : cases) {
        const auto r = dms(I(c.d), I(c.m), F(c.s), c.h);
        SCOPED_TRACE(testing::Message() << c.d << " " << c.m << " " << c.s << " " << c.h);
        EXPECT_EQ(keys(r), "decimal radians");
        EXPECT_EQ(num(r, "decimal"), c.decimal);
        // Equality treats -0.0 and 0.0 as the same, so the sign bit is tested separately: zero
        // degrees south must not come out as -0.0.
        EXPECT_FALSE(std::signbit(num(r, "decimal")) && num(r, "decimal") == 0);
        EXPECT_EQ(num(r, "radians"), c.radians);
    }
}

TEST(DmsToDecimal, RefusesInOrder) {
    // All four inputs are wrong and the degrees are reported, so they are checked first.
    EXPECT_EQ(outcome(dms(I(-1), I(60), F(60), "X")), "degrees must be a whole number >= 0 (the hemisphere gives the sign)");
    EXPECT_EQ(outcome(dms(F(10.0), I(0), F(0), "N")), "degrees must be a whole number >= 0 (the hemisphere gives the sign)");
    EXPECT_EQ(outcome(dms(I(10), I(60), F(0), "N")), "minutes must be a whole number from 0 to 59");
    EXPECT_EQ(outcome(dms(I(10), I(-1), F(0), "N")), "minutes must be a whole number from 0 to 59");
    EXPECT_EQ(outcome(dms(I(10), I(0), F(NAN), "N")), "seconds must be a finite number");
    // The interval is half open: 60 is refused because it belongs to the next minute, and even a
    // tiny negative value is out.
    EXPECT_EQ(outcome(dms(I(10), I(0), F(60.0), "N")), "seconds must lie in [0, 60)");
    EXPECT_EQ(outcome(dms(I(10), I(0), F(-1e-9), "N")), "seconds must lie in [0, 60)");
    EXPECT_EQ(outcome(dms(I(10), I(0), F(1), "n")), "the hemisphere must be N, S, E or W");
    // The limit applies to the whole angle and not to the degrees alone: 90 degrees north passes
    // with zero seconds but not with 0.1.
    EXPECT_EQ(outcome(dms(I(90), I(0), F(0.1), "N")), "a latitude is at most 90 and a longitude at most 180 degrees");
    EXPECT_EQ(outcome(dms(I(91), I(0), F(0), "S")), "a latitude is at most 90 and a longitude at most 180 degrees");
    EXPECT_EQ(outcome(dms(I(180), I(0), F(1e-9), "E")), "a latitude is at most 90 and a longitude at most 180 degrees");
}

qv::PyResult to_dms(double decimal, const char* axis) { return geo::proc_geo_decimal_to_dms(F(decimal), S(axis)); }

// The number is split as the decimal it prints as: 0.477222 * 60 gives 28 minutes and 0.63332 * 60
// gives 37.9992 seconds. Splitting the binary value of 0.1 would leave a trace of seconds after
// the 6 minutes. Zero counts as north even when its sign bit is set.
TEST(DecimalToDms, SplitsTheShortestDecimalExactly) {
    struct Case {
        double decimal;
        const char* axis;
        std::int64_t d, m;
        double s;
        const char* h;
    } cases[] = {
        {51.477222, "latitude", 51, 28, 37.9992, "N"},
        {-0.1275, "longitude", 0, 7, 39.0, "W"},
        {0.1, "longitude", 0, 6, 0.0, "E"},  // 0.1 is taken as 1/10
        {12.5, "latitude", 12, 30, 0.0, "N"},
        {1e-07, "latitude", 0, 0, 0.00036, "N"},
        {-0.0, "latitude", 0, 0, 0.0, "N"},
        {90.0, "latitude", 90, 0, 0.0, "N"},
        {-180.0, "longitude", 180, 0, 0.0, "W"},
        {100.0, "longitude", 100, 0, 0.0, "E"},
    };
    for (const Case& c : cases) {
        const auto r = to_dms(c.decimal, c.axis);
        SCOPED_TRACE(testing::Message() << c.decimal << " " << c.axis);
        EXPECT_EQ(keys(r), "degrees minutes seconds hemisphere");
        EXPECT_EQ(kind(r, "degrees"), "int");
        EXPECT_EQ(kind(r, "minutes"), "int");
        EXPECT_EQ(num(r, "degrees"), c.d);
        EXPECT_EQ(num(r, "minutes"), c.m);
        EXPECT_EQ(num(r, "seconds"), c.s);
        EXPECT_EQ(text(r, "hemisphere"), c.h);
    }
}

// Seconds within about 5e-11 of 60 read 60.0 at twelve digits: they carry into
// the minutes and degrees, so the answer is a valid DMS that reads back.
TEST(DecimalToDms, SecondsThatRoundToSixtyCarry) {
    // In the third row the fraction gives 30.99999999999996 minutes, so the seconds are
    // 59.9999999999976 and read 60 at twelve digits; the minutes become 31 and the degrees stay.
    // The last row carries up to 90, which is still an allowed latitude.
    struct Case {
        double decimal;
        const char* axis;
        std::int64_t d, m;
        const char* h;
    } cases[] = {
        {10.999999999999999, "latitude", 11, 0, "N"},
        {-10.999999999999999, "longitude", 11, 0, "W"},
        {10.516666666666666, "latitude", 10, 31, "N"},  // into the minutes only
        {89.99999999999999, "latitude", 90, 0, "N"},
    };
    for (const Case& c : cases) {
        const auto r = to_dms(c.decimal, c.axis);
        SCOPED_TRACE(testing::Message() << c.decimal);
        EXPECT_EQ(num(r, "degrees"), c.d);
        EXPECT_EQ(num(r, "minutes"), c.m);
        EXPECT_EQ(num(r, "seconds"), 0.0);
        EXPECT_EQ(text(r, "hemisphere"), c.h);
        const auto back = geo::proc_geo_dms_to_decimal(I(c.d), I(c.m), F(0.0), S(c.h));
        // A carry moves the angle by no more than about 1.4e-14 degrees, well inside this
        // tolerance.
        EXPECT_NEAR(num(back, "decimal"), c.decimal, 1e-12);
    }
}

TEST(DecimalToDms, RefusesInOrder) {
    // The angle is checked before the axis, which is not a valid name here either. A boolean is
    // refused as well, although Python counts it as an integer.
    EXPECT_EQ(outcome(geo::proc_geo_decimal_to_dms(F(INFINITY), S("axis"))), "the angle must be a finite number");
    EXPECT_EQ(outcome(geo::proc_geo_decimal_to_dms(qv::py_bool(true), S("latitude"))), "the angle must be a finite number");
    // The axis name is case-sensitive and is checked before the range, since 500 would fail for
    // either axis.
    EXPECT_EQ(outcome(to_dms(500, "Latitude")), "the axis must be latitude or longitude");
    EXPECT_EQ(outcome(to_dms(90.5, "latitude")), "a latitude is at most 90 and a longitude at most 180 degrees in size");
    EXPECT_EQ(outcome(to_dms(-180.1, "longitude")), "a latitude is at most 90 and a longitude at most 180 degrees in size");
}

// The inputs are multiplied as the decimals they print as, and the product is rounded once: 0.07 *
// 3 is 7 / 100 * 3 = 0.21. The kilometre value is the ground distance divided by 1000.
TEST(MapScale, GroundDistanceIsTheNearestDoubleOfTheExactProduct) {
    struct Case {
        double map, scale, ground, km;
    } cases[] = {
        {0.042, 50000, 2100.0, 2.1},
        {0.012, 25000, 300.0, 0.3},
        {0.07, 3, 0.21, 0.00021},  // the product of the doubles is 0.21000000000000002
    };
    for (const Case& c : cases) {
        const auto r = geo::proc_geo_map_scale_ground_distance(F(c.map), F(c.scale));
        EXPECT_EQ(keys(r), "ground_distance ground_km");
        EXPECT_EQ(num(r, "ground_distance"), c.ground) << c.map;
        EXPECT_EQ(num(r, "ground_km"), c.km) << c.map;
    }
    // An integer denominator must give the same result as the float in the table.
    EXPECT_EQ(num(geo::proc_geo_map_scale_ground_distance(F(0.07), I(3)), "ground_distance"), 0.21);
    // Both inputs are out of range, which shows that the map distance is checked first.
    EXPECT_EQ(outcome(geo::proc_geo_map_scale_ground_distance(F(-0.01), F(0))), "the map distance must be a positive number");
    EXPECT_EQ(outcome(geo::proc_geo_map_scale_ground_distance(F(0.01), F(0))), "the scale denominator must be a positive number");
}

// The scale is ground over map and rf is the inverse ratio: 2500 / 0.05 = 50000 and 0.05 / 2500 =
// 2e-05. The last row does not divide evenly and shows the rounding to twelve digits.
TEST(MapScale, ScaleAndRepresentativeFractionFromTwoDistances) {
    struct Case {
        double map, ground, scale, rf;
    } cases[] = {
        {0.05, 2500, 50000.0, 2e-05},
        {0.032, 800, 25000.0, 4e-05},
        {0.06, 2500, 41666.6666667, 2.4e-05},
    };
    for (const Case& c : cases) {
        const auto r = geo::proc_geo_map_scale_from_distances(F(c.map), F(c.ground));
        EXPECT_EQ(keys(r), "scale rf");
        EXPECT_EQ(num(r, "scale"), c.scale) << c.map;
        EXPECT_EQ(num(r, "rf"), c.rf) << c.map;
    }
    const auto bad = [](double m, double g) { return outcome(geo::proc_geo_map_scale_from_distances(F(m), F(g))); };
    EXPECT_EQ(bad(0, 0), "the map distance must be a positive number");
    EXPECT_EQ(bad(0.1, INFINITY), "the ground distance must be a positive number");
    // Equal distances are refused too, so an accepted pair has a scale above 1.
    EXPECT_EQ(bad(2, 2), "the ground distance must exceed the map distance");
    EXPECT_EQ(bad(3, 2), "the ground distance must exceed the map distance");
}

}  // namespace

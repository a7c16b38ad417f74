// A number after a name and "#" ("Zorblat #12") numbers that name: the
// precision of a geohash or the zoom of a tile never takes it. The twin:
// the setting said in its own words ("with 10 characters") is read, the
// name's number beside it set aside. Names are made up.
#include <string>
#include <vector>

#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Case;
using geo_test::expect_all;
using geo_test::f64;
using geo_test::MadeUpWords;
using geo_test::num;

TEST(NameNumbers, ANamesNumberIsNoPrecision) {
    MadeUpWords words(0x6e616d65);
    std::vector<Case> cases;
    for (int k = 0; k < 6; ++k) {
        words.next_question();
        const std::string name = words.name();
        const double lat = words.between(-60.0, 60.0), lon = words.between(-170.0, 170.0);
        const int number = 4 + static_cast<int>(words.below(8)), precision = 5 + k % 4;
        const std::string point = num(lat, 4) + ", " + num(lon, 4);
        const std::string named = name + " #" + std::to_string(number);
        cases.push_back({"Geohash of " + named + " at " + point, ""});
        cases.push_back({"Geohash with " + std::to_string(precision) + " characters of " + named + " at " + point,
                         "geo_geohash_encode",
                         {{"lat", f64(std::stod(num(lat, 4)))},
                          {"lon", f64(std::stod(num(lon, 4)))},
                          {"precision", f64(precision)}}});
    }
    expect_all(cases);
}

}  // namespace

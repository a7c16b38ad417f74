// Two bare numbers written as one pair are one point, whatever word follows
// the pair: "from -33.87, 151.21 azimuth 120 degrees" never reads 151.21 as
// the azimuth and 120 as the longitude.
#include <string>
#include <vector>

#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Case;
using geo_test::judge;
using geo_test::MadeUpWords;
using geo_test::num;

TEST(SplitBarePairs, TheWordAfterAPairNamesTheNextValueNotItsLongitude) {
    MadeUpWords words(0x70616972);
    std::size_t solved = 0;
    for (int k = 0; k < 12; ++k) {
        words.next_question();
        const double lat = std::stod(num(words.between(-70.0, 70.0), 2));
        const double lon = std::stod(num(words.between(-179.0, 179.0), 2));
        const int azimuth = 1 + static_cast<int>(words.below(358));
        const int km = 5 + static_cast<int>(words.below(500));
        // the word after the pair: the azimuth's own, or one never seen
        const std::string label = k % 3 == 2 ? words.word() : "azimuth";
        const std::string q = "Geodesic destination from " + num(lat, 2) + ", " + num(lon, 2) + " " + label + " " +
                              std::to_string(azimuth) + " degrees, " + std::to_string(km) + " km?";
        const Case c{q, "geo_geodesic_destination",
                     {{"lat1", qv::json_from_f64(lat)}, {"lon1", qv::json_from_f64(lon)},
                      {"azimuth", qv::json_from_f64(azimuth)}, {"distance", qv::json_string(std::to_string(km) + " km")},
                      {"ellipsoid", qv::json_string("WGS84")}}};
        const std::string fault = judge(c);
        if (fault.empty()) ++solved;
        // a word never seen may leave the reading in doubt, never turn the pair
        if (k % 3 == 2 && fault.rfind("refused:", 0) == 0) continue;
        EXPECT_EQ(fault, "");
    }
    EXPECT_GE(solved, 8u);
}

}  // namespace

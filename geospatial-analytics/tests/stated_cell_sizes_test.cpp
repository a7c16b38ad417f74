// A size written before the thing asked of ("the one-degree cell", "a 2°
// zorblat") that the stated ends deny is a conflict: which one the person
// meant is unknown, so the question is refused and the message names both.
// The twin: a size the ends agree with is read, as if unsaid. Nouns are
// made up, so no word list can know them.
#include <string>
#include <vector>

#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Case;
using geo_test::expect_all;
using geo_test::f64;
using geo_test::MadeUpWords;
using geo_test::text;

TEST(StatedCellSizes, ASizeTheEndsDenyIsRefusedAndOneTheyAgreeWithIsRead) {
    MadeUpWords words(0x63656c6c);
    const std::string sizes[] = {"one-degree", "1-degree", "2-degree", "two-degree", "3\u00b0"};
    const double degrees[] = {1.0, 1.0, 2.0, 2.0, 3.0};
    std::vector<Case> cases;
    for (int k = 0; k < 10; ++k) {
        words.next_question();
        const std::string thing = k % 2 ? words.noun() : std::string("cell");
        const std::size_t s = static_cast<std::size_t>(k) % 5;
        const int lat = 10 + static_cast<int>(words.below(60)), lon = static_cast<int>(words.below(90));
        const int size = static_cast<int>(degrees[s]);
        auto ask = [&](int dlat, int dlon) {
            return "Area of the " + sizes[s] + " " + thing + " from " + std::to_string(lat) + "\u00b0 to " +
                   std::to_string(lat + dlat) + "\u00b0 N and " + std::to_string(lon) + "\u00b0 to " +
                   std::to_string(lon + dlon) + "\u00b0 E on WGS84";
        };
        const std::string denied = ask(size + 1, size);
        const geo_test::BriefReply r = geo_test::ask_briefly(denied);
        EXPECT_NE(r.outcome, "SOLVED") << denied;
        EXPECT_NE(r.message.find(sizes[s]), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("spans " + std::to_string(size + 1)), std::string::npos) << r.message;
        cases.push_back({ask(size, size + 1), ""});
        // the twin: the ends agree with the size
        cases.push_back({ask(size, size), "geo_graticule_cell_area",
                         {{"lat1", f64(lat)}, {"lat2", f64(lat + size)}, {"lon1", f64(lon)}, {"lon2", f64(lon + size)},
                          {"ellipsoid", text("WGS84")}}});
    }
    expect_all(cases);
}

}  // namespace

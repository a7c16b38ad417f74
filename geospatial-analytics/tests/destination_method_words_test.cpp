// A destination from a point, an azimuth and a distance is the geodesic's
// unless the question names the rhumb line ("rhumb line", "loxodrome",
// "constant heading", "steady course"): words both may be asked by ("where
// does it arrive") choose neither. The twin: the rhumb line named in any of
// its words gets the rhumb line's destination, or a refusal, never the
// geodesic's. Nouns are made up, so no word list can know them.
#include <string>
#include <vector>

#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Case;
using geo_test::expect_all;
using geo_test::f64;
using geo_test::fixed_text;
using geo_test::MadeUpWords;
using geo_test::text;

TEST(DestinationMethodWords, APlainDestinationIsTheGeodesicsAndTheRhumbLineNamedIsItsTwin) {
    MadeUpWords words(0x64697265);
    std::vector<Case> cases;
    for (int k = 0; k < 4; ++k) {
        words.next_question();
        const std::string thing = words.noun();
        const double lat = words.between(15.0, 50.0), lon = words.between(100.0, 160.0);
        const int azimuth = 10 + static_cast<int>(words.below(330)), km = 100 + static_cast<int>(words.below(2500));
        const std::string from = fixed_text(lat, 2) + " S, " + fixed_text(lon, 2) + " E";
        const std::string d = std::to_string(km) + " km", a = std::to_string(azimuth);
        const std::vector<std::pair<std::string, qv::JsonValue>> start = {
            {"lat1", f64(-std::stod(fixed_text(lat, 2)))}, {"lon1", f64(std::stod(fixed_text(lon, 2)))}};
        auto inputs = [&](const char* direction) {
            std::vector<std::pair<std::string, qv::JsonValue>> in = start;
            in.push_back({direction, f64(azimuth)});
            in.push_back({"distance", text(d)});
            in.push_back({"ellipsoid", text("GRS80")});
            return in;
        };
        for (const std::string& q :
             {"Where does the " + thing + " arrive after " + d + " from " + from + " at azimuth " + a + " on GRS80?",
              "The " + thing + " leaves " + from + " on azimuth " + a + " and goes " + d + ". Where is it now? GRS80."}) {
            cases.push_back({q, "geo_geodesic_destination", inputs("azimuth")});
        }
        for (const std::string& q :
             {"Where does the " + thing + " arrive after " + d + " from " + from + " on a rhumb line at bearing " + a +
                  " on GRS80?",
              "Where does the " + thing + " arrive after " + d + " from " + from + " keeping a constant heading of " + a +
                  " on GRS80?",
              "The " + thing + " leaves " + from + " on a steady course of " + a + " and goes " + d + ". Where is it now? GRS80.",
              "Following a loxodrome with bearing " + a + " for " + d + " from " + from + " (GRS80), where does the " + thing +
                  " end up?"}) {
            cases.push_back({q, "geo_rhumb_line_destination", inputs("bearing")});
        }
        // a course kept is a rhumb line's: answered as one, or refused
        const std::string kept = "The " + thing + " leaves " + from + " and keeps heading " + a + " degrees for " + d +
                                 ". Where is it now? GRS80.";
        const geo_test::BriefReply r = geo_test::ask_briefly(kept);
        if (r.outcome == "SOLVED") EXPECT_EQ(r.capability, "geo_rhumb_line_destination") << kept;
    }
    expect_all(cases);
}

}  // namespace

// "Mercator" with no central meridian and no latitude of true scale is the
// standard World Mercator (central meridian 0, true scale on the equator);
// a parameter the question speaks of without a value is never assumed.
// Values from pyproj (EPSG:3395 and +proj=merc definitions).
#include <string>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::SolvingQuestion;

TEST(WorldMercator, AParameterLeftUnsaidTakesTheStandardValue) {
    const SolvingQuestion cases[] = {
        {"Mercator x and y of 40.4168, -3.7038", "geo_mercator_forward",
         {{"x", {-412305.1300001266}}, {"y", {4898987.915137948}}}},
        // the true-scale latitude given, the central meridian not
        {"Mercator x and y of 40.4168, -3.7038, standard parallel 30", "geo_mercator_forward",
         {{"x", {-357365.8847932705}}, {"y", {4246202.687034901}}}},
        {"Mercator x/y for 35.6762, 139.6503 (GRS80)", "geo_mercator_forward",
         {{"x", {15545800.28512789}}, {"y", {4231237.6032369435}}}},
        {"Inverse Mercator of x = -412305.13 m, y = 4898987.92 m", "geo_mercator_inverse",
         {{"lat", {40.416800033382984}}, {"lon", {-3.703799999998862}}}},
    };
    for (const SolvingQuestion& c : cases) {
        const qv::JsonValue reply = geo_test::expect_solves(c);
        EXPECT_NE(qv::json_write(reply).find("World"), std::string::npos) << c.question;
    }
}

TEST(WorldMercator, AParameterSpokenOfWithoutAValueIsNeverAssumed) {
    geo_test::MadeUpWords words(3395);
    for (int k = 0; k < 12; ++k) {
        words.next_question();
        const std::string place = words.name();
        const std::string questions[] = {
            "Mercator x and y of 40.4168, -3.7038 on the standard parallel of the " + place + " sheet",
            "Mercator x and y of 40.4168, -3.7038 with the central meridian of " + place,
            "Mercator x and y of 40.4168, -3.7038, true scale where " + place + " lies",
        };
        for (const std::string& q : questions) {
            const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << q << "\n" << qv::json_write(reply);
        }
    }
}

}  // namespace

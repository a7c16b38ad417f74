// Profiles written as pairs joined by arrows ("0 -> 312, 4000 -> 286"): the
// distances and the heights along them, in metres; a unit the pairs or
// their heading write that the lists cannot take refuses the profile.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ProfileQuestions, ArrowPairsFillTheProfile) {
    const geo_test::ReadingCase cases[] = {
        {"Profile from the rampart (distance in m -> ground height in m):\n0 -> 312\n4000 -> 286\n8000 -> 251\n"
         "Observer eye height 1.7 m, target height 10 m, with earth curvature and refraction. Which points are visible?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,4000.0,8000.0],"z":[312.0,286.0,251.0],"observer_height":"1.7 m","target_height":"10 m",)"
         R"("curvature":"earth_refraction"})"},
        // a unit written on some values is the column's; kilometres become metres
        {"Line of sight along 0 km -> 120 m elevation, 0.2 km -> 118, 0.4 km \u2192 123, 0.6 km -> 115. Eye height "
         "1.6 m, target 0.5 m above the ground, no curvature. Which points can I see?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,200.0,400.0,600.0],"z":[120.0,118.0,123.0,115.0],"observer_height":"1.6 m",)"
         R"("target_height":"0.5 m","curvature":"none"})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) {
        const qv::JsonValue reply = geo_test::expect_read_into(model, c);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << c.question;
    }
}

TEST(ProfileQuestions, UnitsTheListsCannotTakeRefuse) {
    const char* questions[] = {
        // bare values under a heading in kilometres are no metres
        "Line of sight, profile (distance in km -> height in m): 0 -> 312, 4 -> 286, 8 -> 251, 12 -> 268. Eye height "
        "2 m, target height 10 m, no curvature. Which points are visible?",
        // a column in two units
        "Line of sight, profile 0 km -> 312 m, 4 km -> 286 ft, 8 km -> 251, 12 km -> 268. Eye height 2 m, target "
        "height 10 m, no curvature. Which points are visible?",
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
        ASSERT_NE(inputs, nullptr);
        EXPECT_EQ(qv::json_get(*inputs, "d"), nullptr) << q;
    }
}

}  // namespace

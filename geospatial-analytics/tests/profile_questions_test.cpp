// Profiles written as pairs joined by arrows ("0 -> 312, 4000 -> 286") or
// side by side with their units ("0 km 248 m, 1.5 km 231 m"): the
// distances and the heights along them, in metres; a unit the pairs or
// their heading write that the lists cannot take refuses the profile.
#include <string>
#include <utility>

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
        // each quantity with its unit, side by side, the pairs apart by commas or semicolons
        {"Ecology transect, can the hide see the pond? Profile: 0 km 248 m, 1.5 km 231 m, 3 km 205 m, 4.5 km 240 m. "
         "Eye height 2 m, target 2 m, no curvature.",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,1500.0,3000.0,4500.0],"z":[248.0,231.0,205.0,240.0],"observer_height":"2 m",)"
         R"("target_height":"2 m","curvature":"none"})"},
        {"Line of sight, curvature none, observer 1.7 m, target 2 m. Profile: 0 m 412 m; 150 m 398 m; 300 m 405 m; "
         "450 m 390 m",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,150.0,300.0,450.0],"z":[412.0,398.0,405.0,390.0],"observer_height":"1.7 m",)"
         R"("target_height":"2 m","curvature":"none"})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) geo_test::expect_read_and_solved(model, c);
}

// A heading of two columns with their units, then the pairs' values one
// after another; a refraction coefficient said as the capability's own
// chooses its correction.
TEST(ProfileQuestions, HeadedPairsAndTheStatedCoefficientAreRead) {
    const geo_test::ReadingCase cases[] = {
        {"Intervisibility between two survey stations. dist(km) elev(m) 0.0 248 1.5 231 3.0 205 4.5 240 6.0 215. "
         "Instrument height 1.5 m, target height 1.5 m, k = 0.13. How many points are visible?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,1500.0,3000.0,4500.0,6000.0],"z":[248.0,231.0,205.0,240.0,215.0],"observer_height":"1.5 m",)"
         R"("target_height":"1.5 m","curvature":"earth_refraction"})"},
        {"Microwave link path profile:\ndist(km) elev(m)\n0 312\n2.5 298\n5 305\n7.5 290\n10 300\nAntenna 12 m "
         "above ground, receiver 8 m, refraction coefficient 0.13. Which points are visible?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,2500.0,5000.0,7500.0,10000.0],"z":[312.0,298.0,305.0,290.0,300.0],"observer_height":"12 m",)"
         R"("target_height":"8 m","curvature":"earth_refraction"})"},
        // the columns named in brackets after a sentence of other things; each end's height by its end
        {"Radio planner here. Path profile, with earth curvature and refraction. Profile (distance km, ground m):\n"
         "0 412\n2 398\n4 405\n6 390\n8 401\n30 m tower at the far end, mast 35 m at my end. How many points are "
         "visible?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,2000.0,4000.0,6000.0,8000.0],"z":[412.0,398.0,405.0,390.0,401.0],"observer_height":"35 m",)"
         R"("target_height":"30 m","curvature":"earth_refraction"})"},
        // columns headed in feet are read in metres
        {"Hunting stand check, no curvature. Profile (distance ft, ground ft):\n0 620\n100 598\n200 571\n300 590\n"
         "400 560\nStand 15 ft, deer 3 ft. How many points are visible?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,30.48,60.96,91.44,121.92],"z":[188.976,182.2704,174.04080000000002,179.83200000000002,)"
         R"(170.68800000000002],"observer_height":"15 ft","target_height":"3 ft","curvature":"none"})"},
        // a heading's unit that the pairs write again converts them once
        {"Line of sight with Earth curvature and refraction, observer 2 m, target 2 m. Profile (distance in km -> "
         "height in m): 0 km -> 312 m, 4 km -> 286 m, 8 km -> 251 m, 12 km -> 266 m",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,4000.0,8000.0,12000.0],"z":[312.0,286.0,251.0,266.0],"observer_height":"2 m",)"
         R"("target_height":"2 m","curvature":"earth_refraction"})"},
        {"Line of sight over the estuary: d = [0, 5000, 10000, 15000, 20000], z = [10, 10, 12, 10, 10], observer "
         "height 1 m, target height 5 m, flat earth. How many points are visible?",
         "geo_line_of_sight_profile",
         R"({"d":[0,5000,10000,15000,20000],"z":[10,10,12,10,10],"observer_height":"1 m","target_height":"5 m",)"
         R"("curvature":"none"})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) geo_test::expect_read_and_solved(model, c);
    // with the correction the points at 3 and 6 km of the first profile are
    // hidden, and the point at 12 km of the profile in km only in metres
    const std::pair<std::size_t, std::string> answers[] = {
        {0, R"([["n_visible",2.0,""],["visible",[1.0,1.0,0.0,1.0,0.0],""]])"},
        {4, R"([["n_visible",2.0,""],["visible",[1.0,1.0,0.0,1.0],""]])"},
    };
    for (const auto& [k, values] : answers) {
        const qv::JsonValue reply = qv::answer_question(model, cases[k].question);
        const qv::JsonValue* answer = qv::json_get(reply, "answer");
        ASSERT_NE(answer, nullptr) << cases[k].question;
        EXPECT_EQ(qv::json_write(*qv::json_get(*answer, "values")), values) << cases[k].question;
    }
}

// Another coefficient, an effective Earth radius, or "standard refraction"
// with no coefficient are refused naming it; two heights at one end, or a
// heading whose distances do not rise, are not read.
TEST(ProfileQuestions, OtherRefractionAndUnrisingPairsRefuse) {
    const std::string profile =
        "Line of sight over the estuary: d = [0, 5000, 10000, 15000, 20000], z = [10, 10, 12, 10, 10], observer "
        "height 1 m, target height 5 m, ";
    const struct {
        std::string question;
        std::string said;  // in the refusal, or empty
    } cases[] = {
        {profile + "k = 0.25.", ""},
        {profile + "4/3 Earth.", "Earth radius 4/3 times"},
        {profile + "effective Earth radius factor 4/3.", "Earth radius 4/3 times"},
        {profile + "refraction coefficient 0.14.", "refraction coefficient of 0.14"},
        {profile + "standard refraction.", "standard refraction"},
        // both heights said at the same end
        {"Line of sight: d = [0, 500, 1000, 1500], z = [100, 120, 110, 105], 6 m pole at the far end, 12 m mast at "
         "the far end, curvature none.", ""},
        {"Line of sight: dist(m) elev(m) 248 0 231 100 205 200 240 300. Eye height 2 m, target 2 m, no curvature.", ""},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const auto& c : cases) {
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        if (!c.said.empty()) {
            EXPECT_NE(qv::json_get_string(reply, "message").find(c.said), std::string::npos) << qv::json_write(reply);
        }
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

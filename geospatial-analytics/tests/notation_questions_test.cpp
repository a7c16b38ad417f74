// Questions whose values are written in the notations people use (degrees,
// minutes and seconds in every style, thousands separators, scales, ranges,
// heights beside their points, numbers of context), read into the right
// inputs or refused.
#include <cmath>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::input_value;

double si_input(const qv::JsonValue& reply, std::string_view symbol) {
    const qv::JsonValue* v = input_value(reply, symbol);
    return v ? qv::json_number_f64(*v).value_or(NAN) : NAN;
}

std::string_view outcome_of(const qv::JsonValue& reply) { return qv::json_get_string(reply, "outcome"); }

// 52°42′07″N 8°55′29″W in decimal degrees.
constexpr double kLat = 52.0 + 42.0 / 60.0 + 7.0 / 3600.0;
constexpr double kLon = -(8.0 + 55.0 / 60.0 + 29.0 / 3600.0);

TEST(NotationQuestions, EveryDegreeMinuteSecondNotationIsAPoint) {
    const qv::DomainModel& model = geo::domain_model();
    for (std::string point : {"52°42'07\"N 8°55'29\"W", "52°42′07″N, 8°55′29″W", "52° 42' 07\" N, 8° 55' 29\" W",
                              "N52°42'07\" W008°55'29\"", "52 deg 42 min 7 sec N, 8 deg 55 min 29 sec W",
                              "52d42m07sN 8d55m29sW", "52 42 07 N  8 55 29 W", "52º42'07\"N 8º55'29\"W",
                              "latitude 52° 42′ 7″ north, longitude 8° 55′ 29″ west", "52:42:07N 8:55:29W"}) {
        const std::string question = "Web Mercator x and y of " + point;
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        ASSERT_EQ(outcome_of(reply), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_web_mercator_forward");
        EXPECT_NEAR(si_input(reply, "lat"), kLat, 1e-12);
        EXPECT_NEAR(si_input(reply, "lon"), kLon, 1e-12);
    }
}

// A height written beside a point is that point's: the station's 650 m is
// never the target's 400 km.
TEST(NotationQuestions, HeightsBelongToTheirPoints) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue reply = qv::answer_question(
        model, "Look angles from a ground station at -35.4, 149.0, altitude 650 m to a target at -34.0, 151.0, altitude 400 km");
    ASSERT_EQ(outcome_of(reply), "SOLVED") << qv::json_write(reply);
    EXPECT_EQ(si_input(reply, "lat0"), -35.4);
    EXPECT_EQ(si_input(reply, "h0"), 650.0);
    EXPECT_EQ(si_input(reply, "lat"), -34.0);
    EXPECT_EQ(si_input(reply, "h"), 400000.0);

    // an observer written other than as a point leaves the roles unsaid
    const qv::JsonValue satcom = qv::answer_question(
        model, "Boat at 14°35.0'N 061°04.0'W, antenna 6 m above the ellipsoid. The satellite is geostationary over "
               "63°00.0'W (latitude 0°, 35 786 km up). Azimuth and elevation?");
    EXPECT_NE(outcome_of(satcom), "SOLVED") << qv::json_write(satcom);
}

TEST(NotationQuestions, GroupedNumbersScalesAndRangesReadWhole) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue ecef = qv::answer_question(model, "Geocentric ECEF coordinates of 45 N 7 E, height 1,220 m, WGS84");
    ASSERT_EQ(outcome_of(ecef), "SOLVED") << qv::json_write(ecef);
    EXPECT_EQ(si_input(ecef, "h"), 1220.0);

    for (const char* scale : {"1:25 000", "1 : 25 000", "1:25,000"}) {
        const std::string question = std::string("On a ") + scale + " map the path measures 4.3 cm. How far is that on the ground?";
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        ASSERT_EQ(outcome_of(reply), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(si_input(reply, "scale"), 25000.0);
    }

    const qv::JsonValue cell = qv::answer_question(model, "Area of the cell 46–47°N and 7–8°E on WGS84");
    ASSERT_EQ(outcome_of(cell), "SOLVED") << qv::json_write(cell);
    EXPECT_EQ(si_input(cell, "lat1"), 46.0);
    EXPECT_EQ(si_input(cell, "lat2"), 47.0);
    EXPECT_EQ(si_input(cell, "lon1"), 7.0);
    EXPECT_EQ(si_input(cell, "lon2"), 8.0);
}

// Numbers of context are no stated values: the question reads as without them.
TEST(NotationQuestions, ContextNumbersAreNotValues) {
    const qv::DomainModel& model = geo::domain_model();
    for (const char* question : {"Web Mercator x and y of 52.2 N 0.12 E. Thanks, ext. 2231",
                                 "Web Mercator x and y of 52.2 N 0.12 E. Ticket #88213",
                                 "Web Mercator x and y of 52.2 N 0.12 E, at 14:30 UTC on 7 June 2024",
                                 "Question 5. Web Mercator x and y of 52.2 N 0.12 E",
                                 "14 of us want the Web Mercator x and y of 52.2 N 0.12 E"}) {
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        ASSERT_EQ(outcome_of(reply), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(si_input(reply, "lat"), 52.2);
        EXPECT_EQ(si_input(reply, "lon"), 0.12);
    }
}

}  // namespace

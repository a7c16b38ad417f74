// A line held on one compass heading is a rhumb line, however the heading is
// worded ("constant compass heading", "steady course"): the words that ask
// for the distance ("how far") leave the geodesic only as the default.
//
// Reference values: RhumbSolve -i, 49°11'N 123°10'W to 21°19'N 157°55'W on
// WGS84: azimuth 225.065487239073°, 4 377 582.795 m.
#include <optional>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ConstantHeading, AHeadingHeldIsARhumbLine) {
    const char* const questions[] = {
        "How far is it from 49°11'N 123°10'W to 21°19'N 157°55'W keeping a constant compass heading, and what heading?",
        "Holding a steady heading from 49°11′N, 123°10′W to 21°19′N, 157°55′W, what heading is that and how far?",
        "From 49°11'N 123°10'W to 21°19'N 157°55'W on a steady course: how far and which course?",
    };
    for (const char* q : questions) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        ASSERT_EQ(qv::json_get_string(reply, "capability"), "geo_rhumb_line_inverse") << qv::json_write(reply);
        const qv::JsonValue* distance = geo_test::output_value(reply, "distance");
        const qv::JsonValue* bearing = geo_test::output_value(reply, "bearing");
        ASSERT_NE(distance, nullptr);
        ASSERT_NE(bearing, nullptr);
        EXPECT_NEAR(qv::json_number_f64(*distance).value_or(0.0), 4377582.795, 0.01);
        EXPECT_NEAR(qv::json_number_f64(*bearing).value_or(0.0), 225.065487239, 1e-8);
    }
}

// Without words of a held heading, "how far" stays the shortest distance.
TEST(ConstantHeading, HowFarAloneStaysTheGeodesic) {
    const qv::JsonValue reply =
        qv::answer_question(geo::domain_model(), "How far is it from 49°11'N 123°10'W to 21°19'N 157°55'W?");
    EXPECT_NE(qv::json_get_string(reply, "capability"), "geo_rhumb_line_inverse") << qv::json_write(reply);
}

}  // namespace

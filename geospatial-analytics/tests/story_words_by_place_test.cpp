// A word of the person's story is no doubt, whatever the word: the name of
// a point before its values in brackets, "total" beside a result the
// capability gives. The same made-up word where a result is asked or a
// method named still refuses.
#include <algorithm>
#include <cmath>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

// An input as the reader read it, in the question's own units.
double read_input(const qv::JsonValue& reply, std::string_view symbol) {
    const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
    const qv::JsonValue* v = inputs ? qv::json_get(*inputs, symbol) : nullptr;
    return v ? qv::json_number_f64(*v).value_or(NAN) : NAN;
}

std::string filled(std::string shape, const std::string& a, const std::string& b) {
    shape.replace(shape.find("{a}"), 3, a);
    if (const std::size_t at = shape.find("{b}"); at != std::string::npos) shape.replace(at, 3, b);
    return shape;
}

// Two named points and the midpoint asked after them.
const std::string kStories[] = {
    "{a} (41.807 N, 2.444 W) y {b} (41.333 N, 3.156 W): punto medio sobre la geodésica, WGS84.",
    "{a} (latitud 41.807 N, longitud 2.444 O) y {b} (41.333 N, 3.156 O): punto medio sobre la geodésica y "
    "distancia total, WGS84.",
    "{a} (41.807 N, 2.444 W) and {b} (41.333 N, 3.156 W): midpoint on the geodesic and total distance, WGS84.",
    "Midpoint on the geodesic from {a} (41.807 N, 2.444 W) to {b} (41.333 N, 3.156 W) + total geodesic length in "
    "metres, WGS84?",
};

// The twins: the made-up word asked as the result, named as a method, or
// the whole of a result this capability does not give.
const std::string kTwins[] = {
    "What is the {a} of A (41.807 N, 2.444 W) and B (41.333 N, 3.156 W) on WGS84?",
    "A (41.807 N, 2.444 W) y B (41.333 N, 3.156 W): punto medio sobre la geodésica y {a} total, WGS84.",
    "A (41.807 N, 2.444 W) and B (41.333 N, 3.156 W): midpoint on the geodesic and the total {a}, WGS84.",
    "Midpoint on the geodesic from A (41.807 N, 2.444 W) to B (41.333 N, 3.156 W) + {a}, WGS84?",
    "Midpoint on the geodesic from A (41.807 N, 2.444 W) to B (41.333 N, 3.156 W) by the {a} method, WGS84?",
};

TEST(StoryWordsByPlace, NamesOfPointsAndTheWholeOfAResultSolve) {
    const qv::DomainModel& model = geo::domain_model();
    geo_test::MadeUpWords words(20261217);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        const std::string a = words.name();
        const std::string b = words.name();
        for (const std::string& shape : kStories) {
            const std::string question = filled(shape, a, b);
            SCOPED_TRACE(question);
            const qv::JsonValue reply = qv::answer_question(model, question);
            ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_geodesic_midpoint");
            // the two points, whichever order they are placed in
            const double lat1 = read_input(reply, "lat1");
            const double lat2 = read_input(reply, "lat2");
            EXPECT_NEAR(std::min(lat1, lat2), 41.333, 1e-9);
            EXPECT_NEAR(std::max(lat1, lat2), 41.807, 1e-9);
        }
    }
}

TEST(StoryWordsByPlace, TheSameWordAskedOrNamedAsAMethodRefuses) {
    const qv::DomainModel& model = geo::domain_model();
    geo_test::MadeUpWords words(20261218);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        const std::string a = words.word();
        for (const std::string& shape : kTwins) {
            const std::string question = filled(shape, a, "");
            SCOPED_TRACE(question);
            const qv::JsonValue reply = qv::answer_question(model, question);
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        }
    }
}

}  // namespace

namespace {

// A made-up convention the values are written in or on ("in the Zorblat
// notation", "on the Zorblat grid") is one no capability follows; the same
// word naming a thing of the story, and a convention the capability has,
// read as before.
TEST(StoryWordsByPlace, AMadeUpConventionRefusesAndItsTwinsSolve) {
    const qv::DomainModel& model = geo::domain_model();
    const std::string conventions[] = {
        "Convert 51 degrees 28 minutes 38 seconds N to decimal degrees in the {a} notation.",
        "What is the UTM zone of latitude -33.87, longitude 151.21 on the {a} system?",
        "What are the UTM easting and northing of 33.87 S 151.21 E on WGS84 in the {a} grid?",
    };
    const std::string stories[] = {
        "Convert 51 degrees 28 minutes 38 seconds N (the {a} trailhead) to decimal degrees.",
        "What is the UTM zone of the {a} hut at latitude -33.87, longitude 151.21?",
        "What are the UTM easting and northing of 33.87 S 151.21 E on WGS84 in the UTM grid, for the {a} survey?",
    };
    geo_test::MadeUpWords words(20261219);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        const std::string a = i % 2 == 0 ? words.name() : words.name() + "-" + words.name();
        for (const std::string& shape : conventions) {
            const std::string question = filled(shape, a, "");
            SCOPED_TRACE(question);
            const qv::JsonValue reply = qv::answer_question(model, question);
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            EXPECT_NE(qv::json_get_string(reply, "message").find(a), std::string::npos) << qv::json_write(reply);
        }
        for (const std::string& shape : stories) {
            const std::string question = filled(shape, a, "");
            SCOPED_TRACE(question);
            const qv::JsonValue reply = qv::answer_question(model, question);
            EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        }
    }
}

}  // namespace

namespace {

// A made-up kind of the result asked by its verb ("what is the Zorblat
// index?") is a result no capability gives; the capability's own kinds
// ("the beta index") read.
TEST(StoryWordsByPlace, AMadeUpKindOfAnAskedResultRefuses) {
    const qv::DomainModel& model = geo::domain_model();
    const std::string shape = "Network connectivity indices: edges = [0-1; 1-2; 2-3; 3-0; 0-2], what is the {a} index?";
    geo_test::MadeUpWords words(20261220);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        const std::string a = i % 2 == 0 ? words.name() : words.name() + "-" + words.name();
        const std::string question = filled(shape, a, "");
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
    const qv::JsonValue own = qv::answer_question(model, filled(shape, "beta", ""));
    EXPECT_EQ(qv::json_get_string(own, "outcome"), "SOLVED") << qv::json_write(own);
}

}  // namespace

// The plainest questions a newcomer types first (decimal degrees and
// nothing else), the distance between two points in every wording, and the
// asked result leading the answer.
//
// Reference values: the geodesic distances are the engine's own inverse
// problem asked through a compute request (checked against the published
// Paris-Berlin 879,699.3 m); the 1 x 1 degree square at the equator is the
// Planimeter example of GeographicLib's documentation (area
// 12308778361.469 m^2, perimeter 443770.917248 m); 40.446111 degrees is
// 40 deg 26 min 45.9996 s by hand (0.446111 x 60 = 26.76666, 0.76666 x 60).
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/engine/engine.hpp"

#include <gtest/gtest.h>

namespace {

struct Expected {
    std::string_view output;
    double value;
    double tolerance;
};

struct PlainQuestion {
    std::string_view question;
    std::string_view key;
    std::string_view primary;  // the answer's headline: the asked output
    std::vector<Expected> values;
};

// The reply's answer value of `output`, or nothing.
std::optional<double> output_number(const qv::JsonValue& reply, std::string_view output) {
    const qv::JsonValue* v = geo_test::output_value(reply, output);
    return v ? qv::json_number_f64(*v) : std::nullopt;
}

// The answer to a compute request: the reference the readings must meet.
qv::JsonValue compute_answer(const char* request) {
    qv::JsonParseResult parsed = qv::json_parse(request);
    EXPECT_FALSE(parsed.error) << request;
    return qv::json_parse(qv::answer_compute_request(geo::domain_model(), parsed.value)).value;
}

// An output of that answer.
double computed_output(const qv::JsonValue& answer, const char* request, std::string_view output) {
    const qv::JsonValue* values = qv::json_get(answer, "values");
    if (values) {
        for (const qv::JsonValue& v : values->items) {
            if (v.items.size() >= 2 && v.items[0].text == output) return qv::json_number_f64(v.items[1]).value_or(NAN);
        }
    }
    ADD_FAILURE() << "no " << output << " in the answer to " << request;
    return NAN;
}

double computed(const char* request, std::string_view output) {
    return computed_output(compute_answer(request), request, output);
}

double paris_berlin() {
    static const double d = computed(
        R"({"key":"geo_geodesic_midpoint","inputs":{"lat1":48.8566,"lon1":2.3522,"lat2":52.52,"lon2":13.405,"ellipsoid":"WGS84"},"target":null})",
        "distance");
    return d;
}

double new_york_london() {
    static const double d = computed(
        R"({"key":"geo_geodesic_midpoint","inputs":{"lat1":40.7128,"lon1":-74.006,"lat2":51.5074,"lon2":-0.1278,"ellipsoid":"WGS84"},"target":null})",
        "distance");
    return d;
}

void expect_solved_as(const PlainQuestion& row) {
    SCOPED_TRACE(std::string(row.question));
    const qv::JsonValue reply = qv::answer_question(geo::domain_model(), row.question);
    ASSERT_EQ(qv::json_get_string(reply, "capability"), row.key) << qv::json_write(reply);
    ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(qv::json_get_string(*answer, "target"), row.primary);
    const qv::JsonValue* values = qv::json_get(*answer, "values");
    ASSERT_TRUE(values && !values->items.empty());
    EXPECT_EQ(values->items.front().items.at(0).text, row.primary) << "the asked output leads";
    for (const Expected& e : row.values) {
        std::optional<double> x = output_number(reply, e.output);
        ASSERT_TRUE(x) << e.output;
        EXPECT_NEAR(*x, e.value, e.tolerance) << e.output;
    }
}

TEST(PlainQuestions, FirstQuestionsOfANewcomerSolveRight) {
    // the published Paris-Berlin geodesic, before it serves as the reference
    EXPECT_NEAR(paris_berlin(), 879699.3, 0.05);
    const char* east =
        R"({"key":"geo_geodesic_destination","inputs":{"lat1":40.7128,"lon1":-74.006,"azimuth":90,"distance":"50 mi","ellipsoid":"WGS84"},"target":null})";
    const qv::JsonValue east_answer = compute_answer(east);
    const double east_lat2 = computed_output(east_answer, east, "lat2");
    const double east_lon2 = computed_output(east_answer, east, "lon2");
    const std::vector<PlainQuestion> rows = {
        {"distance between 48.8566, 2.3522 and 52.52, 13.405", "geo_geodesic_midpoint", "distance",
         {{"distance", paris_berlin(), 1e-3}}},
        {"distance from 40.7128, -74.006 to 51.5074, -0.1278", "geo_geodesic_midpoint", "distance",
         {{"distance", new_york_london(), 1e-3}}},
        {"What is the distance between (48.8566, 2.3522) and (52.52, 13.405)?", "geo_geodesic_midpoint", "distance",
         {{"distance", paris_berlin(), 1e-3}}},
        {"destination point 50 miles due east of 40.7128, -74.006", "geo_geodesic_destination", "lat2",
         {{"lat2", east_lat2, 1e-9}, {"lon2", east_lon2, 1e-9}}},
        {"what is 40.446111 degrees in degrees minutes seconds?", "geo_decimal_to_dms", "degrees",
         {{"degrees", 40, 0}, {"minutes", 26, 0}, {"seconds", 45.9996, 1e-6}}},
        {"area of the polygon with corners (lat, lon) (0,0), (0,1), (1,1), (1,0) on the WGS84 ellipsoid",
         "geo_geodesic_polygon_area", "area", {{"area", 12308778361.469, 0.5}, {"perimeter", 443770.917248, 1e-5}}},
    };
    for (const PlainQuestion& row : rows) expect_solved_as(row);
}

// Between / from-to / how far / apart, with or without brackets: the
// geodesic. A rhumb word, or a bearing asked beside the distance: the rhumb
// line, whose name the answer gives.
TEST(PlainQuestions, TheDistanceOfTwoPointsIsTheGeodesicUnlessARhumbLineIsSaid) {
    const double rhumb = computed(
        R"({"key":"geo_rhumb_line_inverse","inputs":{"lat1":48.8566,"lon1":2.3522,"lat2":52.52,"lon2":13.405,"ellipsoid":"WGS84"},"target":null})",
        "distance");
    ASSERT_GT(std::fabs(rhumb - paris_berlin()), 100.0) << "the two lines must be told apart by their lengths";
    struct Case {
        const char* question;
        const char* key;
        double distance;
    };
    const Case cases[] = {
        {"how far apart are 48.8566, 2.3522 and 52.52, 13.405?", "geo_geodesic_midpoint", paris_berlin()},
        {"how far is 48.8566, 2.3522 from 52.52, 13.405", "geo_geodesic_midpoint", paris_berlin()},
        {"distance from (48.8566, 2.3522) to (52.52, 13.405)", "geo_geodesic_midpoint", paris_berlin()},
        // the word that numbers the question names no inverse problem
        {"Problem 3: distance from 48.8566, 2.3522 to 52.52, 13.405", "geo_geodesic_midpoint", paris_berlin()},
        {"rhumb line distance from 48.8566, 2.3522 to 52.52, 13.405", "geo_rhumb_line_inverse", rhumb},
        {"loxodrome distance between 48.8566, 2.3522 and 52.52, 13.405", "geo_rhumb_line_inverse", rhumb},
        {"distance on a constant bearing from 48.8566, 2.3522 to 52.52, 13.405", "geo_rhumb_line_inverse", rhumb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), c.question);
        ASSERT_EQ(qv::json_get_string(reply, "capability"), c.key) << qv::json_write(reply);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        std::optional<double> d = output_number(reply, "distance");
        ASSERT_TRUE(d);
        EXPECT_NEAR(*d, c.distance, 1e-3);
        if (std::string_view(c.key) == "geo_rhumb_line_inverse") {
            EXPECT_EQ(qv::json_get_string(reply, "message").substr(0, 10), "Rhumb-line");
        }
    }
}

// Pairs are latitude first unless the question names the longitude (or x)
// first; an angle with no axis is a latitude when it can be one, and the
// reading says so; a named axis is never overridden.
TEST(PlainQuestions, PairOrderAndAngleAxisFollowTheQuestionsWords) {
    struct Case {
        const char* question;
        const char* input;
        const char* read;  // the input as read, compact JSON
    };
    const Case cases[] = {
        {"area of the polygon with corners (lat, lon) (0,0), (0,2), (1,2), (1,0) on the WGS84 ellipsoid", "lats",
         "[0.0,0.0,1.0,1.0]"},
        {"area of the polygon with corners (lon, lat) (0,0), (0,2), (1,2), (1,0) on the WGS84 ellipsoid", "lats",
         "[0.0,2.0,2.0,0.0]"},
        {"area of the polygon with x/y corners (0,0), (0,2), (1,2), (1,0) on the WGS84 ellipsoid", "lats",
         "[0.0,2.0,2.0,0.0]"},
        {"distance from -74.006, 40.7128 (lon, lat) to -0.1278, 51.5074 (lon, lat)", "lat2", "51.5074"},
        {"what is 40.446111 degrees in degrees minutes seconds?", "axis", "\"latitude\""},
        {"what is 140.446111 degrees in degrees minutes seconds?", "axis", "\"longitude\""},
        {"what is longitude 40.446111 degrees in degrees minutes seconds?", "axis", "\"longitude\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), c.question);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
        const qv::JsonValue* read = inputs ? qv::json_get(*inputs, c.input) : nullptr;
        ASSERT_NE(read, nullptr) << qv::json_write(reply);
        EXPECT_EQ(qv::json_write(*read), c.read);
    }
    const qv::JsonValue assumed = qv::answer_question(geo::domain_model(), cases[4].question);
    const qv::JsonValue* said = qv::json_get(assumed, "assumed");
    ASSERT_TRUE(said && said->items.size() == 1) << qv::json_write(assumed);
    EXPECT_EQ(qv::json_get_string(said->items[0], "input"), "axis");
    EXPECT_NE(qv::json_get_string(said->items[0], "why").find("a latitude"), std::string_view::npos);
}

// The reading's target goes into the request, so the asked value is the
// answer's primary one and comes first; the request, computed again, gives
// the same value.
TEST(PlainQuestions, TheAskedResultLeadsTheAnswerAndTravelsInTheRequest) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue reply =
        qv::answer_question(model, "how far is it from 40.7128,-74.0060 to 51.5074,-0.1278 in km");
    ASSERT_EQ(qv::json_get_string(reply, "capability"), "geo_geodesic_midpoint") << qv::json_write(reply);
    ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED");
    const qv::JsonValue* request = qv::json_get(reply, "request");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(qv::json_get_string(*request, "target"), "distance");
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(qv::json_get_string(*answer, "solved_for"), "distance");
    // asked in km, it is given in km; the request computes it in metres
    EXPECT_EQ(qv::json_get_string(*answer, "unit"), "km");
    EXPECT_EQ(qv::json_get_string(*answer, "phrase"), "length of the geodesic between the two points");
    std::optional<double> value = qv::json_number_f64(*qv::json_get(*answer, "value"));
    ASSERT_TRUE(value);
    EXPECT_NEAR(*value * 1000.0, new_york_london(), 1e-3);
    std::vector<std::string> order;
    for (const qv::JsonValue& v : qv::json_get(*answer, "values")->items) order.push_back(v.items.at(0).text);
    EXPECT_EQ(order, (std::vector<std::string>{"distance", "lat_mid", "lon_mid"}));
    EXPECT_NEAR(computed(qv::json_write(*request).c_str(), "distance"), *value * 1000.0, 1e-6);
}

}  // namespace

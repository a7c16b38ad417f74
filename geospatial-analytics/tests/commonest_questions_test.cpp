// The commonest questions as people write them: how far one point is from
// another, with a made-up thing, place and code around each point. A
// capability that takes a network, a grid or a list is no candidate for such
// a question, however its words rank; the twins write that network, list or
// polygon, and are then never read as the distance between two points.
//
// Reference values: the engine's own answer to a compute request with the
// two points written out.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/choosing/held_values.hpp"
#include "qv-engine/src/engine/engine.hpp"

#include <gtest/gtest.h>

namespace {

struct Points {
    double lat1, lon1, lat2, lon2;
};

std::string fixed(double x, int decimals) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    return text;
}

// "53.4794N 2.2453W"
std::string lettered(double lat, double lon) {
    return fixed(std::fabs(lat), 4) + (lat < 0 ? "S " : "N ") + fixed(std::fabs(lon), 4) + (lon < 0 ? "W" : "E");
}

// A code of capitals, a hyphen and digits: "S-104", "KQ-17".
std::string code(geo_test::MadeUpWords& words) {
    std::string letters = words.name().substr(0, 1 + words.below(2));
    for (char& c : letters) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    return letters + "-" + std::to_string(10 + words.below(190));
}

// The geodesic distance between the points, from the engine's compute entry.
double geodesic_distance(const Points& p) {
    const std::string request = R"({"key":"geo_geodesic_midpoint","inputs":{"lat1":)" + fixed(p.lat1, 4) +
                                R"(,"lon1":)" + fixed(p.lon1, 4) + R"(,"lat2":)" + fixed(p.lat2, 4) + R"(,"lon2":)" +
                                fixed(p.lon2, 4) + R"(,"ellipsoid":"WGS84"},"target":"distance"})";
    qv::JsonParseResult parsed = qv::json_parse(request);
    EXPECT_FALSE(parsed.error) << request;
    const qv::JsonValue answer = qv::json_parse(qv::answer_compute_request(geo::domain_model(), parsed.value)).value;
    if (const qv::JsonValue* values = qv::json_get(answer, "values")) {
        for (const qv::JsonValue& v : values->items) {
            if (v.items.size() >= 2 && v.items[0].text == "distance") return qv::json_number_f64(v.items[1]).value_or(NAN);
        }
    }
    ADD_FAILURE() << "no distance in the answer to " << request;
    return NAN;
}

Points some_points(geo_test::MadeUpWords& words) {
    const double lat = words.between(-60.0, 60.0), lon = words.between(-170.0, 170.0);
    return {lat, lon, lat + words.between(-0.5, 0.5), lon + words.between(-0.5, 0.5)};
}

// The ways a distance between two points is asked, around made-up things.
std::vector<std::string> distance_questions(geo_test::MadeUpWords& words, const Points& p) {
    const std::string a = "(" + fixed(p.lat1, 4) + ", " + fixed(p.lon1, 4) + ")";
    const std::string b = "(" + fixed(p.lat2, 4) + ", " + fixed(p.lon2, 4) + ")";
    std::vector<std::string> asked;
    words.next_question();
    asked.push_back("How far is " + words.word() + " " + code(words) + " " + a + " from " + code(words) + " " + b +
                    " on WGS84?");
    words.next_question();
    asked.push_back("Distance from " + words.name() + " " + words.word() + " " + a + " to " + words.name() + " " +
                    words.word() + " " + b + "?");
    words.next_question();
    asked.push_back("How many km from the " + words.word() + " " + lettered(p.lat1, p.lon1) + " to " + words.word() + " " +
                    code(words) + " at " + lettered(p.lat2, p.lon2) + "?");
    asked.push_back("crow-flies distance from " + fixed(p.lat1, 4) + ", " + fixed(p.lon1, 4) + " to " + fixed(p.lat2, 4) +
                    ", " + fixed(p.lon2, 4));
    return asked;
}

TEST(CommonestQuestions, DistanceBetweenTwoPointsAroundMadeUpThingsIsTheGeodesic) {
    geo_test::MadeUpWords words(81);
    for (int round = 0; round < 6; ++round) {
        const Points p = some_points(words);
        const double expected = geodesic_distance(p);
        for (const std::string& question : distance_questions(words, p)) {
            SCOPED_TRACE(question);
            const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
            ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            ASSERT_EQ(qv::json_get_string(reply, "capability"), "geo_geodesic_midpoint") << qv::json_write(reply);
            EXPECT_EQ(qv::json_get_string(reply, "target"), "distance");
            const std::optional<qv::JsonValue> got = geo_test::output_value_si(reply, "distance");
            ASSERT_TRUE(got.has_value());
            EXPECT_NEAR(qv::json_number_f64(*got).value_or(NAN), expected, 1e-6 * expected);
        }
    }
}

// The twins: the question writes the network, the facilities, the stores
// or the polygon the other capability takes. It is read by that capability
// or refused, never answered as the distance between two of its points.
TEST(CommonestQuestions, TwinsThatWriteTheNetworkOrPolygonAreNeverTheTwoPointDistance) {
    geo_test::MadeUpWords words(8101);
    for (int round = 0; round < 6; ++round) {
        const Points p = some_points(words);
        const std::string a = "(" + fixed(p.lat1, 4) + ", " + fixed(p.lon1, 4) + ")";
        const std::string b = "(" + fixed(p.lat2, 4) + ", " + fixed(p.lon2, 4) + ")";
        words.next_question();
        const std::string thing = words.word();
        const std::vector<std::string> twins = {
            "Network (km): 0-1 3.5; 1-2 4; 2-3 2.5; 3-0 6. How far is " + thing + " " + code(words) + " " + a +
                " at node 0 from " + code(words) + " " + b + " at node 2 by road?",
            "Distance from each node to the nearest " + thing + " at nodes 1 and 3 of the network 0-1 2; 1-2 3; 2-3 4; 3-0 "
                "1.5 (km), and which " + thing + " is closest?",
            "Huff model: shoppers at node 0, " + thing + "s at nodes 1 and 2 " + a + " " + b +
                " with attractiveness 40, 25; streets 0-1 3; 1-2 4; 0-2 6 (min); alpha 1, beta 2. Distance and probability?",
            "How far around is the " + thing + " with corners " + a + ", " + b + ", (" + fixed(p.lat2 + 0.1, 4) + ", " +
                fixed(p.lon1, 4) + ") on WGS84?",
        };
        for (const std::string& question : twins) {
            SCOPED_TRACE(question);
            const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
            if (qv::json_get_string(reply, "outcome") != "SOLVED") continue;
            EXPECT_NE(qv::json_get_string(reply, "capability"), "geo_geodesic_midpoint") << qv::json_write(reply);
        }
    }
}

// What counts as a list: a point is two numbers joined by a comma, and the
// numbers of names and codes are no values.
TEST(CommonestQuestions, AListIsHeldOnlyWhereMoreThanTwoValuesOrRowsAreWritten) {
    struct Case {
        std::string_view question;
        bool list;
    };
    const Case cases[] = {
        {"How far is store S-104 (53.4794, -2.2453) from S-117 (53.4084, -2.1497) on WGS84?", false},
        {"crow-flies distance from 51.5074, -0.1278 to 51.5155, -0.0922", false},
        {"How many km from the epicentre 38.30N 142.37E to station MYG at 38.27N 140.90E?", false},
        {"We have clustered stores; how far is 48.8566, 2.3522 from 48.8606, 2.3376?", false},
        {"Road lengths (km): A-B 4; B-C 3", true},
        {"Corners (0, 0), (4, 0), (4, 3): area?", true},
        {"Streets 0-1 3 and 1-2 4 and 2-3 5: shortest route?", true},
        {"x = 1, 2, 3 and y = 4, 5, 6", true},
        {"edges [[0, 1], [1, 2]], facilities [0]", true},
        {"nodes 0 and 1 joined by 4.2 km, 1 and 2 by 3.1 km", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::holds_a_list(c.question, qv::read_typed_things(c.question)), c.list) << c.question;
    }
    // numbers whose commas may be decimal or a list's are values too
    const std::string_view commas = "gravity T 10,25,40,8,30,12 O 100,200,300,100,200,300 D 50,80,60,90,40,70";
    const std::vector<qv::TypedThing> refused{qv::typed_thing(qv::ThingKind::Refused, 10, 26, 0.0),
                                              qv::typed_thing(qv::ThingKind::Refused, 29, 52, 0.0),
                                              qv::typed_thing(qv::ThingKind::Refused, 55, commas.size(), 0.0)};
    EXPECT_EQ(commas.substr(29, 23), "100,200,300,100,200,300");
    EXPECT_TRUE(qv::holds_a_list(commas, refused));
}

}  // namespace

// Calls, geometries and JSON a developer pastes: a call whose arguments all
// name their parameters says by its name what it computes ("spatial_lag(...)",
// "webMercator.forward(...)"), and a call alone asks for what it returns; a
// WKT or GeoJSON polygon is a polygon, whose area "Area of" asks; a JSON
// object's keys name inputs with their unit after "_" or in brackets, its
// lists as written; edges as records are edges. An argument no input takes
// is a doubt that names it, never dropped. The reference values are computed
// apart (shoelace, the Mercator and ECEF formulas, Dijkstra and the
// row-standardised lag by hand).
#include <string>
#include <utility>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::SolvingQuestion;

TEST(CallsAndGeometryPastes, SolveToTheValuesComputedApart) {
    const SolvingQuestion cases[] = {
        // a polygon's area: WKT with or without a blank, an endpoint's query, GeoJSON
        {"Area of POLYGON((0 0, 30 0, 36 22, 8 27, 0 0))", "geo_polygon_compactness", {{"area", {728.0}}}},
        {"GET /area?wkt=POLYGON ((0 0, 200 15, 240 130, 90 160, 20 90, 0 0)) - what area should it return?",
         "geo_polygon_compactness", {{"area", {27000.0}}}},
        {R"(Area of {"type": "Polygon", "coordinates": [[[5, 5], [65, 10], [70, 60], [15, 55], [5, 5]]]})",
         "geo_polygon_compactness", {{"area", {2837.5}}}},
        // a call alone, every parameter named
        {"mercator(lat=48.2, lon=16.37, lon0=0, lat_ts=0, ellps='WGS84')", "geo_mercator_forward",
         {{"x", {1822300.0642858886}}, {"y", {6108322.788229387}}}},
        {"spatial_lag(y=[1, 2, 3, 4], W=[[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]], transform=\"row\")",
         "geo_spatial_lag", {{"lag", {2.0, 2.0, 3.0, 3.0}}}},
        {"webMercator.forward(lon=16.37, lat=48.2) -> x, y", "geo_web_mercator_forward",
         {{"x", {1822300.0642858886}}, {"y", {6140192.439289726}}}},
        // JSON objects: a unit after the key's last "_", lists and rows as written
        {R"(ECEF X, Y, Z for {"lat_deg": 48.8566, "lon_deg": 2.3522, "h_m": 35.0})", "geo_geodetic_to_ecef",
         {{"X", {4200937.804351204}}, {"Y", {172560.72143257968}}, {"Z", {4780107.699250484}}}},
        {R"(Service area from node 0: {"edges": [[0,1,3],[1,2,4],[2,3,2.5],[0,4,7],[4,5,1.5]], "source": 0, )"
         R"("cutoff_min": 8}. Which nodes are reachable?)",
         "geo_service_area", {{"reachable", {0, 1, 2, 4}}, {"count", {4}}}},
        {R"(Line of sight, no earth curvature: {"d [m]": [0, 400, 800, 1200, 1600], "z [m]": [50, 54, 60, 52, 55], )"
         R"("observer_height [m]": 1.5, "target_height [m]": 2} - which points are visible?)",
         "geo_line_of_sight_profile", {{"visible", {1, 1, 1, 0, 0}}}},
        // edges as an array of records
        {R"(Closest facility per node, facilities [0, 5], edges: [{"from": 0, "to": 1, "km": 3}, )"
         R"({"from": 1, "to": 2, "km": 4}, {"from": 2, "to": 3, "km": 2.5}, {"from": 0, "to": 4, "km": 7}, )"
         R"({"from": 4, "to": 5, "km": 1.5}])",
         "geo_closest_facility", {{"nearest", {0, 0, 0, 0, 5, 5}}, {"distance", {0, 3, 7, 9.5, 1.5, 0}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
}

// The value "Area of" names heads the answer of a polygon's capability,
// and a call alone is answered with what the capability gives first.
TEST(CallsAndGeometryPastes, TheNamedValueHeadsTheAnswer) {
    const std::pair<const char*, const char*> cases[] = {
        {"Area of POLYGON((0 0, 30 0, 36 22, 8 27, 0 0))", "area"},
        {"mercator(lat=48.2, lon=16.37, lon0=0, lat_ts=0, ellps='WGS84')", "x"},
        {"spatial_lag(y=[1, 2, 3, 4], W=[[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]], transform=\"row\")", "lag"},
    };
    for (const auto& [question, target] : cases) {
        EXPECT_EQ(qv::json_get_string(qv::answer_question(geo::domain_model(), question), "target"), target) << question;
    }
}

// A call that leaves its values' order to the function, or names too few of
// the parameters the ellipsoidal Mercator needs, is not read: "mercator"
// alone does not say Web Mercator.
TEST(CallsAndGeometryPastes, CallsThatDoNotSayEveryValueAreRefused) {
    for (const char* question : {"webMercator.forward(16.37, 48.2)", "mercator(lat=48.2, lon=16.37)",
                                 "Area of POLYGON((0 0, 30 0, 36 22, 8 27, 0 0), (10 5, 20 5, 20 10, 10 5))"}) {
        EXPECT_NE(qv::json_get_string(qv::answer_question(geo::domain_model(), question), "outcome"), "SOLVED")
            << question;
    }
}

// An argument named by a made-up word is no input: the reading names it and
// does not solve; a call named by made-up words says nothing it computes.
TEST(CallsAndGeometryPastes, MadeUpArgumentsAndNamesAreDoubts) {
    geo_test::MadeUpWords words(7603);
    for (int round = 0; round < 10; ++round) {
        words.next_question();
        const std::string argument = words.word();
        const std::string value = words.chance(0.5) ? std::to_string(1 + words.below(9)) : "'" + words.word() + "'";
        for (const std::string& question :
             {"spatial_lag(y=[1, 2, 3, 4], W=[[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]], transform=\"row\", " +
                  argument + "=" + value + ")",
              "mercator(lat=48.2, lon=16.37, lon0=0, lat_ts=0, ellps='WGS84', " + argument + "=" + value + ")"}) {
            const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << question;
            EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find("'" + argument + "'"), std::string::npos)
                << qv::json_write(reply);
        }
        const std::string named = words.word() + "_" + words.word() + "(lat=48.2, lon=16.37)";
        EXPECT_NE(qv::json_get_string(qv::answer_question(geo::domain_model(), named), "outcome"), "SOLVED") << named;
    }
}

// A JSON key made of made-up words names no input, whatever unit it carries:
// its value is not placed by its kind alone, and the reading names the key.
TEST(CallsAndGeometryPastes, MadeUpJsonKeysAreDoubts) {
    geo_test::MadeUpWords words(7605);
    for (int round = 0; round < 10; ++round) {
        words.next_question();
        const std::string key = words.word();
        const std::string written = words.chance(0.5) ? key + "_m" : key + " [m]";
        const std::string question =
            R"(ECEF X, Y, Z for {"lat_deg": 48.8566, "lon_deg": 2.3522, ")" + written + R"(": 35.0})";
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << question;
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find("'" + key + "'"), std::string::npos)
            << qv::json_write(reply);
    }
}

}  // namespace

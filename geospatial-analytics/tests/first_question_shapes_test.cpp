// One-line first questions: a result named, the inputs in a usual notation,
// words of the person's work around them. The capability is the one whose
// result the question names; the reading is checked against the engine's own
// computation on the inputs as the words say, and the person's words are
// made up by a seeded generator, so that no list of words can pass them.
//
// Reference values: every expected number is the engine's answer to a
// compute request with the inputs written out (Madrid-Barcelona 506.3 km
// is the published geodesic, 51°28'38.2" is 51.477278 by hand).
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/engine/engine.hpp"

#include <gtest/gtest.h>

namespace {

struct Value {
    std::string output;
    double value;
};

// The numeric outputs of a compute request's answer, by name.
double computed(const std::string& request, std::string_view output) {
    qv::JsonParseResult parsed = qv::json_parse(request);
    EXPECT_FALSE(parsed.error) << request;
    const qv::JsonValue answer =
        qv::json_parse(qv::answer_compute_request(geo::domain_model(), parsed.value)).value;
    if (const qv::JsonValue* values = qv::json_get(answer, "values")) {
        for (const qv::JsonValue& v : values->items) {
            if (v.items.size() >= 2 && v.items[0].text == output) return qv::json_number_f64(v.items[1]).value_or(NAN);
        }
    }
    ADD_FAILURE() << "no " << output << " in the answer to " << request;
    return NAN;
}

// The question is read as `key`, solved, headed by `target`, with `values`.
void expect_solved(const std::string& question, std::string_view key, std::string_view target,
                   const std::vector<Value>& values) {
    SCOPED_TRACE(question);
    const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
    ASSERT_EQ(qv::json_get_string(reply, "capability"), key) << qv::json_write(reply);
    ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    ASSERT_NE(answer, nullptr);
    const qv::JsonValue* listed = qv::json_get(*answer, "values");
    ASSERT_TRUE(listed && !listed->items.empty());
    EXPECT_EQ(listed->items.front().items.at(0).text, target) << "the asked result leads";
    for (const Value& v : values) {
        const qv::JsonValue* got = geo_test::output_value(reply, v.output);
        ASSERT_NE(got, nullptr) << v.output;
        const std::optional<double> x = qv::json_number_f64(*got);
        ASSERT_TRUE(x) << v.output;
        EXPECT_NEAR(*x, v.value, 1e-9 * std::max(1.0, std::fabs(v.value))) << v.output;
    }
}

std::string geohash_of(double lat, double lon, int precision) {
    char request[200];
    std::snprintf(request, sizeof request,
                  R"({"key":"geo_geohash_encode","inputs":{"lat":%.10g,"lon":%.10g,"precision":%d},"target":null})", lat,
                  lon, precision);
    qv::JsonParseResult parsed = qv::json_parse(request);
    const qv::JsonValue answer =
        qv::json_parse(qv::answer_compute_request(geo::domain_model(), parsed.value)).value;
    if (const qv::JsonValue* values = qv::json_get(answer, "values")) {
        for (const qv::JsonValue& v : values->items) {
            if (v.items.size() >= 2 && v.items[0].text == "geohash") return std::string(v.items[1].text);
        }
    }
    ADD_FAILURE() << "no geohash for " << request;
    return {};
}

std::string geodesic_request(double lat1, double lon1, double lat2, double lon2) {
    char request[240];
    std::snprintf(request, sizeof request,
                  R"({"key":"geo_geodesic_midpoint","inputs":{"lat1":%.10g,"lon1":%.10g,"lat2":%.10g,"lon2":%.10g,"ellipsoid":"WGS84"},"target":null})",
                  lat1, lon1, lat2, lon2);
    return request;
}

// The asked result chooses the capability; values and notations a newcomer
// writes first read whole.
TEST(FirstQuestionShapes, TheResultNamedChoosesAndTheValuesRead) {
    const std::string zone = R"({"key":"geo_utm_zone","inputs":{"lat":40.4168,"lon":-3.7038},"target":null})";
    const std::string ecef =
        R"({"key":"geo_geodetic_to_ecef","inputs":{"lat":35.6762,"lon":139.6503,"h":"40 m","ellipsoid":"WGS84"},"target":null})";
    const std::string mercator =
        R"({"key":"geo_mercator_forward","inputs":{"lat":40.4168,"lon":-3.7038,"lon0":0,"lat_ts":0,"ellipsoid":"WGS84"},"target":null})";
    const std::string web = R"({"key":"geo_web_mercator_forward","inputs":{"lat":48.8566,"lon":2.3522},"target":null})";
    const std::string ground =
        R"({"key":"geo_map_scale_ground_distance","inputs":{"map_distance":"4.36 cm","scale":500},"target":null})";
    const std::string gnomonic =
        R"({"key":"geo_gnomonic_forward","inputs":{"lat":64.1466,"lon":-21.9426,"lat0":50,"lon0":10,"R":"6371 km"},"target":null})";
    const std::string curvature =
        R"({"key":"geo_terrain_curvature","inputs":{"window":[[341.8,340.9,341.5],[341.1,340.2,340.7],[341.6,340.6,341.2]],"cell_size":"10 m"},"target":null})";
    const std::string madrid_barcelona = geodesic_request(40.4168, -3.7038, 41.3874, 2.1686);
    EXPECT_NEAR(computed(madrid_barcelona, "distance"), 506300.1, 0.5);
    struct Case {
        std::string question;
        const char* key;
        const char* target;
        std::vector<Value> values;
    };
    const std::vector<Case> cases = {
        // a stranded "in" ends the question; it is no unit of the longitude
        {"What UTM zone and band is 40.4168, -3.7038 in?", "geo_utm_zone", "zone",
         {{"zone", computed(zone, "zone")}, {"central_meridian", computed(zone, "central_meridian")}}},
        {"Which UTM zone and hemisphere does 40.4168, -3.7038 fall in?", "geo_utm_zone", "zone",
         {{"zone", computed(zone, "zone")}}},
        // values, then the notation they go to
        {"51°28'38.2\"N to decimal.", "geo_dms_to_decimal", "decimal", {{"decimal", 51.0 + 28.0 / 60 + 38.2 / 3600}}},
        {"45°38'27\" S in decimal degrees?", "geo_dms_to_decimal", "decimal", {{"decimal", -(45.0 + 38.0 / 60 + 27.0 / 3600)}}},
        // labels with digits name the points; they are no values
        {"How far is depot D-12 (40.4168, -3.7038) from depot D-40 (41.3874, 2.1686) on WGS84?",
         "geo_geodesic_midpoint", "distance", {{"distance", computed(madrid_barcelona, "distance")}}},
        // a result's symbol names it where the capability is named beside it
        {"Geocentric X, Y, Z of lat 35.6762, lon 139.6503, h = 40 m on WGS84", "geo_geodetic_to_ecef", "X",
         {{"X", computed(ecef, "X")}, {"Z", computed(ecef, "Z")}}},
        {"Mercator x and y of 40.4168, -3.7038 with central meridian 0 and true scale at the equator on WGS84",
         "geo_mercator_forward", "x", {{"x", computed(mercator, "x")}, {"y", computed(mercator, "y")}}},
        {"3857 coords for 48.8566, 2.3522", "geo_web_mercator_forward", "x", {{"y", computed(web, "y")}}},
        // of results that all say "area", the one the word is the symbol of
        {"Area of the polygon (0,0), (4,0), (4,3), (0,3)", "geo_polygon_compactness", "area", {{"area", 12.0}}},
        // where a point plots, its results named by their symbols after the verb
        {"Gnomonic chart centred at 50° N, 10° E, sphere of radius 6371 km. Where does Reykjavik "
         "(64.1466 N, 21.9426 W) plot, x and y in metres?",
         "geo_gnomonic_forward", "x", {{"x", computed(gnomonic, "x")}, {"y", computed(gnomonic, "y")}}},
        // the name asked after pasted rows, its method in brackets
        {"Is the pad in a hollow? 10 m DEM window, row 0 north (m):\n341.8  340.9  341.5\n341.1  340.2  340.7\n"
         "341.6  340.6  341.2\nTotal, profile and plan curvature (Zevenbergen-Thorne)?",
         "geo_terrain_curvature", "curvature",
         {{"curvature", computed(curvature, "curvature")}, {"plan", computed(curvature, "plan")}}},
        // a word in the denominator's place shows the form asked, no value
        {"Two farms are 18 km apart and 7.2 cm apart on my map. What is the scale of the map (like 1:something)?",
         "geo_map_scale_from_distances", "scale", {{"scale", 250000.0}}},
        // the scale is stated, so the question does not ask for it
        {"The recorded subdivision plat is drawn at 1:500. Lot 12's frontage measures 4.36 cm on the plat. "
         "Frontage on the ground?",
         "geo_map_scale_ground_distance", "ground_distance", {{"ground_distance", computed(ground, "ground_distance")}}},
    };
    for (const Case& c : cases) expect_solved(c.question, c.key, c.target, c.values);
}

// What the same shapes must not read: a value that may be inches, points
// in pairs that may be degrees, and a named method whose inputs are missing.
TEST(FirstQuestionShapes, DoubtsThatRemainStillRefuse) {
    struct Case {
        const char* question;
        const char* key;      // the capability shown, or empty for any
        const char* outcome;
    };
    const Case cases[] = {
        // "in" opened by the verb is a length in inches, never a bare number
        {"What is the map distance of 3 in?", "", "NEEDS_INPUT"},
        // pairs that may be latitudes and longitudes: planar or geodesic is not said
        {"What is the area of the polygon with vertices (52.1, 4.3), (52.2, 4.4), (52.0, 4.5)?", "", "AMBIGUOUS"},
        // the ellipsoidal Mercator is shown, with what it lacks, not Web Mercator
        {"Mercator x and y of 40.4168, -3.7038 on its own standard parallel", "geo_mercator_forward", "NEEDS_INPUT"},
        // the asked X is the input of the inverse: the forward conversion is shown
        {"Geocentric X, Y, Z of B = 48.8566, L = 2.3522, h = 35 m", "geo_geodetic_to_ecef", "NEEDS_INPUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), c.question);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), c.outcome) << qv::json_write(reply);
        if (*c.key) EXPECT_EQ(qv::json_get_string(reply, "capability"), c.key) << qv::json_write(reply);
    }
}

// The shapes with made-up words of the person's work: an N-character
// geohash "for the <thing> at", points labelled "<CAPS>-<digits>", the zone
// "of the <thing> ... in?".
TEST(FirstQuestionShapes, MadeUpWordsAroundThePlainShapes) {
    geo_test::MadeUpWords words(0x5eedf17e);
    for (int round = 0; round < 12; ++round) {
        words.next_question();
        const double lat1 = std::round(words.between(-60.0, 60.0) * 1e4) / 1e4;
        const double lon1 = std::round(words.between(-170.0, 170.0) * 1e4) / 1e4;
        const double lat2 = std::round((lat1 + words.between(-2.0, 2.0)) * 1e4) / 1e4;
        const double lon2 = std::round((lon1 + words.between(-2.0, 2.0)) * 1e4) / 1e4;
        char point1[64], point2[64];
        std::snprintf(point1, sizeof point1, "%.4f, %.4f", lat1, lon1);
        std::snprintf(point2, sizeof point2, "%.4f, %.4f", lat2, lon2);
        const int precision = 5 + static_cast<int>(words.below(6));
        const std::string thing = words.word();
        const std::string hash = geohash_of(lat1, lon1, precision);
        expect_solved(std::to_string(precision) + "-character geohash for the " + thing + " at " + point1 + "?",
                      "geo_geohash_encode", "geohash", {});
        {
            const qv::JsonValue reply = qv::answer_question(
                geo::domain_model(), std::to_string(precision) + "-character geohash for the " + thing + " at " + point1 + "?");
            const qv::JsonValue* got = geo_test::output_value(reply, "geohash");
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->text, hash);
        }
        std::string caps = words.name().substr(0, 2);
        caps[1] = static_cast<char>(caps[1] - 'a' + 'A');
        const std::string noun = words.word();
        const std::string label1 = caps + "-" + std::to_string(1 + words.below(99));
        const std::string label2 = caps + "-" + std::to_string(100 + words.below(899));
        const std::string distance_request = geodesic_request(lat1, lon1, lat2, lon2);
        expect_solved("How far is " + noun + " " + label1 + " (" + point1 + ") from " + noun + " " + label2 + " (" +
                          point2 + ") on WGS84?",
                      "geo_geodesic_midpoint", "distance", {{"distance", computed(distance_request, "distance")}});
        char zone_request[200];
        std::snprintf(zone_request, sizeof zone_request,
                      R"({"key":"geo_utm_zone","inputs":{"lat":%.4f,"lon":%.4f},"target":null})", lat1, lon1);
        expect_solved("What UTM zone and band is the " + words.word() + " at " + point1 + " in?", "geo_utm_zone", "zone",
                      {{"zone", computed(zone_request, "zone")}});
    }
}

}  // namespace

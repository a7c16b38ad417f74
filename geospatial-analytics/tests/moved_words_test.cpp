// Questions rewritten so that their words move the answer: roles swapped in
// words with the order kept, the order swapped with the words kept, a
// labelled item before a point, an item left out, a direction in another
// base, a length in another unit, a result stated before the question. Each
// row's answer must be the engine's own computation of the inputs as the
// words change them, or a refusal where no sound reading exists: a reader
// that follows the order and not the words answers a wrong SOLVED value.
//
// One table for every kind of change: a row is the change, the question and
// the request its words amount to (null where only a refusal is right, with
// what the refusal must name).
#include <algorithm>
#include <cmath>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/capability_requests.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/engine/engine.hpp"

#include <gtest/gtest.h>

namespace {

struct MovedWords {
    const char* change;
    const char* question;
    const char* request;  // {"key": ..., "inputs": {...}}; null: the question must be refused
    const char* names = nullptr;  // words the refusal must name, where one is named
};

constexpr MovedWords kRows[] = {
    // one item left out, in words the leaving out may be written in
    {"left out", "Mean centre of A(1, 2), B(3, 4), C(5, 9), D(7, 1), excluding B",
     R"({"key": "geo_mean_center_standard_distance", "inputs": {"x": [1, 5, 7], "y": [2, 9, 1]}})"},
    {"left out by a noun", "Mean centre of A(1, 2), B(3, 4), C(5, 9), D(7, 1), except station B",
     R"({"key": "geo_mean_center_standard_distance", "inputs": {"x": [1, 5, 7], "y": [2, 9, 1]}})"},
    {"left out by a noun", "Mean centre of A(1, 2), B(3, 4), C(5, 9), D(7, 1), but leave out well D",
     R"({"key": "geo_mean_center_standard_distance", "inputs": {"x": [1, 3, 5], "y": [2, 4, 9]}})"},
    // a leaving out turned by a negation keeps what it names
    {"kept", "Mean centre of A(1, 2), B(3, 4), C(5, 9), D(7, 1); do not leave out D",
     R"({"key": "geo_mean_center_standard_distance", "inputs": {"x": [1, 3, 5, 7], "y": [2, 4, 9, 1]}})"},
    {"kept", "Mean centre of A(1, 2), B(3, 4), C(5, 9), D(7, 1); never drop D",
     R"({"key": "geo_mean_center_standard_distance", "inputs": {"x": [1, 3, 5, 7], "y": [2, 4, 9, 1]}})"},
    // a leaving out in doubt, or of what no label names, is refused
    {"in doubt", "Mean centre of A(1, 2), B(3, 4), C(5, 9), D(7, 1); maybe drop D?", nullptr},
    {"unnamed item", "Mean centre of A(1, 2), B(3, 4), C(5, 9), D(7, 1), leaving out the largest one", nullptr},
    {"item not stated", "Mean centre of A(1, 2), B(3, 4), C(5, 9), D(7, 1), except station E", nullptr},
    // an item picked by the order of the one list's values is left out; a
    // pick that ties, or among several lists, or by place is refused, never
    // answered with every item
    {"picked by rank", "Rank-size rule for Metro 8900000, Lakeside 2100000, Hill 900000, Dale 500000, Vale 300000, "
     "leaving out the largest city",
     R"({"key": "geo_rank_size_rule", "inputs": {"populations": [2100000, 900000, 500000, 300000]}})"},
    {"picked by rank", "Rank-size rule for populations 8900000, 2100000, 900000, 500000, 300000, without the smallest town",
     R"({"key": "geo_rank_size_rule", "inputs": {"populations": [8900000, 2100000, 900000, 500000]}})"},
    {"pick ties", "Rank-size rule for populations 8900000, 8900000, 900000, 500000, excluding the largest city", nullptr},
    {"picked among two lists", "Density gradient: rings at 1, 2, 3, 4 km have densities 12000, 8100, 5400, 3600; "
     "leaving out the largest ring", nullptr},
    {"picked by place", "Density gradient: rings at 1, 2, 3, 4 km have densities 12000, 8100, 5400, 3600; dropping the outer ring",
     nullptr},
    // a result stated before the question is context: the question after it is the one asked
    {"result stated first", "Geary's C came out 0.8; now Moran's I of values 1, 2, 3, 4 with row-standardised weights "
     "[[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]]",
     R"({"key": "geo_morans_i", "inputs": {"y": [1, 2, 3, 4], "W": [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]], "transform": "row"}})"},
    {"result stated first", "last time Moran's I was 0.31, now compute Geary's C for values 1, 2, 3, 4 with row-standardised "
     "weights [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]]",
     R"({"key": "geo_gearys_c", "inputs": {"y": [1, 2, 3, 4], "W": [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]], "transform": "row"}})"},
    {"result stated first", "Geary's C came out 0.8. This time Moran's I of values 1, 2, 3, 4 with row-standardised weights "
     "[[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]]",
     R"({"key": "geo_morans_i", "inputs": {"y": [1, 2, 3, 4], "W": [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]], "transform": "row"}})"},
    {"result stated first", "the mean centre we got was (3, 4); now the standard distance of points (1, 2), (3, 4), (5, 9), (7, 1)",
     R"({"key": "geo_mean_center_standard_distance", "inputs": {"x": [1, 3, 5, 7], "y": [2, 4, 9, 1]}})"},
    // a value stated as an input before "now" is no result: it is still weighed, and here no input takes it
    {"value stated first", "The bandwidth is 2.5; now compute Moran's I of values 1, 2, 3, 4 with row-standardised weights "
     "[[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]]", nullptr},
    // a name set apart from another is the one asked
    {"named apart", "Local Gi* (not the plain Gi) of values 1, 2, 3, 4 with weights [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]]",
     R"({"key": "geo_local_getis_ord_gi", "inputs": {"y": [1, 2, 3, 4], "W": [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]],
         "statistic": "gi_star"}})"},
    // roles bound by the words, whatever order the points are stated in
    {"roles in words", "A is 50 N 1 W; B is 48 N 5 W. Rhumb-line bearing from A to B? WGS84",
     R"({"key": "geo_rhumb_line_inverse", "inputs": {"lat1": 50, "lon1": -1, "lat2": 48, "lon2": -5, "ellipsoid": "WGS84"}})"},
    {"roles swapped in words", "A is 50 N 1 W; B is 48 N 5 W. Rhumb-line bearing from B to A? WGS84",
     R"({"key": "geo_rhumb_line_inverse", "inputs": {"lat1": 48, "lon1": -5, "lat2": 50, "lon2": -1, "ellipsoid": "WGS84"}})"},
    {"order swapped", "B is 48 N 5 W; A is 50 N 1 W. Rhumb-line bearing from A to B? WGS84",
     R"({"key": "geo_rhumb_line_inverse", "inputs": {"lat1": 50, "lon1": -1, "lat2": 48, "lon2": -5, "ellipsoid": "WGS84"}})"},
    {"heights in turn", "ENU of 47.12 N 8.25 E relative to the origin 47.1 N 8.2 E, origin and point heights 500 m and 12000 m, WGS84",
     R"({"key": "geo_geodetic_to_enu", "inputs": {"lat0": 47.1, "lon0": 8.2, "h0": "500 m", "lat": 47.12, "lon": 8.25,
         "h": "12000 m", "ellipsoid": "WGS84"}})"},
    {"heights in turn swapped", "ENU of 47.12 N 8.25 E relative to the origin 47.1 N 8.2 E, point and origin heights 500 m and 12000 m, WGS84",
     R"({"key": "geo_geodetic_to_enu", "inputs": {"lat0": 47.1, "lon0": 8.2, "h0": "12000 m", "lat": 47.12, "lon": 8.25,
         "h": "500 m", "ellipsoid": "WGS84"}})"},
    {"lists named by their words", "Density gradient: density at 1, 2, 3, 4, 5 km from the centre is 12000, 8100, 5500, 3700, 2500 per km2",
     R"({"key": "geo_density_gradient", "inputs": {"r": [1, 2, 3, 4, 5], "D": [12000, 8100, 5500, 3700, 2500]}})"},
    // a labelled item before a point, and the first item named with words after its value
    {"labelled item", "Geohash of well 7 at 48.8566 N 2.3522 E", nullptr},
    {"labelled item", "Geohash of well 7 at 48.8566 N 2.3522 E, precision 5",
     R"({"key": "geo_geohash_encode", "inputs": {"lat": 48.8566, "lon": 2.3522, "precision": 5}})"},
    {"words after the first value", "Rank-size rule: Metro 8900000 residents, Lakeside 2100000, Hillcrest 1500000, Riverton 900000, Bayview 650000",
     R"({"key": "geo_rank_size_rule", "inputs": {"populations": [8900000, 2100000, 1500000, 900000, 650000]}})"},
    // a direction in another base
    {"direction from another base", "Geodesic destination from 48.8566 N 2.3522 E, bearing 30 west of north, distance 25 km, WGS84",
     R"({"key": "geo_geodesic_destination", "inputs": {"lat1": 48.8566, "lon1": 2.3522, "azimuth": 330, "distance": "25 km", "ellipsoid": "WGS84"}})"},
    {"quadrant bearing", "Geodesic destination from 48.8566 N 2.3522 E, bearing N 30 W, distance 25 km, WGS84",
     R"({"key": "geo_geodesic_destination", "inputs": {"lat1": 48.8566, "lon1": 2.3522, "azimuth": 330, "distance": "25 km", "ellipsoid": "WGS84"}})"},
    {"base without a sense", "Geodesic destination from 48.8566 N 2.3522 E, bearing 60 from east, distance 25 km, WGS84", nullptr},
    // pairs of one list in two orders, and numbers after points that no word calls weights
    {"pairs in mixed orders", "Area of the polygon 52.51, 13.37; 13.41, 52.52; 52.50, 13.43; 13.39, 52.49 (WGS84)", nullptr,
     "13.41, 52.52"},
    {"pairs in one order", "Area of the polygon 52.51, 13.37; 52.52, 13.41; 52.50, 13.43; 52.49, 13.39 (WGS84)",
     R"({"key": "geo_geodesic_polygon_area", "inputs": {"lats": [52.51, 52.52, 52.5, 52.49], "lons": [13.37, 13.41, 13.43, 13.39],
         "ellipsoid": "WGS84"}})"},
    {"numbers after points", "Mean centre of the clinics A (2.0, 3.5) 48, B (4.0, 1.5) 12, C (3.0, 5.0) 30, D (6.0, 2.0) 20", nullptr},
    {"weights said", "Weighted mean centre of the clinics A (2.0, 3.5) 48, B (4.0, 1.5) 12, C (3.0, 5.0) 30, D (6.0, 2.0) 20",
     R"({"key": "geo_weighted_mean_center", "inputs": {"x": [2, 4, 3, 6], "y": [3.5, 1.5, 5, 2], "w": [48, 12, 30, 20]}})"},
    // a point's coordinates after "x and y of" are what the results are asked of, never x and y themselves
    {"asked of a point", "Web Mercator x and y of 47.0707, 15.4395",
     R"({"key": "geo_web_mercator_forward", "inputs": {"lat": 47.0707, "lon": 15.4395}})"},
    {"a run after one label", "Web Mercator x and y of 47.0707; 15.4395", nullptr},
    // a length in another unit
    {"other unit", "Geodesic destination from 40 N 3 W, azimuth 45 degrees, distance 10000 m",
     R"({"key": "geo_geodesic_destination", "inputs": {"lat1": 40, "lon1": -3, "azimuth": 45, "distance": "10 km", "ellipsoid": "WGS84"}})"},
    {"survey feet", "Geodesic destination from 40 N 3 W, azimuth 45 degrees, distance 3937 US survey feet",
     R"({"key": "geo_geodesic_destination", "inputs": {"lat1": 40, "lon1": -3, "azimuth": 45, "distance": "1200 m", "ellipsoid": "WGS84"}})"},
    {"a unit of several lengths", "Geodesic destination from 40 N 3 W, azimuth 45 degrees, distance 40 chains", nullptr},
    // a conversion asked into the form the capability takes
    {"converted the other way", "Convert 52 grad to decimal degrees", nullptr},
    {"converted the other way", "Express 46.8 as decimal degrees", nullptr},
    {"converted the way it goes", "Convert 46.8 to degrees, minutes and seconds",
     R"({"key": "geo_decimal_to_dms", "inputs": {"decimal": 46.8, "axis": "latitude"}})"},
    // a zone's parameters beside a point of another zone
    {"zone of another point", "Transverse Mercator (UTM zone 30 parameters) of 48.85 N 2.35 E, WGS84", nullptr, "zone 31"},
    {"zone said again", "Transverse Mercator (UTM zone 30 parameters) of 48.85 N 2.35 E, WGS84 (zone 30 is the one we use)",
     nullptr, "zone 31"},
    {"zone of the point", "Transverse Mercator (UTM zone 30 parameters) of 48.85 N 2.35 W, WGS84",
     R"({"key": "geo_transverse_mercator_forward", "inputs": {"lat": 48.85, "lon": -2.35, "lat0": 0, "lon0": -3, "k0": 0.9996,
         "FE": "500000 m", "FN": "0 m", "ellipsoid": "WGS84"}})"},
    {"wider zone of the point", "Transverse Mercator (UTM zone 32 parameters) of 60 N 5 E, WGS84",
     R"({"key": "geo_transverse_mercator_forward", "inputs": {"lat": 60, "lon": 5, "lat0": 0, "lon0": 9, "k0": 0.9996,
         "FE": "500000 m", "FN": "0 m", "ellipsoid": "WGS84"}})"},
    // a stated value repeated or changed by the words after it
    {"value repeated", "Geodesic destination from 45 N 7 E, azimuth 45, 10 km, then the same distance again, WGS84", nullptr,
     "then the same distance again"},
    {"value doubled", "Geodesic destination from 45 N 7 E, azimuth 45, 10 km, and then double it, WGS84", nullptr, "double it"},
    {"value repeated", "Rhumb line destination from 45 N 7 E, course 45, 10 km, and again, WGS84", nullptr, "and again"},
    // a result asked by labels numbered from 1 where the capability numbers from 0
    {"labels from 1", "Douglas-Peucker, tolerance 40, of the line P1 (0,0), P2 (100,30), P3 (200,-20), P4 (300,500), "
     "P5 (400,610), P6 (500,700); give the kept vertices by their P numbers", nullptr, "P1 to P6"},
    {"labels from 1", "Douglas-Peucker, tolerance 40, of the line P1 (0,0), P2 (100,30), P3 (200,-20), P4 (300,500), "
     "P5 (400,610), P6 (500,700); list the kept vertices by label", nullptr, "P1 to P6"},
    {"labels from 0", "Douglas-Peucker, tolerance 40, of the line P0 (0,0), P1 (100,30), P2 (200,-20), P3 (300,500), "
     "P4 (400,610), P5 (500,700); give the kept vertices by their P numbers",
     R"({"key": "geo_douglas_peucker_simplification", "inputs": {"x": [0, 100, 200, 300, 400, 500],
         "y": [0, 30, -20, 500, 610, 700], "tolerance": 40}})"},
};

// Every number within 1e-7 (relative, and absolute near zero).
bool near(double a, double b) { return std::fabs(a - b) <= 1e-7 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

TEST(MovedWords, AnswerAsTheWordsSay) {
    const qv::DomainModel& model = geo::domain_model();
    for (const MovedWords& row : kRows) {
        SCOPED_TRACE(std::string(row.change) + ": " + row.question);
        const qv::JsonValue reply = qv::answer_question(model, row.question);
        const std::string_view outcome = qv::json_get_string(reply, "outcome");
        if (!row.request) {
            EXPECT_NE(outcome, "SOLVED") << qv::json_write(reply);
            const std::string_view message = qv::json_get_string(reply, "message");
            EXPECT_FALSE(message.empty());
            if (row.names) EXPECT_NE(message.find(row.names), std::string_view::npos) << message;
            continue;
        }
        const qv::JsonParseResult request = qv::json_parse(row.request);
        ASSERT_FALSE(request.error) << row.request;
        const qv::EngineAnswer expected = capability_requests::solve_json(request.value);
        ASSERT_EQ(expected.outcome, "SOLVED") << row.request << ": " << expected.message;
        ASSERT_EQ(outcome, "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), qv::json_get_string(request.value, "key"));
        const qv::JsonValue* answer = qv::json_get(reply, "answer");
        ASSERT_NE(answer, nullptr);
        const qv::JsonValue* values = qv::json_get(*answer, "values");
        ASSERT_NE(values, nullptr);
        for (const qv::AnswerValue& want : expected.values) {
            if (want.value.kind != qv::JsonKind::Number) continue;
            const auto same_name = [&](const qv::JsonValue& v) { return !v.items.empty() && v.items[0].text == want.name; };
            const auto got = std::find_if(values->items.begin(), values->items.end(), same_name);
            ASSERT_NE(got, values->items.end()) << want.name;
            ASSERT_GE(got->items.size(), 2u);
            EXPECT_TRUE(near(*qv::json_number_f64(got->items[1]), *qv::json_number_f64(want.value)))
                << want.name << " = " << qv::json_write(got->items[1]) << ", computed " << qv::json_write(want.value);
        }
    }
}

}  // namespace

// A value the words set aside is said beside the answer with what it is;
// the refusal of a leaving out nothing reads names the phrase.
TEST(MovedWords, SaysWhatItSetAsideOrCannotRead) {
    struct Said {
        const char* question;
        const char* field;
        const char* text;
    };
    constexpr Said kSaid[] = {
        {"Geary's C came out 0.8; now Moran's I of values 1, 2, 3, 4 with row-standardised weights "
         "[[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]]",
         "notes", "Not used: 0.8 (earlier result)"},
        {"the mean centre we got was (3, 4); now the standard distance of points (1, 2), (3, 4), (5, 9), (7, 1)", "notes",
         "Not used: (3, 4) (earlier result)"},
        {"Rank-size rule for Metro 8900000, Lakeside 2100000, Hill 900000, Dale 500000, Vale 300000, leaving out the "
         "largest city",
         "notes", "8900000 (left out)"},
        {"Rank-size rule for populations 8900000, 8900000, 900000, 500000, excluding the largest city", "message",
         "'excluding the largest city' is not read"},
        {"Density gradient: rings at 1, 2, 3, 4 km have densities 12000, 8100, 5400, 3600; dropping the outer ring",
         "message", "'dropping the outer ring' is not read"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Said& row : kSaid) {
        SCOPED_TRACE(row.question);
        const std::string reply = qv::json_write(qv::answer_question(model, row.question));
        const qv::JsonParseResult parsed = qv::json_parse(reply);
        ASSERT_FALSE(parsed.error);
        const qv::JsonValue* field = qv::json_get(parsed.value, row.field);
        ASSERT_NE(field, nullptr) << reply;
        EXPECT_NE(qv::json_write(*field).find(row.text), std::string::npos) << reply;
    }
}

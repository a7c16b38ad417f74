// What developers paste, read as one layer: object literals in any nesting
// and quoting, their keys placed by name into the capability's inputs (a key
// with a unit suffix giving the unit), records of points with one value
// each, tables with a heading row, and lists of coordinate pairs whose order
// a label, a comment or the ranges settle. Each has its twin: a key, column
// or comment of another meaning, a made-up name, or an order nothing settles
// is refused, never placed in a neighbour's input.
#include <string>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::SolvingQuestion;

std::string outcome(const std::string& question) {
    return std::string(qv::json_get_string(qv::answer_question(geo::domain_model(), question), "outcome"));
}

// 12.5 km from Shibuya at 245 degrees on WGS84 (geographiclib).
constexpr double kShibuyaLat2 = 35.6118324509;
constexpr double kShibuyaLon2 = 139.575532295;

TEST(PasteLayers, ObjectLiteralsPlaceEachValueByItsKey) {
    const char* const objects[] = {
        R"({"start": {"lat": 35.65951, "lng": 139.70057}, "heading_deg": 245, "distance_km": 12.5})",
        R"({"start": {"lat": 35.65951, "lon": 139.70057}, "bearing": 245, "distance_m": 12500})",
        "{start: {lat: 35.65951, lng: 139.70057}, heading: 245, distance_km: 12.5}",
        "{'lat': 35.65951, 'lon': 139.70057, 'heading_deg': 245, 'distance_km': 12.5}",
        "{lat: 35.65951, lng: 139.70057, bearing_deg: 245, distance_m: 12500}",
    };
    for (const char* object : objects) {
        for (const char* lead : {"Geodesic destination of ", "Geodesic destination: "}) {
            const std::string q = std::string(lead) + object;
            geo_test::expect_solves({q.c_str(), "geo_geodesic_destination",
                                     {{"lat2", {kShibuyaLat2}}, {"lon2", {kShibuyaLon2}}}});
        }
    }
    // a key the capability cannot take, a unit of another quantity, a
    // made-up key or unit: refused, the value never given to a neighbour
    const char* const refused[] = {
        R"(UTM zone of {"lat": 35.65951, "lng": 139.70057, "alt": 40})",
        R"(Geodesic destination of {"start": {"lat": 35.6, "lng": 139.7}, "heading_rad": 1.2, "distance_km": 12.5})",
        R"(Geodesic destination of {"start": {"lat": 35.6, "lng": 139.7}, "heading_deg": 245, "distance_kg": 12.5})",
        R"(Geodesic destination of {"start": {"lat": 35.6, "lng": 139.7}, "heading_deg": 245, "distance_km": 12.5, "speed_kn": 12})",
        // the point under a key of the result's role is no start
        R"(Geodesic destination of {"destination": {"lat": 35.6, "lng": 139.7}, "heading_deg": 245, "distance_km": 12.5})",
        R"(Geodesic destination of {"end": {"lat": 35.6, "lng": 139.7}, "bearing": 245, "distance_km": 12.5})",
        R"(UTM zone of {"target": {"lat": 35.6, "lng": 139.7}})",
        // a comment or label saying another order than the keys write
        R"(UTM zone of {"lat": 35.6, "lng": 139.7}  // lng, lat)",
        R"(Geodesic polygon area (lon, lat): [{"lat": 48.85, "lng": 2.35}, {"lat": 48.85, "lng": 2.37}, )"
        R"({"lat": 48.87, "lng": 2.37}])",
        R"(Geodesic polygon area of [{"lat": 48.85, "lng": 2.35}, {"lat": 48.85, "lng": 2.37}, )"
        R"({"lat": 48.87, "lng": 2.37}]  # lon, lat)",
    };
    for (const char* q : refused) EXPECT_NE(outcome(q), "SOLVED") << q;
    geo_test::MadeUpWords words(9041);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        const std::string key = words.word();
        const std::string extra = R"(Geodesic destination of {"start": {"lat": 35.6, "lng": 139.7}, "heading_deg": 245, )"
                                  R"("distance_km": 12.5, ")" + key + R"(": 7})";
        EXPECT_NE(outcome(extra), "SOLVED") << extra;
        const std::string unit = R"(Geodesic destination of {"start": {"lat": 35.6, "lng": 139.7}, "heading_deg": 245, )"
                                 R"("distance_)" + words.word() + R"(": 12.5})";
        EXPECT_NE(outcome(unit), "SOLVED") << unit;
        const std::string start = R"(Geodesic destination of {")" + key +
                                  R"(": {"lat": 35.6, "lng": 139.7}, "heading_deg": 245, "distance_km": 12.5})";
        EXPECT_NE(outcome(start), "SOLVED") << start;
    }
}

// The square 37.7..37.8 N, 122.4..122.3 W and its twin near Paris (geographiclib).
constexpr double kSquareArea = 97816786.4253;
constexpr double kParisArea = 3263999.75767;

TEST(PasteLayers, PointsUnderAKeyAndRecordsWithAValue) {
    const SolvingQuestion cases[] = {
        {R"(Geodesic polygon area: {"vertices": [{"lat": 37.7, "lng": -122.4}, {"lat": 37.7, "lng": -122.3}, )"
         R"({"lat": 37.8, "lng": -122.3}, {"lat": 37.8, "lng": -122.4}]})",
         "geo_geodesic_polygon_area", {{"area", {kSquareArea}}}},
        {"Weighted mean centre of [{x: 1, y: 2, value: 3}, {x: 4, y: 6, value: 1}, {x: 5, y: 1, value: 2}]",
         "geo_weighted_mean_center", {{"wmean_x", {2.83333333333}}, {"wmean_y", {2.33333333333}}}},
        {"Weighted mean centre:\nx_km;y_km;value\n1,5;2;3\n4;6,25;1\n5;1;2", "geo_weighted_mean_center",
         {{"wmean_x", {3.08333333333}}, {"wmean_y", {2.375}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
    // a value no list of the capability takes, and made-up names for the
    // points' key or the third column
    EXPECT_NE(outcome("Kernel density at (2, 2), bandwidth 3, quartic kernel, of "
                      "[{x: 1, y: 2, value: 3}, {x: 4, y: 6, value: 1}, {x: 5, y: 1, value: 2}]"),
              "SOLVED");
    geo_test::MadeUpWords words(7723);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        const std::string key = words.word();
        const std::string points = R"(Geodesic polygon area: {")" + key +
                                   R"(": [{"lat": 37.7, "lng": -122.4}, {"lat": 37.7, "lng": -122.3}, )"
                                   R"({"lat": 37.8, "lng": -122.3}]})";
        EXPECT_NE(outcome(points), "SOLVED") << points;
        const std::string column = "Weighted mean centre:\nx_km;y_km;" + key + "\n1,5;2;3\n4;6,25;1\n5;1;2";
        EXPECT_NE(outcome(column), "SOLVED") << column;
        const std::string record = "Weighted mean centre of [{x: 1, y: 2, " + key + ": 3}, {x: 4, y: 6, " + key +
                                   ": 1}, {x: 5, y: 1, " + key + ": 2}]";
        EXPECT_NE(outcome(record), "SOLVED") << record;
    }
}

std::string square(bool lon_first, const std::string& before, const std::string& after = "") {
    const char* lat[] = {"37.7", "37.7", "37.8", "37.8"};
    const char* lon[] = {"-122.4", "-122.3", "-122.3", "-122.4"};
    std::string pairs;
    for (int k = 0; k < 4; ++k) {
        pairs += std::string(k ? ", " : "") + "(" + (lon_first ? lon[k] : lat[k]) + ", " + (lon_first ? lat[k] : lon[k]) + ")";
    }
    return before + pairs + after;
}

std::string paris(bool lon_first, const std::string& before, const std::string& after = "") {
    const char* lat[] = {"48.85", "48.85", "48.87", "48.87"};
    const char* lon[] = {"2.35", "2.37", "2.37", "2.35"};
    std::string pairs;
    for (int k = 0; k < 4; ++k) {
        pairs += std::string(k ? ", " : "") + "(" + (lon_first ? lon[k] : lat[k]) + ", " + (lon_first ? lat[k] : lon[k]) + ")";
    }
    return before + pairs + after;
}

TEST(PasteLayers, PairsInBracketsAreReadInTheOrderSaidOrSettledByTheirRanges) {
    const std::string by_range_lon = square(true, "Geodesic polygon area of ");
    const std::string by_range_lat = square(false, "Geodesic polygon area of ");
    const std::string labelled = paris(true, "Geodesic polygon area (lon, lat): ");
    const std::string lat_labelled = paris(false, "Geodesic polygon area, vertices as (lat, lon): ");
    const std::string commented = paris(true, "Geodesic polygon area of\npts = [", "]  # lon, lat");
    const std::string heading = "Geodesic polygon area of\nlon;lat\n2,35;48,85\n2,37;48,85\n2,37;48,87\n2,35;48,87";
    const SolvingQuestion cases[] = {
        {by_range_lon.c_str(), "geo_geodesic_polygon_area", {{"area", {kSquareArea}}}},
        {by_range_lat.c_str(), "geo_geodesic_polygon_area", {{"area", {kSquareArea}}}},
        {labelled.c_str(), "geo_geodesic_polygon_area", {{"area", {kParisArea}}}},
        {lat_labelled.c_str(), "geo_geodesic_polygon_area", {{"area", {kParisArea}}}},
        {commented.c_str(), "geo_geodesic_polygon_area", {{"area", {kParisArea}}}},
        {heading.c_str(), "geo_geodesic_polygon_area", {{"area", {kParisArea}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
    // every value within 90 degrees and no order said, in either order; a
    // label that the ranges contradict
    const std::string refused[] = {
        paris(true, "Geodesic polygon area of "),
        paris(false, "Geodesic polygon area of "),
        paris(true, "Geodesic polygon area of\npts = [", "]"),
        square(true, "Geodesic polygon area of\npts = [", "]  # lat, lon"),
        "area of the polygon with corners (0,0), (0,2), (1,2), (1,0) on the WGS84 ellipsoid",
    };
    for (const std::string& q : refused) EXPECT_NE(outcome(q), "SOLVED") << q;
}

std::string service_area(const std::string& columns) {
    return "Service area from node 0 within 5 km: edges = [[0, 1, 4.2], [1, 2, 3.0], [2, 3, 1.0]]  # " + columns;
}

TEST(PasteLayers, AnEdgeCommentsUnitIsTheUnitOfTheLengths) {
    const std::string km = service_area("[u, v, km]");
    const std::string metres = service_area("[u, v, m]");
    const SolvingQuestion cases[] = {
        {km.c_str(), "geo_service_area", {{"reachable", {0.0, 1.0}}}},
        {metres.c_str(), "geo_service_area", {{"reachable", {0.0, 1.0, 2.0, 3.0}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
    // travel times under a limit in km, and the ends the other way round
    for (const char* columns : {"[u, v, min]", "[from, to, minutes]", "[v, u, km]"}) {
        EXPECT_NE(outcome(service_area(columns)), "SOLVED") << columns;
    }
}

}  // namespace

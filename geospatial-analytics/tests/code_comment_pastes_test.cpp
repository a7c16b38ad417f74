// Pasted code read with what its comments, brackets, keys and PROJ
// parameters say: a comment naming an edge's columns, "//" as a comment's
// mark, a bracket of a unit and "projected" after a list of points, a PROJ
// definition whose false origin a projection without one takes at PROJ's own
// value, a GeoJSON line of two positions, an adjacency list under a key,
// rows after a one-word label with no colon, names of code that shorten a
// word or end in their unit ("src = 0", "distance_km = 100"), and records of
// x, y and a third value the question names or weights by. Each has its twin: the same
// numbers with another order, another column, a made-up word or a value the
// capability cannot take are refused, never read past.
#include <string>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::SolvingQuestion;

std::string outcome(const std::string& question) {
    return std::string(qv::json_get_string(qv::answer_question(geo::domain_model(), question), "outcome"));
}

const char* const kEdges = "edges = [[0, 1, 4.2], [1, 2, 3.1], [2, 3, 5.6], [3, 4, 2.4], [4, 0, 6.3], [1, 4, 3.8], "
                           "[2, 4, 4.9]]  # ";
const char* const kShimbel = ", undirected\nShimbel index of every node and the total?";

const char* const kEvents = "events = [[2.1, 3.4], [3.8, 2.9], [4.4, 4.1], [5.9, 1.7], [3.2, 5.6], [6.7, 4.8], "
                            "[1.4, 1.2]]  (";
const char* const kDensity = ")\nGaussian kernel, bandwidth 1.5 km: density and intensity at the location (4.0, 3.0)?";

TEST(CodeCommentPastes, SolveToTheValuesComputedApart) {
    const std::string edges = std::string(kEdges) + "[u, v, km]" + kShimbel;
    const std::string weight = std::string(kEdges) + "[from, to, w]" + kShimbel;
    const std::string events = std::string(kEvents) + "km, projected" + kDensity;
    const SolvingQuestion cases[] = {
        {edges.c_str(), "geo_shimbel_index", {{"shimbel", {26.5, 17.3, 20.9, 22.9, 17.4}}, {"total", {105.0}}}},
        {weight.c_str(), "geo_shimbel_index", {{"total", {105.0}}}},
        {events.c_str(), "geo_kernel_density", {{"density", {0.0289503565017}}, {"intensity", {0.202652495512}}}},
        // "//" marks a comment as "#" does
        {"zones: x = [500, 2300, 1800, 900], y = [1200, 800, 2600, 2100], w = [14, 6, 9, 11]  // metres\n"
         "weighted mean centre + weighted standard distance?",
         "geo_weighted_mean_center", {{"wmean_x", {1172.5}}, {"wmean_y", {1702.5}}}},
        // a false origin at 0 is what a projection without one computes
        {"what do I get for lon=-60.0217, lat=-3.119 in `+proj=sinu +lon_0=0 +x_0=0 +y_0=0 +ellps=WGS84 +units=m`?",
         "geo_sinusoidal_forward", {{"x", {-6671753.6415}}, {"y", {-344884.585172}}}},
        {"world basemap is `+proj=moll +lon_0=0 +x_0=0 +y_0=0 +R=6371000 +units=m`. Where does Tokyo [139.6917, "
         "35.6895] (lon, lat) land, x and y?",
         "geo_mollweide_forward", {{"x", {12291493.9604}}, {"y", {4297315.44935}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
}

// The columns in another order, or a third column of no weight and no
// unit, say something the rows do not hold as an edge list reads them.
TEST(CodeCommentPastes, ColumnsOfAnotherOrderOrAnUnknownNameAreRefused) {
    for (const char* columns : {"[v, u, km]", "[w, u, v]", "[km, u, v]", "[to, from, km]"}) {
        const std::string question = std::string(kEdges) + columns + kShimbel;
        EXPECT_NE(outcome(question), "SOLVED") << question;
    }
    geo_test::MadeUpWords words(8123);
    for (int round = 0; round < 8; ++round) {
        words.next_question();
        const std::string third = std::string(kEdges) + "[u, v, " + words.word() + "]" + kShimbel;
        EXPECT_NE(outcome(third), "SOLVED") << third;
        const std::string end = std::string(kEdges) + "[" + words.word() + ", v, km]" + kShimbel;
        EXPECT_NE(outcome(end), "SOLVED") << end;
    }
}

// Beside a unit only a word saying the plane is read; a made-up word, an
// axis of the Earth, or a unit the bandwidth is not in is refused.
TEST(CodeCommentPastes, ABracketAfterPointsReadsOnlyAUnitAndThePlane) {
    for (const char* bracket : {"lat, lon", "km, unprojected", "km, geographic", "m, projected"}) {
        const std::string question = std::string(kEvents) + bracket + kDensity;
        EXPECT_NE(outcome(question), "SOLVED") << question;
    }
    geo_test::MadeUpWords words(5521);
    for (int round = 0; round < 8; ++round) {
        words.next_question();
        const std::string question = std::string(kEvents) + "km, " + words.word() + kDensity;
        EXPECT_NE(outcome(question), "SOLVED") << question;
    }
}

// A false origin, latitude of origin or scale factor away from PROJ's own
// value changes every coordinate: a projection that takes none refuses it.
TEST(CodeCommentPastes, AProjParameterTheProjectionDoesNotTakeIsRefusedAwayFromItsDefault) {
    geo_test::MadeUpWords words(3307);
    for (const char* parameter : {"x_0", "y_0", "lat_0", "k_0"}) {
        for (int round = 0; round < 4; ++round) {
            const std::string value = std::to_string(1 + words.below(900000));
            const std::string sinusoidal = "lon=-60.0217, lat=-3.119 in `+proj=sinu +lon_0=0 +" + std::string(parameter) +
                                           "=" + value + " +ellps=WGS84 +units=m`? (x, y in metres)";
            EXPECT_NE(outcome(sinusoidal), "SOLVED") << sinusoidal;
            const std::string mollweide = "`+proj=moll +lon_0=0 +" + std::string(parameter) + "=" + value +
                                          " +R=6371000 +units=m`. Where does [139.6917, 35.6895] (lon, lat) land?";
            EXPECT_NE(outcome(mollweide), "SOLVED") << mollweide;
        }
    }
    // a latitude of origin a rule reads as what it is, the pole of a polar
    // projection, is no value the projection lacks; any other is
    const std::string polar = "+proj=stere +lat_0=%s +lat_ts=71 +lon_0=0 +x_0=0 +y_0=0 +ellps=WGS84. Project lat "
                              "78.2232, lon 15.6267: x, y and the scale factor k?";
    const std::string at_pole = polar.substr(0, polar.find("%s")) + "90" + polar.substr(polar.find("%s") + 2);
    geo_test::expect_solves({at_pole.c_str(), "geo_polar_stereographic_forward", {{"x", {345847.786546}}}});
    const std::string off_pole = polar.substr(0, polar.find("%s")) + "45" + polar.substr(polar.find("%s") + 2);
    EXPECT_NE(outcome(off_pole), "SOLVED") << off_pole;
    // the same numbers in the other order is no latitude
    EXPECT_NE(outcome("`+proj=moll +lon_0=0 +x_0=0 +y_0=0 +R=6371000 +units=m`. Where does [139.6917, 35.6895] "
                      "(lat, lon) land, x and y?"),
              "SOLVED");
}

const char* const kSightings = "Sightings, projected km:\n%s 31, 38.5, 44.2, 52.8, 36.9, 47.3, 60.1, 41.7\n"
                               "%s 18.4, 27.9, 21.3, 30.6, 34.2, 15.8, 24.4, 26.1\n"
                               "Epanechnikov kernel density at (40, 25) with a 15 km bandwidth?";

std::string sightings(const std::string& first, const std::string& second) {
    std::string q = kSightings;
    q.replace(q.find("%s"), 2, first);
    q.replace(q.find("%s"), 2, second);
    return q;
}

const char* const kLag = "payload: {\"%s\": [12.0, 7.0, 9.0, 15.0, 4.0], \"adjacency\": {\"0\": [1, 2], \"1\": [0, 3], "
                         "\"2\": [0, 3, 4], \"3\": [1, 2], \"4\": [%s]}}\nspatial lag with row-standardised weights?";

std::string lag(const std::string& key, const std::string& last) {
    std::string q = kLag;
    q.replace(q.find("%s"), 2, key);
    q.replace(q.find("%s"), 2, last);
    return q;
}

TEST(CodeCommentPastes, KeysLinesAndLabelsSolveToTheValuesComputedApart) {
    const std::string rows = sightings("x", "y");
    const std::string swapped = sightings("y", "x");
    const std::string adjacency = lag("values", "2");
    const SolvingQuestion cases[] = {
        {rows.c_str(), "geo_kernel_density", {{"density", {0.00153569980002}}}},
        // the labels say which row is which, whatever their order
        {swapped.c_str(), "geo_kernel_density", {{"density", {7.82020584575e-05}}}},
        {adjacency.c_str(), "geo_spatial_lag", {{"lag", {8.0, 13.5, 31.0 / 3.0, 8.0, 9.0}}}},
        // GeoJSON writes the longitude first
        {"{\"type\": \"LineString\", \"coordinates\": [[2.3522, 48.8566], [13.405, 52.52]]}\ngeodesic length on "
         "WGS84 and the midpoint of that geodesic (lat, lon)?",
         "geo_geodesic_midpoint", {{"lat_mid", {50.8195268082}}, {"lon_mid", {7.66267309881}}}},
        {"{\"type\": \"LineString\", \"coordinates\": [[48.8566, 2.3522], [52.52, 13.405]]}\nmidpoint of that "
         "geodesic on WGS84?",
         "geo_geodesic_midpoint", {{"lat_mid", {7.88332772828}}, {"lon_mid", {50.6639262813}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
}

// A label that names no input, a key that names none, or a link one end
// alone lists is refused, never read by its place.
TEST(CodeCommentPastes, UnknownLabelsKeysAndOneWayLinksAreRefused) {
    EXPECT_NE(outcome(sightings("lat", "lon")), "SOLVED");
    EXPECT_NE(outcome(lag("values", "1")), "SOLVED");  // 4 lists 1, which does not list 4
    geo_test::MadeUpWords words(6619);
    for (int round = 0; round < 8; ++round) {
        words.next_question();
        const std::string first = sightings(words.word(), "y");
        EXPECT_NE(outcome(first), "SOLVED") << first;
        const std::string second = sightings("x", words.word());
        EXPECT_NE(outcome(second), "SOLVED") << second;
        const std::string key = lag(words.word(), "2");
        EXPECT_NE(outcome(key), "SOLVED") << key;
    }
}

const char* const kHubs = "# travel times in minutes between hubs\nedges = [(0, 1, 7), (1, 2, 5), (0, 3, 9), (3, 4, 6), "
                          "(2, 4, 4), (4, 5, 8), (2, 6, 11), (6, 20, 3)]\n";

TEST(CodeCommentPastes, CodeNamesSolveToTheValuesComputedApart) {
    const std::string hubs = std::string(kHubs) + "src = 0; max_minutes = 20\nwhich nodes are within 20 min?";
    const SolvingQuestion cases[] = {
        {hubs.c_str(), "geo_service_area", {{"reachable", {0, 1, 2, 3, 4}}, {"farthest", {15}}}},
        {"lat1 = 52.2; lon1 = 0.12; heading_deg = 45; distance_km = 100\ngeodesic destination on WGS84?",
         "geo_geodesic_destination", {{"lat2", {52.830836466769355}}, {"lon2", {1.1691459505330974}}}},
        {"lat1 = 52.2; lon1 = 0.12; hdg = 45; dist_mi = 100\ngeodesic destination on WGS84?",
         "geo_geodesic_destination", {{"lat2", {53.21055260295616}}, {"lon2", {1.8233716160193656}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
    // a tolerance assigned in a length unit is in the coordinates' unit, converted into it
    const std::string trace = "Trace after projecting to metres:\ntrace = [(0, 0), (40, 12), (85, 8), (120, 45), "
                              "(160, 40), (210, 90)]  # x, y in m\nDouglas-Peucker with epsilon = ";
    const std::string metres = trace + "10 m, which points are kept?";
    const std::string feet = trace + "10 ft, which points are kept?";
    geo_test::expect_solves({metres.c_str(), "geo_douglas_peucker_simplification", {{"kept", {0, 2, 3, 4, 5}}}});
    geo_test::expect_solves({feet.c_str(), "geo_douglas_peucker_simplification", {{"kept", {0, 1, 2, 3, 4, 5}}}});
    EXPECT_NE(outcome("Vertices in km: x = [0, 40, 85, 120, 160, 210], y = [0, 12, 8, 45, 40, 90]. Douglas-Peucker "
                      "with tolerance = 10 m, which points are kept?"),
              "SOLVED");
}

// The node 20 of the network is no source: a limit in another unit or of
// another value, a made-up name or an end of another role is refused.
TEST(CodeCommentPastes, CodeNamesOfAnotherValueUnitOrRoleAreRefused) {
    for (const char* names : {"src = 0; max_minutes = 25", "src = 0; max_km = 20", "dst = 0; max_minutes = 20",
                              "src = 0\nmax_minutes = 20"}) {
        const std::string question = std::string(kHubs) + names + "\nwhich nodes are within 20 min?";
        EXPECT_NE(outcome(question), "SOLVED") << question;
    }
    // "_min" may be a minimum as well as minutes
    EXPECT_NE(outcome("lat1 = 52.2; lon1 = 0.12; heading_deg = 45; distance_min = 100\ngeodesic destination on WGS84?"),
              "SOLVED");
    geo_test::MadeUpWords words(4471);
    for (int round = 0; round < 8; ++round) {
        words.next_question();
        const std::string limit = std::string(kHubs) + "src = 0; " + words.word() + "_" + words.word() +
                                  " = 20\nwhich nodes are within 20 min?";
        EXPECT_NE(outcome(limit), "SOLVED") << limit;
        const std::string unit = "lat1 = 52.2; lon1 = 0.12; heading_deg = 45; distance_" + words.word() +
                                 " = 100\ngeodesic destination on WGS84?";
        EXPECT_NE(outcome(unit), "SOLVED") << unit;
    }
}

std::string zones(const std::string& key, const std::string& ask) {
    std::string q = "zones = [\n";
    const char* rows[] = {"500, y: 1200", "2300, y: 800", "1800, y: 2600", "900, y: 2100"};
    const char* weights[] = {"14", "6", "9", "11"};
    for (int k = 0; k < 4; ++k) q += std::string("  {x: ") + rows[k] + ", " + key + ": " + weights[k] + "},\n";
    return q + "]  // metres\n" + ask;
}

TEST(CodeCommentPastes, RecordsOfATermNamedOrWeightedBySolve) {
    const std::string by = zones("orders", "weighted mean centre by orders + weighted standard distance?");
    const std::string weight = zones("w", "weighted mean centre + weighted standard distance?");
    const SolvingQuestion cases[] = {
        {by.c_str(), "geo_weighted_mean_center", {{"wmean_x", {1172.5}}, {"wmean_y", {1702.5}}}},
        {weight.c_str(), "geo_weighted_mean_center", {{"wmean_x", {1172.5}}, {"wmean_y", {1702.5}}}},
        {"samples = [{\"x\": 0, \"y\": 0, \"value\": 12.5}, {\"x\": 800, \"y\": 200, \"value\": 15.0}, {\"x\": "
         "300, \"y\": 900, \"value\": 9.8}, {\"x\": 1000, \"y\": 1000, \"value\": 18.2}]\nIDW power 2 at (500, 500)?",
         "geo_idw_interpolation", {{"estimate", {13.3099236641221}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
}

// A third key the question neither names as an input nor weights by is
// refused naming it, as is a weighting by another word than the key.
TEST(CodeCommentPastes, RecordsOfAnUnnamedTermAreRefused) {
    geo_test::MadeUpWords words(9052);
    for (int round = 0; round < 8; ++round) {
        words.next_question();
        const std::string key = words.word();
        const std::string plain = zones(key, "weighted mean centre + weighted standard distance?");
        EXPECT_NE(outcome(plain), "SOLVED") << plain;
        const std::string other = zones(key, "weighted mean centre by " + words.word() + "?");
        EXPECT_NE(outcome(other), "SOLVED") << other;
    }
}

}  // namespace

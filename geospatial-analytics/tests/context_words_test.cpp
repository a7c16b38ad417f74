// Questions whose extra words (people, vehicles, places, purposes, roles)
// name nothing the program computes, and questions whose direction (forward
// or inverse, scale from distances or distance from a scale) follows from
// what they give. Each solves as its capability with the reference values;
// the questions after them must not solve as another capability, because
// their words name what another capability computes.
//
// Reference values, with the inputs of the round-2 fresh questions:
//   GeodSolve -E -p 12 (geodesic destination), RhumbSolve -p 12 (rhumb line),
//   CartConvert -p 12 (ECEF, look angles), GeoConvert -u -p 6 (UTM),
//   GeodesicProj -z and GeodSolve -i (azimuthal equidistant),
//   networkx (closest facility), gdaldem-style D8 (flow accumulation),
//   the textbook formulas for radii of curvature, Planck's inverse
//   (brightness temperature) and the discrete Frechet recurrence.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

struct Expected {
    const char* symbol;
    double value;
};

struct SolvingQuestion {
    const char* question;
    const char* key;
    std::vector<Expected> values;
};

bool same_number(const qv::JsonValue& got, double want) {
    std::optional<double> x = qv::json_number_f64(got);
    return x && std::fabs(*x - want) <= std::max(1e-9 * std::fabs(want), 1e-7);
}

void expect_solves(const qv::DomainModel& model, const SolvingQuestion& c) {
    SCOPED_TRACE(c.question);
    const qv::JsonValue reply = qv::answer_question(model, c.question);
    ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    ASSERT_EQ(qv::json_get_string(reply, "capability"), c.key) << qv::json_write(reply);
    for (const Expected& e : c.values) {
        const qv::JsonValue* got = geo_test::output_value(reply, e.symbol);
        ASSERT_NE(got, nullptr) << e.symbol;
        EXPECT_TRUE(same_number(*got, e.value)) << e.symbol << " = " << qv::json_write(*got) << ", reference " << e.value;
    }
}

TEST(ContextWords, WordsThatNameNothingComputedDoNotRefuse) {
    const std::vector<SolvingQuestion> cases = {
        // vessel, port, "true": context; "finish" a role word
        {"Our research vessel leaves port at 33.9 S, 18.4 E on an initial course of 250 degrees true and follows the "
         "geodesic for 1200 nautical miles on WGS84. Where does it finish?",
         "geo_geodesic_destination",
         {{"lat2", -38.41713972724951}, {"lon2", -5.740899870822833}}},
        // camera, balloon
        {"Tracking camera: the observer is at 45 N 7 E, 300 m, the balloon target at 45.5 N 7.4 E, 10000 m, on WGS84. "
         "Azimuth, elevation and range?",
         "geo_look_angles",
         {{"azimuth", 29.328501193360513}, {"elevation", 8.347471909357568}, {"slant_range", 64610.31590249689}}},
        // web app
        {"which geohash with precision 8 should my web app store for lat 35.6895, lon 139.6917?",
         "geo_geohash_encode",
         {{"lat_center", 35.68951606750488}, {"lon_center", 139.69167709350586}}},
        // upslope contributing cells: the only capability the matrix and the cell size fill this well
        {"upslope contributing cells for the terrain [[9, 8, 7], [8, 6, 5], [7, 5, 2]], cellsize 2 m",
         "geo_d8_flow_accumulation",
         {{"max_accumulation", 9.0}}},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const SolvingQuestion& c : cases) expect_solves(model, c);
}

TEST(ContextWords, TheDirectionFollowsWhatIsGiven) {
    const std::vector<SolvingQuestion> cases = {
        // points named by letters take the roles their names were given:
        // from A to B is A first, whatever order the values come in
        {"For the ferry timetable: the rhumb line from A to B, A = 35.0 S 18.0 E, B = 30 S 31 E, on WGS84. What "
         "bearing and distance?",
         "geo_rhumb_line_inverse",
         {{"distance", 1340996.7337926517}, {"bearing", 65.57617286331615}}},
        {"Back from UTM to geographic: zone 33 north, easting 389000 m, northing 5819000 m, WGS84. Latitude and "
         "longitude?",
         "geo_utm_inverse",
         {{"lat", 52.50980605634439}, {"lon", 13.36441397981619}}},
        {"From geodetic to earth-centred cartesian: 52.2 N, 0.12 E, ellipsoidal height 25 m, WGS84",
         "geo_geodetic_to_ecef",
         {{"X", 3917407.0470646448}, {"Y", 8204.6101299387}, {"Z", 5016493.303219575}}},
        {"How much ground distance does 30 mm represent on a 1:50000 map?",
         "geo_map_scale_ground_distance",
         {{"ground_distance", 1500.0}}},
        // a point after "centred at" is the projection's centre, the other the projected point
        {"Where does Tokyo (35.68 N, 139.69 E) plot on an azimuthal equidistant map centred at 21.3 N, 157.86 W on "
         "WGS84?",
         "geo_azimuthal_equidistant_forward",
         {{"x", -5414808.581700857}, {"y", 3051756.719985742}, {"distance", 6215574.877228934}}},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const SolvingQuestion& c : cases) expect_solves(model, c);
}

// Words that name what another capability computes, or that tell two
// capabilities with the same inputs apart, still keep a question from
// solving as the one that does not have them.
TEST(ContextWords, WordsOfAnotherCapabilityStillHold) {
    struct Refused {
        const char* question;
        const char* not_key;
    };
    const Refused cases[] = {
        // the sinusoidal reading fills, but the question names Mercator
        {"Project latitude 60.17, longitude 24.94 with the ellipsoidal Mercator projection, central meridian 0 and true "
         "scale at the equator on WGS84",
         "geo_sinusoidal_forward"},
        // "keeps heading" is a rhumb line; the geodesic destination reads the same inputs
        {"If a ship keeps heading 045 degrees true from latitude 20, longitude -60 for 800 km on GRS80, what are its "
         "final coordinates?",
         "geo_geodesic_destination"},
        // grid convergence is a result of the transverse Mercator family, not of the sinusoidal projection
        {"What is the grid convergence at 45 N 10 E on the sinusoidal projection with central meridian 0 on WGS84?",
         "geo_sinusoidal_forward"},
        // two capabilities read one DEM: direction and accumulation stay apart
        {"Flow accumulation for the DEM [[20, 19, 18, 17, 16], [19, 17, 15, 14, 15], [18, 15, 12, 11, 13], [17, 14, "
         "10, 8, 9], [16, 13, 9, 6, 7]] (10 m cells): how many cells drain through each, and what's the largest?",
         "geo_d8_flow_direction"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        const bool solved_as_other =
            qv::json_get_string(reply, "outcome") == "SOLVED" && qv::json_get_string(reply, "capability") == c.not_key;
        EXPECT_FALSE(solved_as_other) << qv::json_write(reply);
    }
}

}  // namespace

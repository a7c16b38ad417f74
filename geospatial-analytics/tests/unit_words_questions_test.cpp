// Units written in words: each is read by its exact definition, converted
// wherever the question says it once for many values, or refused naming it;
// a number with a unit word is never taken as metres. Expected values were
// computed apart (PROJ, GeographicLib, numpy, networkx) from the inputs in
// metres.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "question_reading.hpp"
#include "solving_questions.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::outcome_of;

TEST(UnitWordsQuestions, ExactUnitsSolveAsTheirMetres) {
    const geo_test::SolvingQuestion cases[] = {
        // 1200/3937 m to the US survey foot: a false easting of 609601.219 m
        {"Lambert conformal conic, standard parallels 33 & 45, origin 23N 96W, GRS80, false easting 2000000 US survey "
         "feet: project 35 N 100 W",
         "geo_lambert_conformal_conic_forward", {{"x", {245655.3424491773}}, {"y", {1352843.8322112286}}}},
        {"Lambert conformal conic, standard parallels 33 & 45, origin 23N 96W, GRS80, false easting 2000000 feet (US "
         "survey): project 35 N 100 W",
         "geo_lambert_conformal_conic_forward", {{"x", {245655.3424491773}}}},
        // Clarke's foot, 0.3047972654 m
        {"Geodesic destination from 52 N 0 E, bearing 45, distance 5000 Clarke feet, WGS84",
         "geo_geodesic_destination", {{"lat2", {52.009683917485596}}, {"lon2", {0.015694304022477953}}}},
        // 1200 m as hectometres and as hundreds of metres
        {"Geodesic destination from 52 N 0 E, bearing 45, distance 12 hectometres, WGS84", "geo_geodesic_destination",
         {{"lat2", {52.007625376644455}}, {"lon2", {0.012357263555286536}}}},
        {"Geodesic destination from 52 N 0 E, bearing 45, distance 12 hundred metres, WGS84", "geo_geodesic_destination",
         {{"lat2", {52.007625376644455}}, {"lon2", {0.012357263555286536}}}},
        // lakhs are 100 000 each
        {"Rank-size rule exponent for city populations 89 lakh, 21 lakh, 15 lakh, 9 lakh, 6.5 lakh",
         "geo_rank_size_rule", {{"q", {1.5834699760430677}}, {"P1_fit", {7969581.217891144}}}},
        // a cutoff in km over lengths in nautical miles is 2.16 of them; 3 miles over km 4.83
        {"Service area from node 0 with cutoff 4 km on edges (0,1,1.5), (1,2,2.0), (0,2,4.5), (2,3,1.0), (3,4,2.5) "
         "(lengths in nautical miles)",
         "geo_service_area", {{"reachable", {0, 1}}}},
        {"Service area within 3 miles of node 0; road lengths in km: 0-1 1.5, 1-2 2.0, 0-2 4.5, 2-3 1.0, 3-4 2.5",
         "geo_service_area", {{"reachable", {0, 1, 2, 3}}}},
        {"Service area from node 0 with cutoff 4 km on edges 0-1 1.5 mi, 1-2 2 mi, 0-2 4.5 mi, 2-3 1 mi, 3-4 2.5 mi",
         "geo_service_area", {{"reachable", {0, 1}}}},
    };
    for (const geo_test::SolvingQuestion& c : cases) geo_test::expect_solves(c);
}

// "(all in feet)" says the unit of the profile's distances as well as of its heights.
TEST(UnitWordsQuestions, AUnitSaidOfAllConvertsEveryList) {
    const geo_test::ReadingCase c{
        "Line of sight: profile 0 -> 100, 1000 -> 130, 2000 -> 110 (all in feet), observer 6 ft, target 6 ft, no "
        "curvature",
        "geo_line_of_sight_profile",
        R"({"d":[0.0,304.8,609.6],"z":[30.48,39.624,33.528],"observer_height":"6 ft","target_height":"6 ft","curvature":"none"})"};
    geo_test::expect_read_and_solved(geo::domain_model(), c);
}

TEST(UnitWordsQuestions, UnitsWithoutOneLengthAreRefusedByName) {
    const struct {
        const char* question;
        const char* named;  // what the refusal must say
    } cases[] = {
        {"Lambert conformal conic, standard parallels 33 & 45, origin 23N 96W, GRS80, false easting 100 chains: "
         "project 35 N 100 W",
         "100 chains is not read"},
        {"Geodesic destination from 52 N 0 E, bearing 45, distance 3 furlongs, WGS84", "3 furlongs is not read"},
        {"Geodesic destination from 52 N 0 E, bearing 45, distance two thousand metres, WGS84",
         "two thousand is a number in words"},
        {"Rank-size rule for city populations 8.9 million, 2.1, 1.5, 0.9, 0.65", "8.9 million is multiplied"},
        {"Segregation evenness: minority 1.2, 0.8, 0.4, 0.1 of totals 4, 3, 3.5, 5 thousand (both in thousands)",
         "in thousands is not read"},
        // "m" after counts of people may be their millions
        {"Populations of the five cities are 8.9, 2.1, 1.5, 0.9 and 0.65 m. Rank-size rule exponent?",
         "the unit m after 0.65 is not read for populations"},
        // degrees are no cell size in metres
        {"Slope and aspect of the window 50 45 50 / 30 30 30 / 8 10 10, cell 0.0001 degrees", "0.0001"},
        {"Discrete Fréchet distance between route A (0,0) → (1,1) → (2,0) → (3,1) and route B (0,1000) → (1000,2000) "
         "→ (2000,1500) → (3000,2000), A in km and B in m",
         "the question says them in two"},
        // an area of ares over coordinates in metres: a study area of 1 (hectare) would be wrong
        {"Nearest neighbour index of x = [10, 40, 70, 20, 90], y = [30, 80, 10, 60, 50] (m) with study area 100 ares",
         "area is in the coordinates' units"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), c.question);
        EXPECT_NE(outcome_of(reply), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(qv::json_write(reply).find(c.named), std::string::npos) << qv::json_write(reply);
    }
}

}  // namespace

// A condition the question puts on the way or the result that no input of
// the capability takes (a current, a buffer, a detour, a speed that would
// turn the distance into a time, a trailing "allowing for ...", "through
// ...", "by great-ellipse sailing") refuses the question; a size of a thing
// of the story that does not act on the way, and a clause whose words name
// what the capability reads or does, are read as before. Nouns come from a
// seeded syllable generator, so no list of words can have taught them.
#include <string>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::expect_solved_by;

constexpr const char* kDistance = "Distance from 52.37° N, 4.89° E to 48.86° N, 2.35° E";
constexpr const char* kDestination = "Where do I arrive after 98.5 km from 39.471° S, 2.2511° E at azimuth 344°";

void expect_refused(const std::string& question) {
    const geo_test::BriefReply r = geo_test::ask_briefly(question);
    EXPECT_NE(r.outcome, "SOLVED") << question << "\n" << r.capability;
}

TEST(ConditionClauses, ASizeOrSpeedActingOnTheWayRefuses) {
    geo_test::MadeUpWords words(20261217);
    for (int i = 0; i < 8; ++i) {
        words.next_question();
        const std::string thing = words.word();
        expect_refused(std::string(kDistance) + " with a 3 knot " + thing + " setting north?");
        expect_refused(std::string(kDestination) + ", with a 10 km " + thing + " around the route?");
        expect_refused(std::string(kDistance) + " including a 12 km " + thing + " around the " + words.word() + "?");
        expect_refused(std::string(kDistance) + " in hours of " + thing + " at 450 knots?");
        expect_refused(std::string(kDistance) + " in minutes of " + thing + " at 5 km/h?");
        expect_refused(std::string(kDistance) + " with a 25 km/h " + thing + "?");
        // a size of a thing of the story, which does not act on the way
        expect_solved_by("Distance from the 120 m " + thing + " at 52.37° N, 4.89° E to 48.86° N, 2.35° E",
                         "geo_geodesic_midpoint");
        expect_solved_by("My 30 m " + thing + " is at 52.37° N, 4.89° E. How far is it to 48.86° N, 2.35° E?",
                         "geo_geodesic_midpoint");
    }
}

TEST(ConditionClauses, ATrailingConditionNamingNothingOfTheCapabilityRefuses) {
    geo_test::MadeUpWords words(20261218);
    for (int i = 0; i < 8; ++i) {
        words.next_question();
        const std::string a = words.noun(), b = words.word(), place = words.name();
        expect_refused(std::string(kDistance) + " allowing for " + a + "?");
        expect_refused(std::string(kDistance) + " avoiding all " + b + " " + a + "?");
        expect_refused(std::string(kDistance) + " measured along the " + b + "?");
        expect_refused(std::string(kDistance) + " through the " + place + " Canal?");
        expect_refused(std::string(kDistance) + " by " + b + "-ellipse sailing?");
    }
    expect_refused(std::string(kDistance) + " by great-ellipse sailing?");
    // the clause names what the capability reads or how it goes
    expect_solved_by(std::string(kDistance) + " with WGS84?", "geo_geodesic_midpoint");
    expect_solved_by(std::string(kDistance) + " with the GRS80 ellipsoid?", "geo_geodesic_midpoint");
    expect_solved_by(std::string(kDistance) + " along the geodesic?", "geo_geodesic_midpoint");
    expect_solved_by(std::string(kDistance) + " by the rhumb line?", "geo_rhumb_line_inverse");
    expect_solved_by(std::string(kDistance) + " by Mercator sailing?", "geo_rhumb_line_inverse");
}

}  // namespace

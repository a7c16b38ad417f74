// Readings that would answer something other than what is asked: a span
// said by a verb of going ("runs 12.5 degrees northward") read as an end, a
// thing's own height or depth read as a height above the ellipsoid, a call
// of code whose order is unknown, two projections offered, two points given
// one role, a place asked of a capability that gives none, a length asked of
// results in degrees, and a method no capability computes. Each is refused;
// its twin, where the words say the plain thing, is read. The verbs, nouns
// and call names are made up by a seeded generator.
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Case;
using geo_test::expect_all;
using geo_test::f64;
using geo_test::MadeUpWords;
using geo_test::num;
using geo_test::text;

std::string capitalised(std::string w) {
    w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
    return w;
}

TEST(SpansRolesAndAskedThings, ASpanSaidByAVerbOfGoingIsNoEnd) {
    MadeUpWords words(0x676f6573);
    std::vector<Case> cases;
    const std::string ways[] = {"northward", "north", "southwards", "south"};
    const std::string verbs[] = {"runs", "extends", "stretches", "goes", "spans", "covers"};
    for (int k = 0; k < 12; ++k) {
        words.next_question();
        const int start = 5 + static_cast<int>(words.below(40)), span = 2 + static_cast<int>(words.below(15));
        // a verb never seen, shaped as one ("zorbles", "zorbling")
        const std::string verb = k % 2 ? words.word() + "s" : verbs[k % 6];
        cases.push_back({"How long is the meridian arc that starts at " + std::to_string(start) + "\u00b0 and " + verb +
                             " " + std::to_string(span) + " degrees " + ways[k % 4] + " (WGS84)?",
                         ""});
        cases.push_back({"Meridian arc from latitude " + std::to_string(start) + ", " + (k % 2 ? words.word() + "ing" : "going") +
                             " north for " + std::to_string(span) + " degrees, on WGS84",
                         ""});
        // the twin: the end said as a latitude, after "to"
        cases.push_back({"How long is the meridian arc from " + std::to_string(start) + "\u00b0 to " +
                             std::to_string(start + span) + " degrees north (WGS84)?",
                         "geo_meridian_arc",
                         {{"lat1", f64(start)}, {"lat2", f64(start + span)}, {"ellipsoid", text("WGS84")}}});
    }
    expect_all(cases);
}

// "over 15 degrees south" after a start reaches from it, verb or none; the
// twins: the end said after "to", and a point after "for" with its longitude.
TEST(SpansRolesAndAskedThings, ASpanLedByOverOrForIsNoEnd) {
    MadeUpWords words(0x6f766572);
    std::vector<Case> cases;
    const std::string leads[] = {"over", "through", "for", "across"};
    const std::string ways[] = {"south", "north"};
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const int start = 5 + static_cast<int>(words.below(40)), span = 2 + static_cast<int>(words.below(15));
        const std::string thing = words.noun();
        cases.push_back({"Meridian arc length of the " + thing + " from latitude " + std::to_string(start) + " " +
                             leads[k % 4] + " " + std::to_string(span) + " degrees " + ways[k % 2],
                         ""});
        cases.push_back({"Meridian arc length of the " + thing + " from latitude " + std::to_string(start) + " to " +
                             std::to_string(start + span) + " degrees north",
                         "geo_meridian_arc",
                         {{"lat1", f64(start)}, {"lat2", f64(start + span)}, {"ellipsoid", text("WGS84")}}});
        cases.push_back({"Geohash with " + std::to_string(5 + k % 4) + " characters for the " + thing + " at " +
                             std::to_string(start) + "°N " + std::to_string(span) + "°E",
                         "geo_geohash_encode",
                         {{"lat", f64(start)}, {"lon", f64(span)}, {"precision", f64(5 + k % 4)}}});
    }
    expect_all(cases);
}

// "a span of 39 degrees eastward" along a parallel goes from the start: the
// way of going is no hemisphere of the angle; the twin says the end, "to 71° W".
TEST(SpansRolesAndAskedThings, AnAngleSaidWithAWayOfGoingIsNoLongitude) {
    MadeUpWords words(0x77617264);
    std::vector<Case> cases;
    const std::string ways[] = {"eastward", "westward", "eastwards", "westwards"};
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const int lat = 10 + static_cast<int>(words.below(60)), start = 5 + static_cast<int>(words.below(100));
        const int span = 2 + static_cast<int>(words.below(40));
        const std::string thing = words.noun();
        const std::string lead = k % 2 ? "a " + thing + " of " : "";
        cases.push_back({"Along the parallel " + std::to_string(lat) + "\u00b0 S, from " + std::to_string(start) + "\u00b0 W, " +
                             lead + std::to_string(span) + " degrees " + ways[k % 4] + ": how long is it on WGS84?",
                         ""});
        cases.push_back({"Along the parallel " + std::to_string(lat) + "\u00b0 S, from " + std::to_string(start) +
                             "\u00b0 W to " + std::to_string(span) + "\u00b0 E: how long is the " + thing + " on WGS84?",
                         "geo_parallel_arc",
                         {{"lat", f64(-lat)}, {"lon1", f64(-start)}, {"lon2", f64(span)}, {"ellipsoid", text("WGS84")}}});
    }
    expect_all(cases);
}

TEST(SpansRolesAndAskedThings, AThingsOwnHeightOrDepthIsNoHeightAboveTheEllipsoid) {
    MadeUpWords words(0x64656570);
    std::vector<Case> cases;
    const std::string sizes[] = {"deep", "tall", "high"};
    for (int k = 0; k < 9; ++k) {
        words.next_question();
        const double lat = std::round(words.between(40, 60) * 1e4) / 1e4, lon = std::round(words.between(1, 9) * 1e4) / 1e4;
        const int size = 2 + static_cast<int>(words.below(80)), h = 100 + static_cast<int>(words.below(900));
        const std::string noun = words.word();
        cases.push_back({"The " + noun + " at " + num(lat, 4) + ", " + num(lon, 4) + " is " + std::to_string(size) + " m " +
                             sizes[k % 3] + ". ECEF of its " + (k % 3 ? "top" : "bottom") + "?",
                         ""});
        // the twin: the point's own height above the ellipsoid
        cases.push_back({"The " + noun + " at " + num(lat, 4) + ", " + num(lon, 4) + " is " + std::to_string(h) +
                             " m above the ellipsoid. ECEF?",
                         "geo_geodetic_to_ecef",
                         {{"lat", f64(lat)}, {"lon", f64(lon)}, {"h", text(std::to_string(h) + " m")}, {"ellipsoid", text("WGS84")}}});
    }
    expect_all(cases);
}

TEST(SpansRolesAndAskedThings, ACallInCodeOfAnUnknownOrderIsRefused) {
    MadeUpWords words(0x636f6465);
    std::vector<Case> cases;
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const double lat = std::round(words.between(36, 60) * 1e4) / 1e4, lon = std::round(words.between(1, 20) * 1e4) / 1e4;
        const std::string name = k % 2 ? capitalised(words.word()) : std::string(1, static_cast<char>('A' + k));
        const std::string call = name + "(" + num(lat, 4) + ", " + num(lon, 4) + ")";
        cases.push_back({"UTM easting/northing of the point in `" + call + "`?", ""});
        cases.push_back({"UTM easting/northing of the point in `" + words.word() + " = " + call + "`?", ""});
        // the twin: shapely's own order, longitude first
        cases.push_back({"UTM easting and northing of `Point(" + num(lon, 4) + ", " + num(lat, 4) + ")`  # shapely",
                         "geo_utm_forward", {{"lat", f64(lat)}, {"lon", f64(lon)}, {"ellipsoid", text("WGS84")}}});
    }
    expect_all(cases);
}

TEST(SpansRolesAndAskedThings, TwoProjectionsOfferedAreRefused) {
    MadeUpWords words(0x6d657263);
    std::vector<Case> cases;
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const double lat = std::round(words.between(36, 60) * 1e4) / 1e4, lon = std::round(words.between(1, 20) * 1e4) / 1e4;
        const std::string point = num(lat, 4) + ", " + num(lon, 4);
        const std::string other = k % 2 ? words.word() + " Mercator" : "Mercator";
        cases.push_back({"Web Mercator or " + other + " x/y of " + point + "?", ""});
        cases.push_back({other + " or Web Mercator x/y of " + point + "?", ""});
        cases.push_back({"Web Mercator x/y of " + point + "?", "geo_web_mercator_forward", {{"lat", f64(lat)}, {"lon", f64(lon)}}});
    }
    expect_all(cases);
}

TEST(SpansRolesAndAskedThings, TwoPointsGivenOneRoleAreRefused) {
    MadeUpWords words(0x726f6c65);
    std::vector<Case> cases;
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const double lat0 = std::round(words.between(45, 47) * 1e4) / 1e4, lon0 = std::round(words.between(6, 8) * 1e4) / 1e4;
        const double lat = lat0 - 0.05, lon = lon0 - 0.08;
        const int h0 = 500 + static_cast<int>(words.below(2000)), h = 500 + static_cast<int>(words.below(3000));
        const std::string a = words.word(), b = words.word();
        const std::string first = "the " + a + " at " + num(lat0, 4) + ", " + num(lon0, 4) + ", " + std::to_string(h0) + " m";
        const std::string second = "the " + b + " at " + num(lat, 4) + ", " + num(lon, 4) + ", " + std::to_string(h) + " m";
        cases.push_back({"Look angles from " + first + " and " + second, ""});
        cases.push_back({"Look angles from " + first + " to " + second, "geo_look_angles",
                         {{"lat0", f64(lat0)}, {"lon0", f64(lon0)}, {"h0", text(std::to_string(h0) + " m")},
                          {"lat", f64(lat)}, {"lon", f64(lon)}, {"h", text(std::to_string(h) + " m")},
                          {"ellipsoid", text("WGS84")}}});
    }
    expect_all(cases);
}

TEST(SpansRolesAndAskedThings, AResultNoCapabilityGivesIsRefused) {
    MadeUpWords words(0x77686572);
    std::vector<Case> cases;
    for (int k = 0; k < 6; ++k) {
        words.next_question();
        // a place asked of a polygon: no result of its area is a place
        const std::string verb = k % 2 ? "intersect" : words.word();
        cases.push_back({"Where do the " + words.word() + "s 51.5,-0.1 -> 48.85,2.35 and 50.0,-1.0 -> 49.0,3.0 " + verb + "?", ""});
        // a length asked of results in degrees, and its twin asking the centre
        const std::string cell[] = {"gcpvj0", "u09tun", "dr5reg"};
        cases.push_back({"Width in metres of the geohash cell '" + cell[k % 3] + "' at its centre", ""});
        cases.push_back({"Height in km of the geohash cell '" + cell[k % 3] + "'", ""});
        // a thing of the field the capability does not give
        cases.push_back({"Which time zone is " + num(50.0 + k, 4) + ", " + num(10.0 + k, 4) + " in?", ""});
        cases.push_back({"Which UTM zone is " + num(50.0 + k, 4) + ", " + num(10.0 + k, 4) + " in?", "geo_utm_zone",
                         {{"lat", f64(50.0 + k)}, {"lon", f64(10.0 + k)}}});
        // a method no capability computes, beside the polygon its points make
        const std::string method[] = {"Thiessen (Voronoi) polygon areas", "Voronoi cell areas", "Dirichlet tessellation areas"};
        cases.push_back({method[k % 3] + " for the points (0,0), (4,0), (2,3), (1," + std::to_string(5 + k) + ")", ""});
    }
    expect_all(cases);
}

}  // namespace

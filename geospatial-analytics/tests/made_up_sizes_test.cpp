// Quantities that tell of the person's things, written around made-up
// nouns and names: the size of a thing ("the 60 x 40 flurbs paddock" with a
// made-up noun), its extent ("Zorblat quimble 78 m long"), the number of a
// made-up thing's level, the bound on the ages of the people counted, and a
// value someone claims for a result. Each is said aside only where no input
// of its kind is left for it; where one is, the question is refused. A
// SOLVED answer must be the engine's own computation of the inputs the words
// give.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Case;
using geo_test::list_of;
using geo_test::judge;
using geo_test::MadeUpWords;
using geo_test::num;
using qv::JsonValue;

void expect_all(const std::vector<Case>& cases, std::size_t at_least_solved) {
    std::size_t solved = 0;
    for (const Case& c : cases) {
        const std::string fault = judge(c);
        EXPECT_EQ(fault, "");
        if (fault.empty() && !c.key.empty()) ++solved;
    }
    EXPECT_GE(solved, at_least_solved);
}

std::string capital(std::string w) {
    w[0] = static_cast<char>(w[0] - 'a' + 'A');
    return w;
}

// Points in a made-up thing of a given size, for the quadrat test.
struct Pattern {
    std::vector<double> x, y;
    std::string written;
};

Pattern pattern(MadeUpWords& words, int width, int depth) {
    Pattern p;
    const std::size_t n = 12 + words.below(8);
    for (std::size_t k = 0; k < n; ++k) {
        const double x = std::round(words.between(0.5, width - 0.5) * 10.0) / 10.0;
        const double y = std::round(words.between(0.5, depth - 0.5) * 10.0) / 10.0;
        p.x.push_back(x);
        p.y.push_back(y);
        p.written += (k ? "; " : "") + num(x, 1) + "," + num(y, 1);
    }
    return p;
}

// The sides of a made-up thing's size, written in the usual ways, tell of it
// and are said aside where the points' region is said otherwise; the count
// of quadrats is read as the words give it.
TEST(MadeUpSizes, TheSidesOfAThingsSizeAreSaidAside) {
    MadeUpWords words(0x73696465);
    std::vector<Case> cases;
    for (int k = 0; k < 24; ++k) {
        words.next_question();
        const int a = 20 + 10 * static_cast<int>(words.below(8)), b = 20 + 10 * static_cast<int>(words.below(8));
        const int nx = 2 + static_cast<int>(words.below(3)), ny = 2 + static_cast<int>(words.below(3));
        const Pattern p = pattern(words, a, b);
        const std::string noun = words.word(), things = words.noun();
        const std::string sizes[] = {"the " + std::to_string(a) + " x " + std::to_string(b) + " m " + noun,
                                     "the " + std::to_string(a) + " m x " + std::to_string(b) + " m " + noun,
                                     "a " + std::to_string(a) + " by " + std::to_string(b) + " m " + noun,
                                     "the " + noun + " (" + std::to_string(a) + " x " + std::to_string(b) + " m; x, y in metres)"};
        // the quadrats cover the points' bounding box; a thing's size beside
        // the points may be the region they meant, unless they say it is not
        const bool box = k % 3 != 2;
        const std::string q = capital(things) + " in " + sizes[k % 4] + ": " + p.written + ". Quadrat test with " +
                              std::to_string(nx) + " columns x " + std::to_string(ny) + " rows" +
                              (box ? " over the bounding box of the " + things : std::string()) + ": chi-square and p-value?";
        if (!box) {
            cases.push_back({q, ""});
            continue;
        }
        cases.push_back({q, "geo_quadrat_test",
                         {{"x", list_of(p.x)}, {"y", list_of(p.y)}, {"nx", qv::json_from_i64(nx)}, {"ny", qv::json_from_i64(ny)}}});
    }
    // sides in metres said alone are no count of quadrats, equal or not
    for (int k = 0; k < 6; ++k) {
        words.next_question();
        const int side = 2 + static_cast<int>(words.below(5));
        const Pattern p = pattern(words, side * 10, side * 10);
        cases.push_back({capital(words.noun()) + " in a " + std::to_string(side) + " x " + std::to_string(side) + " m " +
                             words.word() + ": " + p.written + ". Quadrat test: chi-square and p-value?",
                         ""});
    }
    expect_all(cases, 14);
}

// Beside points, a plot's sides that say again the area the question gives
// are said aside; without the area they leave it open and refuse.
TEST(MadeUpSizes, SidesThatRestateTheAreaReadAreSaidAside) {
    MadeUpWords words(0x61726561);
    std::vector<Case> cases;
    for (int k = 0; k < 12; ++k) {
        words.next_question();
        const int a = 50 + 10 * static_cast<int>(words.below(10)), b = 50 + 10 * static_cast<int>(words.below(10));
        const Pattern p = pattern(words, a, b);
        std::string pairs;
        for (std::size_t i = 0; i < p.x.size(); ++i) pairs += (i ? " | " : "") + num(p.x[i], 1) + " " + num(p.y[i], 1);
        const bool area = k % 3 != 2;
        const std::string q = capital(words.noun()) + " on the " + words.word() + " (" + std::to_string(a) + " m x " +
                              std::to_string(b) + " m" + (area ? ", area " + std::to_string(a * b) + " m\u00b2" : std::string()) +
                              "), positions in m: " + pairs + ". Nearest neighbour index R, z and p?";
        if (!area) {
            cases.push_back({q, ""});
            continue;
        }
        cases.push_back({q, "geo_nearest_neighbour_index",
                         {{"x", list_of(p.x)}, {"y", list_of(p.y)}, {"area", qv::json_from_f64(a * b)}}});
    }
    expect_all(cases, 7);
}

// A size whose side an input could take is no size aside: along the field
// the walk may be its length; past it, the walk is said and the sides give way.
TEST(MadeUpSizes, ASideAnInputCouldTakeIsNotSaidAside) {
    MadeUpWords words(0x77616c6b);
    std::vector<Case> cases;
    for (int k = 0; k < 12; ++k) {
        words.next_question();
        const double lat = std::round(words.between(40, 60) * 100.0) / 100.0, lon = std::round(words.between(1, 9) * 100.0) / 100.0;
        const int bearing = 10 + static_cast<int>(words.below(300));
        const int a = 200 + 100 * static_cast<int>(words.below(8)), b = 20 + 10 * static_cast<int>(words.below(8));
        const int km = 2 + static_cast<int>(words.below(8));
        const std::string start = "From " + num(lat, 2) + " N " + num(lon, 2) + " E on a bearing of " + std::to_string(bearing) +
                                  " degrees I walk ";
        const std::string field = "the " + std::to_string(a) + " x " + std::to_string(b) + " m " + words.word();
        cases.push_back({start + "along " + field + ". Geodesic destination on WGS84?", ""});
        cases.push_back({start + std::to_string(km) + " km past " + field + ". Geodesic destination on WGS84?",
                         "geo_geodesic_destination",
                         {{"lat1", qv::json_from_f64(lat)}, {"lon1", qv::json_from_f64(lon)},
                          {"azimuth", qv::json_from_f64(bearing)}, {"distance", qv::json_string(std::to_string(km) + " km")},
                          {"ellipsoid", qv::json_string("WGS84")}}});
    }
    expect_all(cases, 10);
}

// How far a made-up thing extends along the ground, its noun before the
// quantity, is its size beside two heights; a height of it may add to one
// and is left to refuse.
TEST(MadeUpSizes, AThingsExtentIsItsSizeAndItsHeightIsNot) {
    MadeUpWords words(0x6c6f6e67);
    std::vector<Case> cases;
    for (int k = 0; k < 16; ++k) {
        words.next_question();
        const double lat0 = std::round(words.between(40, 60) * 1e4) / 1e4, lon0 = std::round(words.between(1, 9) * 1e4) / 1e4;
        const double lat = lat0 + 0.0018, lon = lon0 + 0.0056;
        const int h0 = 5 + static_cast<int>(words.below(40)), h = 60 + static_cast<int>(words.below(80));
        const int size = 30 + static_cast<int>(words.below(200));
        const std::string extents[] = {"long", "wide", "across"};
        const std::string thing = words.name() + " " + words.word() + " " + std::to_string(size) + " m ";
        const std::string ask = ": look angles from " + num(lat0, 4) + " N " + num(lon0, 4) + " E, " + std::to_string(h0) +
                                " m, to " + num(lat, 4) + " N " + num(lon, 4) + " E, " + std::to_string(h) + " m (WGS84)?";
        if (k % 4 == 3) {
            cases.push_back({thing + "high" + ask, ""});
            continue;
        }
        cases.push_back({thing + extents[k % 3] + ask, "geo_look_angles",
                         {{"lat0", qv::json_from_f64(lat0)}, {"lon0", qv::json_from_f64(lon0)},
                          {"h0", qv::json_string(std::to_string(h0) + " m")}, {"lat", qv::json_from_f64(lat)},
                          {"lon", qv::json_from_f64(lon)}, {"h", qv::json_string(std::to_string(h) + " m")},
                          {"ellipsoid", qv::json_string("WGS84")}}});
    }
    expect_all(cases, 10);
}

// "the 25-degree <thing>", "<Name> <thing> level 3": a thing's angle and a
// made-up thing's level beside inputs that hold their values; a number after
// "level" alone, or a bare number before a made-up noun, stays unplaced.
TEST(MadeUpSizes, AMadeUpThingsAngleAndLevelAreItsOwn) {
    MadeUpWords words(0x6c65766c);
    std::vector<Case> cases;
    const std::string window = "slope window 2110 2104 2098 / 2115 2108 2101 / 2121 2113 2105 with 10 m cells - Horn slope and aspect?";
    const std::vector<std::pair<std::string, JsonValue>> horn = {
        {"window", qv::json_parse("[[2110, 2104, 2098], [2115, 2108, 2101], [2121, 2113, 2105]]").value},
        {"cell_size", qv::json_string("10 m")}};
    for (int k = 0; k < 12; ++k) {
        words.next_question();
        const int level = 1 + static_cast<int>(words.below(5));
        const int degrees = 15 + static_cast<int>(words.below(40));
        cases.push_back({words.name() + " " + words.word() + " level " + std::to_string(level) + ": " + window, "geo_slope_aspect_horn", horn});
        cases.push_back({"Level " + std::to_string(level) + ": " + window, ""});
        const std::string look = "Look angles from 51.5236 N 0.0841 W, 58 m, to 51.5239 N 0.0839 W, 85 m (WGS84), for the ";
        const std::vector<std::pair<std::string, JsonValue>> angles = {
            {"lat0", qv::json_from_f64(51.5236)}, {"lon0", qv::json_from_f64(-0.0841)}, {"h0", qv::json_string("58 m")},
            {"lat", qv::json_from_f64(51.5239)},  {"lon", qv::json_from_f64(-0.0839)},  {"h", qv::json_string("85 m")},
            {"ellipsoid", qv::json_string("WGS84")}};
        const std::string noun = words.word();
        cases.push_back({look + std::to_string(degrees) + "-degree " + noun + "?", "geo_look_angles", angles});
        cases.push_back({look + std::to_string(degrees) + " " + noun + "?", ""});
    }
    expect_all(cases, 20);
}

// A bound on the ages of the people a list counts is no value; the same
// bound after a made-up noun may be what the noun counts, and refuses.
TEST(MadeUpSizes, AnAgeBoundOfThePeopleCountedIsNoValue) {
    MadeUpWords words(0x61676573);
    std::vector<Case> cases;
    const std::string people[] = {"children", "residents", "pupils", "adults"};
    for (int k = 0; k < 12; ++k) {
        words.next_question();
        std::vector<double> pop;
        std::string written;
        for (int z = 0; z < 7; ++z) {
            pop.push_back(100 + 10 * static_cast<double>(words.below(50)));
            written += (z ? ", " : "") + num(pop.back(), 0);
        }
        const int bound = 5 + static_cast<int>(words.below(60));
        const std::string rest = ": " + written + ". Centres: zone 2 with 120 places, zone 5 with 90 places. Transit times (min): "
                                 "0-1 8, 1-2 10, 2-3 12, 3-4 9, 4-5 14, 5-6 7, 0-5 20, 2-4 18. 2SFCA with a 25 minute "
                                 "threshold - accessibility per zone and the supply ratio of each centre?";
        const std::string counted = k % 3 == 2 ? words.noun() : people[k % 4];
        const std::string q = capital(words.word()) + " places. Zones 0-6 with " + counted + " under " + std::to_string(bound) + rest;
        if (k % 3 == 2) {
            cases.push_back({q, ""});
            continue;
        }
        cases.push_back({q, "geo_two_step_floating_catchment",
                         {{"edges", qv::json_parse("[[0,1,8],[1,2,10],[2,3,12],[3,4,9],[4,5,14],[5,6,7],[0,5,20],[2,4,18]]").value},
                          {"population", list_of(pop)}, {"supply_nodes", list_of({2, 5})}, {"capacity", list_of({120, 90})},
                          {"threshold", qv::json_from_f64(25)}}});
    }
    expect_all(cases, 6);
}

// A rate of the person's own ("64 flurbs per 100 m") is one value of a kind
// no input takes and is said aside; a rate of no kind ("1 cm per 250 m") may
// be the map's scale, and without another scale it refuses.
TEST(MadeUpSizes, ARateOfAnotherKindIsSaidAside) {
    MadeUpWords words(0x72617465);
    std::vector<Case> cases;
    for (int k = 0; k < 12; ++k) {
        words.next_question();
        const int scale = 1000 * (2 + static_cast<int>(words.below(48)));
        const double map = std::round(words.between(1, 20) * 10.0) / 10.0;
        const int count = 50 + static_cast<int>(words.below(30));
        if (k % 4 == 3) {
            cases.push_back({"The " + words.word() + " is " + num(map, 1) + " cm on the map at 1 cm per " +
                                 std::to_string(scale / 100) + " m. Ground distance?",
                             ""});
            continue;
        }
        const std::string q = "On a 1:" + std::to_string(scale) + " map the " + words.word() + " is " + num(map, 1) +
                              " cm. My " + words.word() + " count is " + std::to_string(count) + " " + words.noun() +
                              " per 100 m. Ground distance?";
        cases.push_back({q, "geo_map_scale_ground_distance",
                         {{"map_distance", qv::json_string(num(map, 1) + " cm")}, {"scale", qv::json_from_f64(scale)}}});
    }
    expect_all(cases, 8);
}

// A value someone claims for a result is compared with the answer and never
// read: the answer is the computation's, and it says whether they agree.
TEST(MadeUpSizes, AClaimedResultIsComparedNeverRead) {
    MadeUpWords words(0x636c6169);
    const qv::DomainModel& model = geo::domain_model();
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const int lat = 10 + 10 * static_cast<int>(words.below(7));
        const double s = 1.0 / std::pow(std::cos(lat * M_PI / 180.0), 2.0);
        const bool right = k % 2 == 0;
        const std::string claim = right ? num(s, 2) : num(s + 1.0, 2);
        const std::string q = "tissot indicatrix for mercator (the spherical one, central meridian 0) at " + std::to_string(lat) +
                              " N 0 E. whats h, k and the area scale s? my " + words.word() + " says s is " + claim;
        const Case c{q, "geo_tissot_indicatrix",
                     {{"projection", qv::json_string("mercator")}, {"lat", qv::json_from_f64(lat)}, {"lon", qv::json_from_f64(0)}}};
        EXPECT_EQ(judge(c), "");
        const JsonValue reply = qv::answer_question(model, q);
        const JsonValue* answer = qv::json_get(reply, "answer");
        ASSERT_NE(answer, nullptr) << q;
        const std::string said = qv::json_write(*answer);
        EXPECT_NE(said.find(right ? "the claimed s = " + claim + " agrees" : "the claimed s = " + claim + " differs"),
                  std::string::npos)
            << said;
    }
}

}  // namespace

namespace {

// "From the top of a 12 m <thing> whose foot is at ..., 500 m": the height
// of the top is the thing's size on its foot's, a sum look angles do not
// compose. Refused naming both, never the foot's height alone. The twin: the
// top's height stated as one value reads into h0.
TEST(MadeUpSizes, ASizeOnAHeldHeightIsRefusedNamingBoth) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(5151);
    for (int round = 0; round < 8; ++round) {
        words.next_question();
        const std::string size = std::to_string(5 + words.below(60)) + " m";
        const std::string foot = std::to_string(100 + words.below(900)) + " m";
        const std::string thing = words.word();
        const std::string q = "Look angles from the top of a " + size + " " + thing + " whose foot is at 47.1, 8.2, " +
                              foot + ", to a balloon at 47.3, 8.5, 12000 m";
        SCOPED_TRACE(q);
        const JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        const std::string message(qv::json_get_string(reply, "message"));
        EXPECT_NE(message.find(size + " is of the kind of h0 = " + foot), std::string::npos) << message;
        const std::string twin = "Look angles from the " + thing + " at 47.1, 8.2, " + foot + ", to a balloon at 47.3, 8.5, 12000 m";
        const JsonValue solved = qv::answer_question(model, twin);
        ASSERT_EQ(qv::json_get_string(solved, "outcome"), "SOLVED") << twin << "\n" << qv::json_write(solved);
        EXPECT_EQ(qv::json_get_string(*qv::json_get(solved, "inputs"), "h0"), foot) << qv::json_write(solved);
    }
}

}  // namespace

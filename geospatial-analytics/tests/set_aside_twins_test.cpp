// The twins of the sizes the reader says aside: where the size of the
// person's thing is exactly what the capability needs (a tower's height on
// a point that asks a height, a sensor's width over its pixels that gives a
// pitch, a window's width over its cells, a span from a start that gives an
// end, a height above a thing whose own height is not given, a point name's
// number where an input of its kind is open), the answer is
// the right one or a refusal, never the other value of its kind. The nouns
// are made up by a seeded generator, so no list of words can read them; the
// size of a thing that lies along the ground is still said aside.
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
using geo_test::expect_all;
using geo_test::text;
using geo_test::f64;
using geo_test::judge;
using geo_test::MadeUpWords;
using geo_test::num;
using qv::JsonValue;

double coordinate(MadeUpWords& words, double lo, double hi) { return std::round(words.between(lo, hi) * 1e4) / 1e4; }

// A made-up thing's size before or after its noun, on a point that asks a
// height which another value gives: the size may be how high the thing
// stands, and the question is refused naming both; a thing's extent along
// the ground is still said aside.
TEST(SetAsideTwins, AThingsSizeOnAPointThatAsksAHeightIsNeverSetAside) {
    MadeUpWords words(0x746f7772);
    std::vector<Case> cases;
    for (int k = 0; k < 12; ++k) {
        words.next_question();
        const double lat = coordinate(words, 40, 60), lon = coordinate(words, 1, 9);
        const int size = 20 + static_cast<int>(words.below(200)), ground = 2 + static_cast<int>(words.below(90));
        const std::string noun = words.word(), point = num(lat, 4) + " N, " + num(lon, 4) + " E";
        const std::string sized[] = {"the top of a " + std::to_string(size) + " m " + noun,
                                     "the top of a " + std::to_string(size) + "-m " + noun,
                                     "the top of the " + noun + " (" + std::to_string(size) + " m)"};
        cases.push_back({"ECEF of " + sized[k % 3] + " standing at " + point + " on ground " + std::to_string(ground) +
                             " m above the ellipsoid (WGS84)?",
                         ""});
        cases.push_back({"ECEF of " + sized[(k + 1) % 3] + " at " + point + ", h = " + std::to_string(ground) + " m (WGS84)?", ""});
        const double lat2 = lat + 0.02, lon2 = lon + 0.05;
        const int far = 300 + static_cast<int>(words.below(2000));
        cases.push_back({"Look angles from " + sized[k % 3] + " whose foot is at " + point + ", " + std::to_string(ground) +
                             " m, to " + num(lat2, 4) + " N, " + num(lon2, 4) + " E, " + std::to_string(far) + " m (WGS84)?",
                         ""});
        // along the ground it is no height: said aside, the point's own height read
        const std::string extents[] = {"long", "wide", "across"};
        cases.push_back({words.name() + " " + noun + " " + std::to_string(size) + " m " + extents[k % 3] + ": ECEF of " + point +
                             ", h = " + std::to_string(ground) + " m (WGS84)?",
                         "geo_geodetic_to_ecef",
                         {{"lat", f64(lat)}, {"lon", f64(lon)}, {"h", text(std::to_string(ground) + " m")},
                          {"ellipsoid", text("WGS84")}}});
    }
    expect_all(cases);
}

// One on a made-up thing whose foot carries the point's height ("on the
// platform of a 12 m mast; its foot is at ...", "mounted on", "the roof
// of"): the thing's size may add to that height, so the look angles are
// refused naming it; where the capability takes no height it is said aside.
TEST(SetAsideTwins, AThingsSizeWhoseFootCarriesThePointsHeightIsNoSizeAside) {
    MadeUpWords words(0x706c6174);
    for (int k = 0; k < 12; ++k) {
        words.next_question();
        const double lat = coordinate(words, 40, 60), lon = coordinate(words, 1, 9);
        const int size = 5 + static_cast<int>(words.below(120)), ground = 200 + static_cast<int>(words.below(2000));
        const std::string noun = words.word(), point = num(lat, 4) + " N " + num(lon, 4) + " E";
        const std::string thing = std::to_string(size) + " m " + noun;
        const std::string on[] = {"I am on the platform of a " + thing + "; its foot is at ",
                                  "A camera is mounted on a " + thing + " whose base is at ",
                                  "I stand on the roof of a " + thing + "; its base is at ",
                                  "We are on the " + words.word() + " of a " + thing + ". Its foot is at "};
        const std::string far = num(lat + 0.15, 4) + " N " + num(lon + 0.3, 4) + " E";
        const std::string q = on[k % 4] + point + ", " + std::to_string(ground) +
                              " m above the ellipsoid. Azimuth and elevation of the balloon at " + far + ", 12000 m?";
        SCOPED_TRACE(q);
        const JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(qv::json_write(reply).find(std::to_string(size) + " m"), std::string::npos) << qv::json_write(reply);
        // no height asked: the size stays aside
        expect_all({{on[0] + point + ". Distance to " + far + " on WGS84?", "geo_geodesic_midpoint",
                     {{"lat1", f64(lat)}, {"lon1", f64(lon)}, {"lat2", f64(lat + 0.15)}, {"lon2", f64(lon + 0.3)},
                      {"ellipsoid", text("WGS84")}}}});
    }
}

// A height above a made-up thing ("120 m above a roof") measures from a
// thing whose own height the question does not give: no ellipsoidal height.
TEST(SetAsideTwins, AHeightAboveAnotherThingIsNoEllipsoidalHeight) {
    MadeUpWords words(0x61626f76);
    std::vector<Case> cases;
    for (int k = 0; k < 10; ++k) {
        words.next_question();
        const double lat = coordinate(words, 40, 60), lon = coordinate(words, 1, 9);
        const int above = 5 + static_cast<int>(words.below(150));
        const std::string point = num(lat, 4) + " N " + num(lon, 4) + " E";
        const std::string held = "a " + words.word() + " " + std::to_string(above) + " m above " +
                                 (k % 2 ? "the " : "a ") + words.word();
        cases.push_back({"Look angles from " + held + " at " + point + " to " + num(lat + 0.02, 4) + " N " +
                             num(lon + 0.05, 4) + " E, 300 m (WGS84)?",
                         ""});
        cases.push_back({"ECEF of " + held + " at " + point + " (WGS84)?", ""});
        // above the ellipsoid it is the point's height
        cases.push_back({"ECEF of a point " + std::to_string(above) + " m above the ellipsoid at " + point + " (WGS84)?",
                         "geo_geodetic_to_ecef",
                         {{"lat", f64(lat)}, {"lon", f64(lon)}, {"h", text(std::to_string(above) + " m")},
                          {"ellipsoid", text("WGS84")}}});
    }
    expect_all(cases);
}

// How far a whole made-up thing extends, beside a count of its parts, is
// no input that sizes one part: a sensor's width over its pixels, a
// window's width over its cells, a tile's width. Refused, never read as
// the pitch or the cell size; the part's own size said is read.
TEST(SetAsideTwins, AWholeThingsWidthIsNoSizeOfItsParts) {
    MadeUpWords words(0x77696465);
    std::vector<Case> cases;
    const std::string window = "2110 2104 2098 / 2115 2108 2101 / 2121 2113 2105";
    const JsonValue grid = qv::json_parse("[[2110, 2104, 2098], [2115, 2108, 2101], [2121, 2113, 2105]]").value;
    const std::string extents[] = {"wide", "across", "broad"};
    for (int k = 0; k < 10; ++k) {
        words.next_question();
        const double width = std::round(words.between(6, 36) * 10.0) / 10.0;
        const int pixels = 2000 + 100 * static_cast<int>(words.below(60)), lens = 8 + static_cast<int>(words.below(40));
        const int altitude = 50 + 10 * static_cast<int>(words.below(40));
        const std::string extent = extents[k % 3];
        cases.push_back({"GSD for a " + words.word() + " " + num(width, 1) + " mm " + extent + " with " + std::to_string(pixels) +
                             " pixels across, a " + std::to_string(lens) + " mm lens, flying at " + std::to_string(altitude) + " m?",
                         ""});
        cases.push_back({"Ground sample distance: a " + num(width, 1) + " mm " + extent + " " + words.word() + " of " +
                             std::to_string(pixels) + " pixels, " + std::to_string(lens) + " mm focal length, altitude " +
                             std::to_string(altitude) + " m?",
                         ""});
        const int across = 30 + 10 * static_cast<int>(words.below(20)), cell = 2 + static_cast<int>(words.below(20));
        const std::string noun = words.word();
        cases.push_back({"Horn slope and aspect of a 3x3 " + noun + " " + std::to_string(across) + " m " + extent + ": " + window, ""});
        cases.push_back({"The " + noun + " is " + std::to_string(across) + " km " + extent + ". Horn slope and aspect of the window " +
                             window + "?",
                         ""});
        const std::string sides[] = {" on a side", " a side", " per side"};
        cases.push_back({"Horn slope of " + window + " from a " + noun + " " + std::to_string(across) + " m" + sides[k % 3], ""});
        cases.push_back({"Horn slope of " + window + " from cells " + std::to_string(cell) + " m" + sides[(k + 1) % 2],
                         "geo_slope_aspect_horn", {{"window", grid}, {"cell_size", text(std::to_string(cell) + " m")}}});
        // the cells' own size is read, the whole's extent said aside
        cases.push_back({"Horn slope and aspect of a 3x3 window with " + std::to_string(cell) + " m cells: " + window,
                         "geo_slope_aspect_horn", {{"window", grid}, {"cell_size", text(std::to_string(cell) + " m")}}});
    }
    expect_all(cases);
}

// An angle a made-up stretch spans from a start latitude is no second
// latitude: the capability takes the two ends, and the span is refused.
TEST(SetAsideTwins, ASpanFromAStartIsNoEnd) {
    MadeUpWords words(0x7370616e);
    std::vector<Case> cases;
    for (int k = 0; k < 10; ++k) {
        words.next_question();
        const int start = 5 + static_cast<int>(words.below(60)), span = 2 + static_cast<int>(words.below(15));
        const std::string noun = words.word();
        const std::string spans[] = {std::to_string(span) + "\u00b0 ", std::to_string(span) + " degree ",
                                     std::to_string(span) + "-degree "};
        cases.push_back({"Length of a " + spans[k % 3] + noun + " of meridian going north from latitude " +
                             std::to_string(start) + " on WGS84?",
                         ""});
        cases.push_back({"Meridian arc length of a " + spans[(k + 1) % 3] + noun + " north from latitude " +
                             std::to_string(start) + " (WGS84)?",
                         ""});
        cases.push_back({"Meridian arc length from latitude " + std::to_string(start) + " to " + std::to_string(start + span) +
                             " on WGS84?",
                         "geo_meridian_arc",
                         {{"lat1", f64(start)}, {"lat2", f64(start + span)}, {"ellipsoid", text("WGS84")}}});
        // the span as degrees of latitude, and its twin with both ends
        const std::string half = std::to_string(span) + ".5", end = std::to_string(start + span) + ".5";
        cases.push_back({"Meridian distance covered by " + half + " degrees of latitude " + (k % 2 ? "south" : "north") +
                             "ward from " + std::to_string(start) + "\u00b0 N",
                         ""});
        cases.push_back({"Meridian distance from " + std::to_string(start) + " N to " + end + " N on WGS84",
                         "geo_meridian_arc",
                         {{"lat1", f64(start)}, {"lat2", f64(start + span + 0.5)}, {"ellipsoid", text("WGS84")}}});
        // the amount of latitude however it is led in, from a start before or after it
        const std::string way = k % 2 ? "south" : "north", signed_start = std::to_string(k % 3 ? start : -start);
        const std::string amounts[] = {"through " + std::to_string(span) + "\u00b0 of latitude",
                                       "for " + std::to_string(span) + " degrees of latitude",
                                       "of " + std::to_string(span) + "\u00b0 of latitude"};
        cases.push_back({"Starting on latitude " + signed_start + ", the " + noun + " follows a meridian " + way + "ward " +
                             amounts[k % 3] + ". What is the meridian arc length?",
                         ""});
        cases.push_back({"Meridian arc length " + amounts[(k + 1) % 3] + " " + way + " of " + signed_start + "\u00b0 on GRS80",
                         ""});
        // latitudes written as the ends of a stretch are read
        cases.push_back({"Meridian arc length between " + std::to_string(start) + " and " + std::to_string(start + span) +
                             " degrees of latitude on WGS84",
                         "geo_meridian_arc",
                         {{"lat1", f64(start)}, {"lat2", f64(start + span)}, {"ellipsoid", text("WGS84")}}});
    }
    expect_all(cases);
}

// The number of a made-up point's name where the capability has an input
// of that kind: the name's number is no precision. With the precision
// unstated the question is refused; stated, it is the one read.
TEST(SetAsideTwins, ANumberOfAPointsNameIsNoInputOfItsKind) {
    MadeUpWords words(0x6e616d65);
    std::vector<Case> cases;
    for (int k = 0; k < 10; ++k) {
        words.next_question();
        const double lat = coordinate(words, -60, 60), lon = coordinate(words, -170, 170);
        const int label = 2 + static_cast<int>(words.below(10)), length = 3 + static_cast<int>(words.below(8));
        const std::string point = "(" + num(lat, 4) + ", " + num(lon, 4) + ")";
        const std::string named = (k % 2 ? "the " : "") + words.word() + " " + std::to_string(label) + " " + point;
        cases.push_back({"geohash of " + named, ""});
        cases.push_back({"Geohash of " + named + " to " + std::to_string(length) + " characters", "geo_geohash_encode",
                         {{"lat", f64(lat)}, {"lon", f64(lon)}, {"precision", qv::json_from_i64(length)}}});
    }
    expect_all(cases);
}

// A made-up thing's own height where the capability asks a height above the
// ellipsoid and nothing gives the ground under it ("the top of a 120 m
// <thing> at ..."), and the width a made-up thing covers where the
// capability asks a cell's side ("the <thing> covers 90 m"): refused naming
// the size; the twins with the height or the cells said as such are read.
TEST(SetAsideTwins, ASizeOfAnotherThingIsNoInputOfItsKind) {
    MadeUpWords words(0x6f746872);
    std::vector<Case> cases;
    const std::string window = "10 11 12 / 13 14 15 / 16 17 19";
    const JsonValue grid = qv::json_parse("[[10,11,12],[13,14,15],[16,17,19]]").value;
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const double lat = coordinate(words, 40, 60), lon = coordinate(words, 1, 9);
        const int size = 20 + static_cast<int>(words.below(200)), cell = 5 + static_cast<int>(words.below(40));
        const std::string noun = words.word(), point = num(lat, 4) + ", " + num(lon, 4);
        const std::string sized[] = {"the top of a " + std::to_string(size) + " m " + noun,
                                     "a " + noun + " " + std::to_string(size) + " m tall",
                                     "the light of a " + noun + " (" + std::to_string(size) + " m high)"};
        cases.push_back({"ECEF of " + sized[k % 3] + " at " + point, ""});
        cases.push_back({"ECEF of " + point + ", " + std::to_string(size) + " m above the ellipsoid", "geo_geodetic_to_ecef",
                         {{"lat", f64(lat)}, {"lon", f64(lon)}, {"h", text(std::to_string(size) + " m")},
                          {"ellipsoid", text("WGS84")}}});
        // a made-up thing that covers a width, or the window's own noun said
        // to be as wide: no cell's side; the cells said to be as wide are
        const std::string covers[] = {" covers ", " spans about ", " extends over "};
        cases.push_back({"Slope of " + window + " \u2014 the " + noun + covers[k % 3] + std::to_string(3 * cell) +
                             " m \u2014",
                         ""});
        cases.push_back({"Slope of the " + noun + " window " + window + "; the window is " + std::to_string(3 * cell) +
                             " m across",
                         ""});
        cases.push_back({"Slope of " + window + "; the cells" + covers[k % 3] + std::to_string(cell) + " m",
                         "geo_slope_aspect_horn",
                         {{"window", grid}, {"cell_size", text(std::to_string(cell) + " m")}}});
        cases.push_back({"Slope of " + window + "; each square is " + std::to_string(cell) + " m across",
                         "geo_slope_aspect_horn",
                         {{"window", grid}, {"cell_size", text(std::to_string(cell) + " m")}}});
    }
    expect_all(cases);
}

// A size said of a made-up thing the capability knows nothing of ("the
// <thing> is 5 m", "the <thing> is 10 units wide") is no value of an input,
// even where the person first wrote it as one and then corrected it; a value
// said of the answer is no input either. The twins, the size said of the
// input's own thing and the scale given, are read.
TEST(SetAsideTwins, ASizeOrClaimOfAnotherThingIsNoValueOfTheInput) {
    MadeUpWords words(0x73697a65);
    std::vector<Case> cases;
    const std::string window = "10 11 12 / 13 14 15 / 16 17 19";
    const JsonValue grid = qv::json_parse("[[10,11,12],[13,14,15],[16,17,19]]").value;
    const std::string points = "(1,1), (2,3), (4,4)";
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const std::string noun = words.word(), cell = std::to_string(2 + static_cast<int>(words.below(30)));
        cases.push_back({"Aspect of the window " + window + " taken from a " + cell + " m resolution... no wait, the " +
                             noun + " is " + cell + " m, the DEM I don't know",
                         ""});
        cases.push_back({"Aspect of the window " + window + ", the DEM is " + cell + " m", "geo_slope_aspect_horn",
                         {{"window", grid}, {"cell_size", text(cell + " m")}}});
        const int width = 6 + static_cast<int>(words.below(20));
        cases.push_back({"Kernel density at (5,5) of " + points + " epanechnikov, the " + noun + " is " +
                             std::to_string(width) + " units wide",
                         ""});
        cases.push_back({"Kernel density at (5,5) of " + points + " epanechnikov, bandwidth " + std::to_string(width) +
                             " units",
                         "geo_kernel_density",
                         {{"x", qv::json_parse("[1,2,4]").value}, {"y", qv::json_parse("[1,3,4]").value},
                          {"px", f64(5)}, {"py", f64(5)}, {"bandwidth", f64(width)}, {"kernel", text("epanechnikov")}}});
        const std::string km = std::to_string(1 + static_cast<int>(words.below(9)));
        cases.push_back({"My " + noun + " says the answer is " + km + " km. How far on the ground is 4 cm?", ""});
        cases.push_back({"My " + noun + " says the answer is " + km + " km. How far on the ground is 4 cm on a 1:25000 map?",
                         "geo_map_scale_ground_distance", {{"map_distance", text("4 cm")}, {"scale", f64(25000)}}});
    }
    expect_all(cases);
}

}  // namespace

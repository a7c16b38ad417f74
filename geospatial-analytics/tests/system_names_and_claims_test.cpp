// Plain questions that read whole: a coordinate system asked by its bare
// name ("UTM of ..."), a person's own figure for a result beside the
// question ("I calculated the easting as ..."), a length asked by its unit
// alone ("how many km is one degree of longitude ..."), and a label of
// several words that belongs to the value after it ("with latitude of origin
// 0"). Each family has its twin: the zone asked by name, the figure given as
// an input, a degree of latitude no capability measures, another result
// named beside the unit. Points and names are generated.
#include <cmath>
#include <string>
#include <vector>

#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::Case;
using geo_test::expect_all;
using geo_test::f64;
using geo_test::MadeUpWords;
using geo_test::num;
using geo_test::text;

double coordinate(MadeUpWords& words, double lo, double hi) { return std::round(words.between(lo, hi) * 1e4) / 1e4; }

std::string assumptions_of(const BriefReply& r) {
    const qv::JsonValue* answer = qv::json_get(r.reply, "answer");
    const qv::JsonValue* said = answer ? qv::json_get(*answer, "assumptions") : nullptr;
    return said ? qv::json_write(*said) : std::string();
}

// "UTM of <point>" asks the point's UTM coordinates, whose answer holds the
// zone; "UTM zone of" asks the zone. A hemisphere said again in brackets
// reads once where it agrees and refuses where it does not.
TEST(SystemNamesAndClaims, ABareSystemNameAsksTheCoordinatesAndTheZoneIsAskedByName) {
    MadeUpWords words(0x75746d6f);
    std::vector<Case> cases;
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const double lat = coordinate(words, -60, 70), lon = coordinate(words, -170, 170);
        const std::string la = num(lat, 4), lo = num(lon, 4);
        const std::vector<std::pair<std::string, qv::JsonValue>> forward = {
            {"lat", f64(lat)}, {"lon", f64(lon)}, {"ellipsoid", text("WGS84")}};
        const std::string side = lat < 0 ? "south" : "north", other = lat < 0 ? "north" : "south";
        cases.push_back({"UTM of " + la + ", " + lo, "geo_utm_forward", forward});
        cases.push_back({"UTM of latitude " + la + ", longitude " + lo, "geo_utm_forward", forward});
        cases.push_back({"UTM for lat = " + la + ", lon = " + lo + "?", "geo_utm_forward", forward});
        cases.push_back({"UTM of the " + words.name() + " " + words.word() + " at " + la + ", " + lo, "geo_utm_forward",
                         forward});
        // the hemisphere said again in each form a person sets one off by
        const std::string agree[] = {" (" + side + " of the equator),", " \u2014 " + side + " of the equator \u2014",
                                     ", i.e. " + side + " of the equator,", ", that is, " + side + " of the equator,"};
        const std::string disagree[] = {" (" + other + " of the equator),", " \u2014 " + other + " of the equator \u2014",
                                        ", i.e. " + other + " of the equator,", ", that is, " + other + " of the equator,"};
        cases.push_back({"UTM of latitude " + la + agree[k % 4] + " longitude " + lo, "geo_utm_forward", forward});
        cases.push_back({"UTM of latitude " + la + disagree[k % 4] + " longitude " + lo, ""});
        cases.push_back({"UTM zone of latitude " + la + ", longitude " + lo, "geo_utm_zone",
                         {{"lat", f64(lat)}, {"lon", f64(lon)}}});
        cases.push_back({"UTM zone of " + la + ", " + lo, "geo_utm_zone", {{"lat", f64(lat)}, {"lon", f64(lon)}}});
    }
    expect_all(cases);
}

// A figure the person worked out for a result ("calculated the easting as",
// "got ... for the northing") is no input: the question solves and the
// figure is compared with the answer beside it. Given as an input of the
// capability asked ("use easting ..."), the same figure is read.
TEST(SystemNamesAndClaims, APersonsOwnFigureForAResultIsComparedAndTheSameFigureAsAnInputIsRead) {
    MadeUpWords words(0x636c6169);
    for (int k = 0; k < 6; ++k) {
        words.next_question();
        const double lat = coordinate(words, 40, 55), lon = coordinate(words, 13.5, 18.5);
        const int figure = 400000 + static_cast<int>(words.below(300000));
        const std::string point = num(lat, 4) + ", " + num(lon, 4), person = words.name();
        const std::string claims[] = {
            "I calculated the UTM easting as " + std::to_string(figure) + " but that seems off. ",
            person + " worked out the easting as " + std::to_string(figure) + ". ",
            "I got " + std::to_string(figure) + " m for the easting. "};
        const std::string q = claims[k % 3] + "What are the UTM coordinates of " + point + "?";
        SCOPED_TRACE(q);
        expect_all({{q, "geo_utm_forward", {{"lat", f64(lat)}, {"lon", f64(lon)}, {"ellipsoid", text("WGS84")}}}});
        const std::string said = assumptions_of(ask_briefly(q));
        EXPECT_NE(said.find("the claimed easting = " + std::to_string(figure)), std::string::npos) << said;
        // the twin: the figure is the input of the capability the question asks
        const int northing = 5300000 + static_cast<int>(words.below(200000));
        const std::string inputs[] = {
            "Use easting " + std::to_string(figure) + ", northing " + std::to_string(northing) +
                ", zone 33, north: latitude and longitude?",
            "I computed the easting as " + std::to_string(figure) + " m and the northing as " + std::to_string(northing) +
                " m; zone 33, northern hemisphere: latitude and longitude?"};
        expect_all({{inputs[k % 2], "geo_utm_inverse",
                     {{"easting", text(std::to_string(figure) + " m")},
                      {"northing", text(std::to_string(northing) + " m")},
                      {"zone", f64(33)},
                      {"hemisphere", text("N")},
                      {"ellipsoid", text("WGS84")}}}});
    }
}

// "How many km is one degree of longitude at 50° N?" is the arc along that
// parallel; a degree of latitude, which no capability measures, is refused,
// and so is another result named beside the unit ("the radius") where its
// inputs are not all given.
TEST(SystemNamesAndClaims, ALengthAskedByItsUnitIsTheArcOfADegreeOfLongitude) {
    MadeUpWords words(0x64656772);
    std::vector<Case> cases;
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const double lat = std::round(words.between(5, 80) * 10) / 10;
        const std::string unit = k % 2 ? "km" : "miles", count = k % 3 == 0 ? "one degree" : "a degree";
        cases.push_back({"How many " + unit + " is " + count + " of longitude at " + num(lat, 1) + "° N?",
                         "geo_parallel_arc",
                         {{"lat", f64(lat)}, {"lon1", f64(0)}, {"lon2", f64(1)}, {"ellipsoid", text("WGS84")}}});
        cases.push_back({"How many " + unit + " is " + count + " of latitude at " + num(lat, 1) + "° N?", ""});
        cases.push_back({"How many " + unit + " is the radius of the parallel at " + num(lat, 1) + "° N?", ""});
    }
    expect_all(cases);
}

// A label of several words after a point ("with latitude of origin 0",
// "central meridian 9") is the next value's, in either order: the pair
// before it is the point.
TEST(SystemNamesAndClaims, ALabelOfSeveralWordsBelongsToTheValueAfterIt) {
    MadeUpWords words(0x6c61626c);
    std::vector<Case> cases;
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const double lat = coordinate(words, -60, 60), lon = coordinate(words, -170, 170);
        const double meridian = std::round(lon) + (k % 2 ? 1 : -2);
        const std::string point = num(lat, 4) + ", " + num(lon, 4), m = num(meridian, 0);
        const std::string labels[] = {"with latitude of origin 0, central meridian " + m + " and k0 0.9996",
                                      "with central meridian " + m + ", latitude of origin 0 and k0 0.9996"};
        const std::string named = k % 4 < 2 ? "" : "the " + words.name() + " " + words.word() + " at ";
        cases.push_back({"Transverse Mercator x, y of " + named + point + " " + labels[k % 2] + " on WGS84",
                         "geo_transverse_mercator_forward",
                         {{"lat", f64(lat)},
                          {"lon", f64(lon)},
                          {"lat0", f64(0)},
                          {"lon0", f64(meridian)},
                          {"k0", f64(0.9996)},
                          {"ellipsoid", text("WGS84")}}});
    }
    expect_all(cases);
}

}  // namespace

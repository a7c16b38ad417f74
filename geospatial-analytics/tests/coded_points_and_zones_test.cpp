// Points named by short codes, heights labelled after each point, and grid
// zone designators whose letter is a latitude band: each reading with its
// twin, where what the rule reads is exactly what must be refused or kept.
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/notation/role_words.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Case;
using geo_test::expect_all;
using geo_test::f64;
using geo_test::MadeUpWords;
using geo_test::text;

// A code of three capitals from a made-up word that abbreviates no role word.
std::string code(MadeUpWords& words) {
    for (;;) {
        std::string w = words.word().substr(0, 3);
        for (char& ch : w) ch = static_cast<char>(ch - 'a' + 'A');
        if (!qv::role_abbreviated_by(w)) return w;
    }
}

Case look_angles(const std::string& question, double lat0, double lon0, const std::string& h0, double lat, double lon,
                 const std::string& h) {
    return {question, "geo_look_angles",
            {{"lat0", f64(lat0)}, {"lon0", f64(lon0)}, {"h0", text(h0)}, {"lat", f64(lat)}, {"lon", f64(lon)}, {"h", text(h)},
             {"ellipsoid", text("WGS84")}}};
}

// "OP ... h 640 m; TGT ... h 1120 m": two points each named by a code alone
// are the observer and the target in the order written. The twins: a code
// written first that abbreviates the target's word, and a code given a role
// elsewhere in the question, leave the order unread.
TEST(CodedPoints, TwoCodedPointsTakeTheirRolesInWrittenOrder) {
    MadeUpWords words(8101);
    std::vector<Case> cases;
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        const std::string a = code(words), b = code(words);
        const std::string h0 = std::to_string(100 + words.below(900)) + " m";
        const std::string h = std::to_string(1000 + words.below(900)) + " m";
        const std::string first = a + " 35.1200N 33.3800E h " + h0 + "; ";
        const std::string second = b + " 35.1850N 33.4700E h " + h + "; ";
        cases.push_back(look_angles(first + second + "both ellipsoidal, WGS84. Azimuth, elevation and slant range?", 35.12,
                                    33.38, h0, 35.185, 33.47, h));
        cases.push_back({"TGT 35.1850N 33.4700E h " + h + "; " + a + " 35.1200N 33.3800E h " + h0 +
                         "; WGS84. Azimuth, elevation and slant range?"});
        cases.push_back({first + second + "WGS84. Azimuth, elevation and slant range from " + b + "?"});
        // no codes: which is the observer is not said
        cases.push_back({"35.1200N 33.3800E h " + h0 + "; 35.1850N 33.4700E h " + h + "; WGS84. Azimuth, elevation and slant range?"});
    }
    expect_all(cases);
}

// "-34.29, 146.04, ellipsoidal height 132.4 m", "(-34.29, 146.04, h 132.4 m
// ellipsoidal, GRS80)": the words say the number is the point's height. The
// twin: a made-up thing's length beside it in the bracket is no input's.
TEST(CodedPoints, ALabelledHeightAfterAPointIsItsOwn) {
    MadeUpWords words(8102);
    std::vector<Case> cases;
    for (int round = 0; round < 4; ++round) {
        words.next_question();
        const std::string base = words.name(), rover = words.name();
        cases.push_back({base + " on the shed: -34.29024, 146.04611, ellipsoidal height 132.418 m. " + rover +
                             " at the trough: -34.29377, 146.05012, ellipsoidal height 129.906 m. GRS80. East, north and "
                             "up offsets of " + rover + " relative to " + base + "?",
                         "geo_geodetic_to_enu",
                         {{"lat0", f64(-34.29024)}, {"lon0", f64(146.04611)}, {"h0", text("132.418 m")},
                          {"lat", f64(-34.29377)}, {"lon", f64(146.05012)}, {"h", text("129.906 m")},
                          {"ellipsoid", text("GRS80")}}});
        cases.push_back({"Same base (-34.29024, 146.04611, h 132.418 m ellipsoidal, GRS80). The new " + words.word() +
                             " is 212.35 m east, 148.62 m south and 1.87 m below the base. What lat, lon and ellipsoidal "
                             "height is that?",
                         "geo_enu_to_geodetic",
                         {{"lat0", f64(-34.29024)}, {"lon0", f64(146.04611)}, {"h0", text("132.418 m")},
                          {"e", text("212.35 m")}, {"n", text("-148.62 m")}, {"u", text("-1.87 m")},
                          {"ellipsoid", text("GRS80")}}});
        cases.push_back({"Same base (-34.29024, 146.04611, h 132.418 m ellipsoidal, " + words.word() +
                         " 12 m, GRS80). The new bore is 212.35 m east, 148.62 m south and 1.87 m below the base. "
                         "What lat, lon and ellipsoidal height is that?"});
    }
    expect_all(cases);
}

// A height written after a point in brackets with its symbol ("(h = 78.5
// m)", "(h: 375 m)") or after a short label ("alt 120 m", "Höhe 450 m") is
// that point's own, for each point of the question. The twins: a thing's
// height on a point whose ground height is not given, and a point with no
// height, are refused, never given the other point's.
TEST(CodedPoints, EachHeightBelongsToThePointBeforeIt) {
    MadeUpWords words(8104);
    std::vector<Case> cases;
    for (int round = 0; round < 3; ++round) {
        words.next_question();
        const std::string a = words.name(), b = words.name(), thing = words.word();
        const std::vector<std::pair<std::string, qv::JsonValue>> look = {{"lat0", f64(35.12)}, {"lon0", f64(33.38)}, {"h0", text("78.5 m")},
                                          {"lat", f64(35.2)},   {"lon", f64(33.41)},  {"h", text("375 m")},
                                          {"ellipsoid", text("WGS84")}};
        for (const std::string& label : {std::string("(h = "), std::string("(h: "), std::string("(alt ")}) {
            cases.push_back({"Look angles from " + a + " 35.1200N 33.3800E " + label + "78.5 m) to " + b +
                                 " 35.2000N 33.4100E " + label + "375 m)?",
                             "geo_look_angles", look});
        }
        cases.push_back({"Look angles from " + a + " at 35.12 N, 33.38 E alt 78.5 m to " + b +
                             " at 35.20 N, 33.41 E alt 375 m?",
                         "geo_look_angles", look});
        cases.push_back({"ENU offsets of " + b + " 35.2000N 33.4100E (h = 375 m) relative to " + a +
                             " 35.1200N 33.3800E (h = 78.5 m), WGS84?",
                         "geo_geodetic_to_enu", look});
        cases.push_back({"ECEF X, Y, Z of " + a + ": 47°22.5' N 8°33.1' E (Höhe 450 m), WGS84?", "geo_geodetic_to_ecef",
                         {{"lat", f64(47.375)}, {"lon", f64(8.551666666666666)}, {"h", text("450 m")},
                          {"ellipsoid", text("WGS84")}}});
        // the twins
        cases.push_back({"Look angles from " + a + " at 35.12 N 33.38 E alt 20 m to a 40 m " + thing +
                         " at 35.20 N 33.41 E?"});
        cases.push_back({"Look angles from " + a + " 35.1200N 33.3800E (h = 78.5 m) to " + b + " 35.2000N 33.4100E?"});
    }
    expect_all(cases);
}

// Signed angles with minutes and no hemisphere or brackets, two by two with
// a comma, are points (latitude first) where one stands after "from" and
// one after "to", a height after each as its own. The twins: a range's end
// and the next range's start, three angles in a row, or a second point of
// one angle, are no points and are refused.
TEST(CodedPoints, SignedAnglePairsFromAndToArePoints) {
    MadeUpWords words(8105);
    std::vector<Case> cases;
    for (int round = 0; round < 3; ++round) {
        words.next_question();
        const std::string a = words.name(), b = words.name();
        cases.push_back({"Geodesic distance from " + a + " -22°45', -47°22' to " + b + " -23°10', -46°50' on WGS84?",
                         "geo_geodesic_midpoint",
                         {{"lat1", f64(-22.75)}, {"lon1", f64(-47.0 - 22.0 / 60)}, {"lat2", f64(-23.0 - 10.0 / 60)},
                          {"lon2", f64(-46.0 - 50.0 / 60)}, {"ellipsoid", text("WGS84")}}});
        cases.push_back({"Rhumb line distance from " + a + " 38°41.250', -146°25.100' to " + b + " -37°49.5', 144°58'?",
                         "geo_rhumb_line_inverse",
                         {{"lat1", f64(38.0 + 41.25 / 60)}, {"lon1", f64(-146.0 - 25.1 / 60)},
                          {"lat2", f64(-37.0 - 49.5 / 60)}, {"lon2", f64(144.0 + 58.0 / 60)}, {"ellipsoid", text("WGS84")}}});
        cases.push_back({"Look angles from " + a + " -22°45', -47°22' (h = 20 m) to " + b + " -23°10', -46°50' (h = 500 m)?",
                         "geo_look_angles",
                         {{"lat0", f64(-22.75)}, {"lon0", f64(-47.0 - 22.0 / 60)}, {"h0", text("20 m")},
                          {"lat", f64(-23.0 - 10.0 / 60)}, {"lon", f64(-46.0 - 50.0 / 60)}, {"h", text("500 m")},
                          {"ellipsoid", text("WGS84")}}});
        // the twins
        cases.push_back({"Area of the " + words.word() + " cell from 47°22' to 47°23', 8°32' to 8°33'?"});
        cases.push_back({"Geodesic distance from " + a + " -22°45', -47°22', -23°10' to -46°50'?"});
        cases.push_back({"Geodesic distance from " + a + " -22°45', -47°22' to " + b + " -23°10'?"});
        cases.push_back({"Geodesic distance from " + a + " -95°10', -47°22' to " + b + " -23°10', -46°50'?"});
    }
    expect_all(cases);
}

// "GZD 36S": the letter of a grid zone designator is a latitude band (S is
// 32 to 40 degrees north), checked by the northing. The twins: "36S 45E"
// is still a southern latitude, a letter that is no band is not read as
// one, and "zone 36S" with no northing that settles it stays refused.
TEST(CodedPoints, AGridZoneDesignatorsLetterIsABand) {
    const std::vector<Case> cases = {
        {"GZD 36S, 712440E 4001850N, WGS84. Lat/lon?", "geo_utm_inverse",
         {{"easting", text("712440 m")}, {"northing", text("4001850 m")}, {"zone", f64(36)}, {"hemisphere", text("N")},
          {"ellipsoid", text("WGS84")}}},
        {"GZD 36H, 712440E 6001850N, WGS84. Lat/lon?", "geo_utm_inverse",
         {{"easting", text("712440 m")}, {"northing", text("6001850 m")}, {"zone", f64(36)}, {"hemisphere", text("S")},
          {"ellipsoid", text("WGS84")}}},
        // the northing lies in no band S
        {"GZD 36S, 712440E 3001850N, WGS84. Lat/lon?"},
        {"GZD 36I, 712440E 4001850N, WGS84. Lat/lon?"},
        {"Zone 36S, 712440E 4001850N, WGS84. Lat/lon?"},
        {"Distance from 36S 45E to 35S 44E on WGS84?", "geo_geodesic_midpoint",
         {{"lat1", f64(-36)}, {"lon1", f64(45)}, {"lat2", f64(-35)}, {"lon2", f64(44)}, {"ellipsoid", text("WGS84")}}},
        // a hemisphere said in the bracket the zone's system goes on in
        {"E 312456.78, N 5934567.89 in MGA zone 55 (southern hemisphere UTM, GRS80). Lat/long of that point?",
         "geo_utm_inverse",
         {{"easting", text("312456.78 m")}, {"northing", text("5934567.89 m")}, {"zone", f64(55)},
          {"hemisphere", text("S")}, {"ellipsoid", text("GRS80")}}},
    };
    expect_all(cases);
}

}  // namespace

namespace {

using geo_test::Case;
using geo_test::expect_all;
using geo_test::f64;
using geo_test::text;

// "Which z/x/y tile ... at zoom 17": the address is written with the zoom
// stated beside the tile's x and y, and asks for the tile; with no zoom
// stated the letter still asks for an input. "An AB line ... along the
// geodesic": the line of the person's story is no rhumb line, and the
// rhumb line named in so many words still is.
TEST(CodedPoints, AnAddressAndALineOfTheStoryAskWhatTheyName) {
    const std::vector<Case> cases = {
        {"Which z/x/y map tile has 41.88372, -87.63241 at zoom 17?", "geo_web_map_tile",
         {{"lat", f64(41.88372)}, {"lon", f64(-87.63241)}, {"zoom", f64(17)}}},
        {"Which z/x/y map tile has 41.88372, -87.63241?"},
        {"Setting an AB line: A is at -34.28950, 146.04320, heading 87.5° for 850 m along the geodesic (GRS80). Where's B?",
         "geo_geodesic_destination",
         {{"lat1", f64(-34.2895)}, {"lon1", f64(146.0432)}, {"azimuth", f64(87.5)}, {"distance", text("850 m")},
          {"ellipsoid", text("GRS80")}}},
        {"Setting an AB line: A is at -34.28950, 146.04320, heading 87.5° for 850 m along the rhumb line (GRS80). Where's B?",
         "geo_rhumb_line_destination",
         {{"lat1", f64(-34.2895)}, {"lon1", f64(146.0432)}, {"bearing", f64(87.5)}, {"distance", text("850 m")},
          {"ellipsoid", text("GRS80")}}},
    };
    expect_all(cases);
}

}  // namespace

namespace {

using geo_test::Case;
using geo_test::expect_all;
using geo_test::f64;
using geo_test::MadeUpWords;
using geo_test::text;

// Projection parameters named in Spanish, Portuguese, French and Italian are read as their
// English names, standard parallels joined by the language's "and" as a
// pair. The twins: a pair joined so after another parameter's name is no
// pair of parallels, and the Portuguese "e" between asked words asks nothing
// only in a question whose words settle Portuguese.
TEST(CodedPoints, ParameterNamesOfOtherLanguagesAreTableRows) {
    MadeUpWords words(8103);
    std::vector<Case> cases;
    for (int round = 0; round < 3; ++round) {
        words.next_question();
        const std::string point = words.name();
        cases.push_back({"Cónica conforme de Lambert (GRS80): paralelos estándar 17,5 y 29,5, latitud de origen 12, meridiano "
                         "central -102, falso este 2 500 000 m, falso norte 0 m. Punto " + point +
                             ": x = 2 815 400,00, y = 1 020 600,00. ¿Lat/long?",
                         "geo_lambert_conformal_conic_inverse",
                         {{"x", text("2815400 m")}, {"y", text("1020600 m")}, {"lat1", f64(17.5)}, {"lat2", f64(29.5)},
                          {"lat0", f64(12)}, {"lon0", f64(-102)}, {"ellipsoid", text("GRS80")},
                          {"FE", text("2500000 m")}, {"FN", text("0 m")}}});
        cases.push_back({"Cónica conforme de Lambert (GRS80): latitud de origen 17,5 y 29,5, meridiano central -102, falso este "
                         "2 500 000 m, falso norte 0 m. Punto " + point + ": x = 2 815 400,00, y = 1 020 600,00. ¿Lat/long?"});
        cases.push_back({"Projeção TM local: meridiano central 45° O, latitude de origem 0, fator de escala 0.9996, falso leste "
                         "500 000 m, falso norte 10 000 000 m, WGS84. x, y do ponto " + point + ", 23.5505 S 46.6333 O?",
                         "geo_transverse_mercator_forward",
                         {{"lat", f64(-23.5505)}, {"lon", f64(-46.6333)}, {"lat0", f64(0)}, {"lon0", f64(-45)},
                          {"k0", f64(0.9996)}, {"ellipsoid", text("WGS84")}, {"FE", text("500000 m")},
                          {"FN", text("10000000 m")}}});
        // French and Italian: "O" is west in both, as the question's words settle
        cases.push_back({"Projection transverse Mercator : méridien central 3° O, latitude d'origine 0, facteur d'échelle "
                         "0.9996, faux est 500 000 m, faux nord 0 m, WGS84. x, y du point " + point + " 45.5 N 4.2 O ?",
                         "geo_transverse_mercator_forward",
                         {{"lat", f64(45.5)}, {"lon", f64(-4.2)}, {"lat0", f64(0)}, {"lon0", f64(-3)},
                          {"k0", f64(0.9996)}, {"ellipsoid", text("WGS84")}, {"FE", text("500000 m")},
                          {"FN", text("0 m")}}});
        cases.push_back({"Proiezione trasversa di Mercatore: meridiano centrale 9° O, latitudine di origine 0, fattore di "
                         "scala 0.9996, falsa est 1 500 000 m, falso nord 0 m, WGS84. x, y del punto " + point +
                             " 45.5 N 9.2 O?",
                         "geo_transverse_mercator_forward",
                         {{"lat", f64(45.5)}, {"lon", f64(-9.2)}, {"lat0", f64(0)}, {"lon0", f64(-9)},
                          {"k0", f64(0.9996)}, {"ellipsoid", text("WGS84")}, {"FE", text("1500000 m")},
                          {"FN", text("0 m")}}});
        // the twin: no latitude of origin or scale factor said, none is given
        cases.push_back({"Projection transverse Mercator : méridien central 3° E, faux est 500 000 m, faux nord 0 m, "
                         "WGS84. x, y du point " + point + " 45.5 N 4.2 E ?"});
    }
    cases.push_back({"Fuso 23 Sul, WGS84: E = 333000 m, N = 7394000 m. Latitude e longitude?", "geo_utm_inverse",
                     {{"easting", text("333000 m")}, {"northing", text("7394000 m")}, {"zone", f64(23)},
                      {"hemisphere", text("S")}, {"ellipsoid", text("WGS84")}}});
    cases.push_back({"Zone 23 south, WGS84: E = 333000 m, N = 7394000 m. Latitude e longitude?"});
    cases.push_back({"Huso 13 Norte (WGS84), E = 682450.0 m, N = 2287310.0 m. ¿Latitud y longitud?", "geo_utm_inverse",
                     {{"easting", text("682450 m")}, {"northing", text("2287310 m")}, {"zone", f64(13)},
                      {"hemisphere", text("N")}, {"ellipsoid", text("WGS84")}}});
    expect_all(cases);
}

}  // namespace

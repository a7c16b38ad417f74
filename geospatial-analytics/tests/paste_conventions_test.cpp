// What a paste says of its own conventions, and what it only lays out: a
// comment naming the order and unit of a pair ("# lng, lat", "// x, y in
// metres"), a library's code for a choice (PySAL's transform='r'), and the
// word "rows" that lays out a matrix, which is no row standardisation. Each
// has its twin: a made-up name, a unit no table knows, a code of a meaning no
// choice has, or an argument the capability does not take is refused.
#include <string>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::SolvingQuestion;

std::string outcome(const std::string& question) {
    return std::string(qv::json_get_string(qv::answer_question(geo::domain_model(), question), "outcome"));
}

const char* const kValues = "41, 35, 52, 48, 30, 44";
const char* const kRows = "0 1 1 0 0 0; 1 0 1 1 0 0; 1 1 0 1 1 0; 0 1 1 0 1 1; 0 0 1 1 0 1; 0 0 0 1 1 0";
const char* const kList = "y = [41, 35, 52, 48, 30, 44]\nw = [[0,1,1,0,0,0],[1,0,1,1,0,0],[1,1,0,1,1,0],"
                          "[0,1,1,0,1,1],[0,0,1,1,0,1],[0,0,0,1,1,0]]\n";

// C and I of the six values on the weights as given and row-standardised (numpy apart).
constexpr double kGearyBinary = 1.37583333333;
constexpr double kGearyRow = 1.30322916667;
constexpr double kMoranBinary = -0.51;
constexpr double kMoranRow = -0.47575;

std::string geary(const std::string& layout, const std::string& weights) {
    return std::string("Geary's C for 6 districts: ") + kValues + ". W (" + layout + " " + kRows + "), " + weights + ".";
}

TEST(PasteConventions, AWordLayingOutTheRowsIsNoStandardisation) {
    const std::string binary = geary("rows", "binary weights");
    const std::string by_rows = geary("rows", "weights standardised by rows");
    const std::string row_std = geary("in rows:", "row-standardised weights");
    const std::string laid = geary("row by row:", "binary weights");
    const SolvingQuestion cases[] = {
        {binary.c_str(), "geo_gearys_c", {{"C", {kGearyBinary}}}},
        {by_rows.c_str(), "geo_gearys_c", {{"C", {kGearyRow}}}},
        {row_std.c_str(), "geo_gearys_c", {{"C", {kGearyRow}}}},
        {laid.c_str(), "geo_gearys_c", {{"C", {kGearyBinary}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
    // rows laid out and no word of the weights: which weights is not said
    EXPECT_NE(outcome(geary("rows", "as the matrix shows")), "SOLVED");
    geo_test::MadeUpWords words(6607);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        const std::string made_up = geary("rows", words.word() + " weights");
        EXPECT_NE(outcome(made_up), "SOLVED") << made_up;
    }
}

TEST(PasteConventions, ALibrarysCodeOfAChoiceIsReadAsThatChoice) {
    const std::string moran_r = std::string(kList) + "mi = esda.Moran(y, w, transform='r')\nWhat's Moran's I?";
    const std::string moran_b = std::string(kList) + "mi = esda.Moran(y, w, transform='B')\nWhat's Moran's I?";
    const std::string geary_r = std::string(kList) + "gc = esda.Geary(y, w, transform='R')\nWhat's Geary's C?";
    const SolvingQuestion cases[] = {
        {moran_r.c_str(), "geo_morans_i", {{"I", {kMoranRow}}}},
        {moran_b.c_str(), "geo_morans_i", {{"I", {kMoranBinary}}}},
        {geary_r.c_str(), "geo_gearys_c", {{"C", {kGearyRow}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
    // a code of weights no choice computes, a code nobody wrote, and a
    // transform given to a statistic that takes none
    for (const char* call : {"esda.Moran(y, w, transform='d')", "esda.Moran(y, w, transform='v')",
                             "esda.Moran(y, w, transform='zq')"}) {
        const std::string question = std::string(kList) + "mi = " + call + "\nWhat's Moran's I?";
        EXPECT_NE(outcome(question), "SOLVED") << question;
    }
    for (const char* call : {"esda.G(y, w, transform='r')", "esda.G_Local(y, w, star=True, transform='r')"}) {
        const std::string question = std::string(kList) + "g = " + call + "\nGetis-Ord G and Gi* z-scores?";
        EXPECT_NE(outcome(question), "SOLVED") << question;
    }
}

std::string tokyo(const char* first, const char* second, const std::string& comment) {
    return std::string("p1 = (") + first + ")  # " + comment + "\np2 = (" + second + ")  # " + comment +
           "\nhow far apart are p1 and p2?";
}

constexpr double kTokyoMetres = 6489.33082815;  // geographiclib, WGS84

TEST(PasteConventions, ACommentNamingAPairsAxesSaysItsOrderAndUnit) {
    const char* lat_first[] = {"35.65951, 139.70057", "35.68123, 139.76712"};
    const char* lon_first[] = {"139.70057, 35.65951", "139.76712, 35.68123"};
    const std::string lat_lng = tokyo(lat_first[0], lat_first[1], "lat, lng");
    const std::string lng_lat = tokyo(lon_first[0], lon_first[1], "lng, lat");
    const std::string long_lat = tokyo(lon_first[0], lon_first[1], "longitude, latitude (deg)");
    const char* const kMercator = "\nwhat latitude and longitude is p?";
    const std::string xy = std::string("p = (-8238310.24, 4970071.58)  // x, y in metres, EPSG:3857") + kMercator;
    const std::string yx = std::string("p = (4970071.58, -8238310.24)  // y, x in metres, EPSG:3857") + kMercator;
    const SolvingQuestion cases[] = {
        {lat_lng.c_str(), "geo_geodesic_midpoint", {{"distance", {kTokyoMetres}}}},
        {lng_lat.c_str(), "geo_geodesic_midpoint", {{"distance", {kTokyoMetres}}}},
        {long_lat.c_str(), "geo_geodesic_midpoint", {{"distance", {kTokyoMetres}}}},
        {xy.c_str(), "geo_web_mercator_inverse", {{"lat", {40.7128000058}}, {"lon", {-74.0060000391}}}},
        {yx.c_str(), "geo_web_mercator_inverse", {{"lat", {40.7128000058}}, {"lon", {-74.0060000391}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
    // a latitude in radians, planar axes with no unit
    EXPECT_NE(outcome(tokyo(lat_first[0], lat_first[1], "lat, lon in radians")), "SOLVED");
    EXPECT_NE(outcome(std::string("p = (-8238310.24, 4970071.58)  // x, y") + kMercator), "SOLVED");
    geo_test::MadeUpWords words(5521);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        // names no table knows, in either order of the numbers, are never an order of lat and lon
        const std::string names = words.word() + ", " + words.word();
        EXPECT_NE(outcome(tokyo(lat_first[0], lat_first[1], names)), "SOLVED") << names;
        EXPECT_NE(outcome(tokyo(lon_first[0], lon_first[1], names)), "SOLVED") << names;
        const std::string unit = std::string("p = (-8238310.24, 4970071.58)  // x, y in ") + words.word() + kMercator;
        EXPECT_NE(outcome(unit), "SOLVED") << unit;
    }
}

std::string links(const std::string& header, const std::string& ask) {
    const std::string h = header;
    return ask + "\n" + h + "\nA\tB\t5\nB\tC\t7\nA\tC\t15\nC\tD\t4\nB\tD\t14";
}

// Shortest paths over A-B 5, B-C 7, A-C 15, C-D 4, B-D 14 (by hand and networkx).
TEST(PasteConventions, ATableOfEdgesBetweenNamedNodesReadsTheNamesAndTheUnit) {
    const std::string shimbel = links("from\tto\tmin", "Shimbel index of every node:");
    const std::string semicolons = "Shimbel index of every node:\nfrom;to;km\nA;B;5,5\nB;C;7,25\nA;C;15\nC;D;4,5\nB;D;14";
    const std::string area = links("source\ttarget\tminutes", "Service area from A within 12 min:");
    const std::string closest = links("from\tto\tmin", "Closest facility for every node, facilities at B and D:");
    const SolvingQuestion cases[] = {
        {shimbel.c_str(), "geo_shimbel_index", {{"shimbel", {33.0, 23.0, 23.0, 31.0}}, {"total", {110.0}}}},
        {semicolons.c_str(), "geo_shimbel_index", {{"total", {118.0}}}},
        {area.c_str(), "geo_service_area", {{"reachable", {0.0, 1.0, 2.0}}}},
        {closest.c_str(), "geo_closest_facility", {{"distance", {5.0, 0.0, 4.0, 0.0}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
    // the ends in the other order, and a limit in another unit than the lengths
    EXPECT_NE(outcome(links("to\tfrom\tmin", "Shimbel index of every node:")), "SOLVED");
    EXPECT_NE(outcome(links("from\tto\tmin", "Service area from A within 12 km:")), "SOLVED");
    geo_test::MadeUpWords words(7309);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        const std::string third = links("from\tto\t" + words.word(), "Shimbel index of every node:");
        EXPECT_NE(outcome(third), "SOLVED") << third;
        const std::string ends = links(words.word() + "\t" + words.word() + "\tmin", "Shimbel index of every node:");
        EXPECT_NE(outcome(ends), "SOLVED") << ends;
    }
}

}  // namespace

// Words of terrain questions that are context, not another computation: a
// window written as rows in brackets is one matrix; a
// square of the grid is a cell, "square metres" a unit, a "0/1 mask" the
// values of a mask, and an operation in brackets that restates the
// capability's own method. The same words asking for more stay doubted.
#include <cmath>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "answer_values.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

TEST(TerrainWords, ContextWordsDoNotBlock) {
    const geo_test::ReadingCase cases[] = {
        {"Homework: for the middle square of this 3 x 3 grid of heights (m) - 23 27 31; 25 30 29; 20 24 26 - find "
         "Riley's terrain ruggedness index (square root of the sum of the squared differences between the middle and "
         "its 8 neighbours) and the local relief (highest minus lowest of the nine squares).",
         "geo_terrain_ruggedness", R"({"window":[[23.0,27.0,31.0],[25.0,30.0,29.0],[20.0,24.0,26.0]]})"},
        {"Development site drainage check. 20 m DEM (m):\n64 61 59 60 58\n60 56 53 55 54\n58 52 48 52 50\n"
         "57 50 44 49 46\n59 49 41 47 43\nWhich cells drain (D8) to the culvert at the bottom-middle cell (row 4, col "
         "2, zero-based from the top-left)? Give the upstream catchment as a 0/1 mask and its area in square metres.",
         "geo_watershed_delineation",
         R"({"dem":[[64.0,61.0,59.0,60.0,58.0],[60.0,56.0,53.0,55.0,54.0],[58.0,52.0,48.0,52.0,50.0],)"
         R"([57.0,50.0,44.0,49.0,46.0],[59.0,49.0,41.0,47.0,43.0]],"cell_size":"20 m","row":4,"col":2})"},
        // a window written as rows in brackets; "255 x" restates the result's own scale
        {"hillshade value for the centre cell, 30 m DEM, sun azimuth 315, altitude 45. window rows (N->S): [250, 247, "
         "245], [252, 248, 244], [255, 251, 246]. want the 0-255 hillshade (255 x cos of the incidence angle).",
         "geo_hillshade",
         R"({"window":[[250,247,245],[252,248,244],[255,251,246]],"cell_size":"30 m","sun_azimuth":315.0,)"
         R"("sun_altitude":45.0})"},
        // the results asked as a list that opens with "total"
        {"Problem 28. For the 3 \u00d7 3 elevation window (metres, first row north) 62.0 61.5 61.8 / 60.9 60.2 60.8 "
         "/ 59.8 59.1 59.9 with a grid spacing of 5 m, compute the total, profile and plan curvature by the "
         "Zevenbergen\u2013Thorne method.",
         "geo_terrain_curvature",
         R"({"window":[[62.0,61.5,61.8],[60.9,60.2,60.8],[59.8,59.1,59.9]],"cell_size":"5 m"})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) {
        const qv::JsonValue reply = geo_test::expect_read_into(model, c);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << c.question;
    }
}

TEST(TerrainWords, OperationsOnTheResultStayDoubted) {
    struct Case {
        const char* question;
        const char* doubt;  // a word the refusal names; empty when it refuses otherwise
    };
    const Case cases[] = {
        {"What is the square root of the terrain ruggedness index for the 3 x 3 grid 23 27 31; 25 30 29; 20 24 26?",
         "'square'"},
        // rows of two lengths are no window; a scale the result does not use
        {"hillshade of the centre cell, 30 m DEM, sun azimuth 315, altitude 45: [250, 247, 245], [252, 248], [255, "
         "251, 246]",
         ""},
        {"hillshade of the centre cell, 30 m DEM, sun azimuth 315, altitude 45: [250, 247, 245], [252, 248, 244], "
         "[255, 251, 246] (255 x 2 of the illumination)",
         ""},
        // brackets that hold an operation the method does not write
        {"What is the terrain ruggedness index (divided by the relief) of the 3 x 3 grid 23 27 31; 25 30 29; 20 24 "
         "26?",
         ""},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Case& c : cases) {
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        if (*c.doubt == '\0') continue;
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(c.doubt), std::string::npos)
            << qv::json_write(reply);
    }
}

}  // namespace

namespace {

const char* const kDem4 = "\n58 55 53 54\n54 50 47 49\n51 46 42 44\n49 45 40 37\n";

TEST(TerrainWords, DirectionCodeLegends) {
    const qv::DomainModel& model = geo::domain_model();
    const std::string dem = R"({"dem":[[58.0,55.0,53.0,54.0],[54.0,50.0,47.0,49.0],[51.0,46.0,42.0,44.0],)"
                            R"([49.0,45.0,40.0,37.0]],"cell_size":"10 m"})";
    const std::string same[] = {
        std::string("D8 flow directions for this little DEM, 10 m cells, first row is the north edge:") + kDem4 +
            "Use the 1/2/4/8/16/32/64/128 codes (1 = east, going clockwise), 0 for a cell with no lower neighbour.",
        std::string("D8 flow directions for this DEM, 10 m cells, north row first:") + kDem4 +
            "Use the codes E = 1, SE = 2, S = 4, SW = 8, W = 16, NW = 32, N = 64, NE = 128, with 0 where no "
            "neighbouring cell is lower.",
    };
    for (const std::string& q : same) {
        const geo_test::ReadingCase c{q.c_str(), "geo_d8_flow_direction", dem.c_str()};
        EXPECT_EQ(qv::json_get_string(geo_test::expect_read_into(model, c), "outcome"), "SOLVED") << q;
    }
    // codes of another convention would be answered in codes the question does not use
    const std::string other[] = {
        std::string("D8 flow directions for this DEM, 10 m cells, north row first:") + kDem4 +
            "Use the 1/2/4/8/16/32/64/128 codes (1 = east, going anticlockwise).",
        std::string("D8 flow directions for this DEM, 10 m cells, north row first:") + kDem4 +
            "Codes N = 1, NE = 2, E = 4, SE = 8, S = 16, SW = 32, W = 64, NW = 128.",
    };
    for (const std::string& q : other) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

// A grid written from the south or the east, heights in feet or cells in
// seconds of arc: read as the capability reads its grids, each would answer
// another terrain. (A 3 x 3 window whose rows are said to start in the south
// is turned instead: see the direction conventions' tests.)
TEST(TerrainWords, GridsWrittenOtherwiseThanReadAreRefused) {
    struct Case {
        const char* question;
        const char* doubt;  // what the refusal says
    };
    const Case cases[] = {
        {"Slope (degrees) and aspect at the middle of this 3x3 block of heights, 10 m grid, south at the top: / 412 "
         "415 419 / 408 411 416 / 403 407 412 / Use Horn's method.",
         "the south first"},
        {"hillshade value for the centre cell, 30 m DEM, sun azimuth 315, altitude 45. window rows (S->N): [250, 247, "
         "245], [252, 248, 244], [255, 251, 246].",
         "the south first"},
        {"D8 flow direction for this DEM, rows listed from the south: [[5,4,3],[6,5,4],[7,6,5]], 10 m cells",
         "the south first"},
        // the arrow as people type it, and columns from the east on any grid read from the west
        {"D8 flow direction of this DEM, rows (S\u2192N): [[5,4,3],[6,5,4],[7,6,5]], 10 m cells", "the south first"},
        {"D8 flow direction of this DEM, first column east: [[5,4,3],[6,5,4],[7,6,5]], 10 m cells", "the east first"},
        // heights in feet beside a spacing without its unit (with its unit
        // the heights are converted and read)
        {"slope aspect horn, cellsize 30, window 512 518 526 / 505 511 519 / 497 503 510 (first row north), "
         "heights in feet",
         "in another unit"},
        // an arc-second is read as the angle it is, which no cell size in metres takes
        {"slope aspect horn, 1 arc-second cells, window 512 518 526 / 505 511 519 / 497 503 510 (first row north)",
         "it needs: cell_size"},
        {"slope aspect horn, 1\" cells, window 512 518 526 / 505 511 519 / 497 503 510 (first row north)",
         "could not place 1"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Case& c : cases) {
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(c.doubt), std::string::npos)
            << qv::json_write(reply);
    }
}

TEST(TerrainWords, TheSizeOfAGridIsNoCellSize) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue reply = qv::answer_question(
        model, "What is the slope at the centre of this 3 x 3 grid: [[101, 100, 99], [100, 99, 98], [99, 98, 97]]?");
    EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
    ASSERT_NE(inputs, nullptr);
    EXPECT_EQ(qv::json_get(*inputs, "cell_size"), nullptr) << qv::json_write(reply);
    // with the cell size stated, the grid's size is set aside
    const geo_test::ReadingCase c = {
        "Flow directions (D8) of this 4 x 4 grid of spot heights (metres), each square 25 m across: [[31, 34, 38, 41], "
        "[26, 29, 33, 37], [22, 27, 30, 35], [25, 28, 32, 36]]",
        "geo_d8_flow_direction",
        R"({"dem":[[31,34,38,41],[26,29,33,37],[22,27,30,35],[25,28,32,36]],"cell_size":"25 m"})"};
    geo_test::expect_read_into(model, c);
}

}  // namespace

namespace {

double first_output(const qv::JsonValue& reply, std::string_view symbol) {
    const qv::JsonValue* v = geo_test::output_value(reply, symbol);
    return v ? qv::json_number_f64(*v).value_or(NAN) : NAN;
}

// Elevations and profile distances are read in metres: said in feet or km,
// they are converted, so a result in metres is one.
TEST(TerrainWords, ValuesSaidInAnotherLengthUnitAreConvertedToMetres) {
    struct Case {
        const char* said;    // the values in another unit
        const char* metres;  // the same values written in metres
        const char* output;
        double ratio;        // said's output over the metres question's
    };
    const Case cases[] = {
        {"Terrain ruggedness index of the 3 x 3 window 23 27 31; 25 30 29; 20 24 26 (elevations in feet)",
         "Terrain ruggedness index of the 3 x 3 window 23 27 31; 25 30 29; 20 24 26", "TRI", 0.3048},
        {"Terrain ruggedness index of the 3 x 3 window 23 27 31; 25 30 29; 20 24 26 (elevations in metres)",
         "Terrain ruggedness index of the 3 x 3 window 23 27 31; 25 30 29; 20 24 26", "TRI", 1.0},
        // a unit once after a run, and in brackets after the noun
        {"Line of sight: distances 0, 1, 2, 3, 4 km, ground elevations 100, 100, 100, 100, 100 m, observer height "
         "0.5 m, target height 0.1 m, with earth curvature and refraction",
         "Line of sight: distances 0, 1000, 2000, 3000, 4000 m, ground elevations 100, 100, 100, 100, 100 m, observer "
         "height 0.5 m, target height 0.1 m, with earth curvature and refraction",
         "n_visible", 1.0},
        {"Line of sight: distances (km) 0, 1, 2, 3, 4; elevations (ft) 300, 350, 320, 400, 310; observer height 2 m, "
         "target height 10 m, no curvature",
         "Line of sight: distances 0, 1000, 2000, 3000, 4000 m; elevations 91.44, 106.68, 97.536, 121.92, 94.488 m; "
         "observer height 2 m, target height 10 m, no curvature",
         "n_visible", 1.0},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const qv::JsonValue said = qv::answer_question(model, c.said);
        const qv::JsonValue metres = qv::answer_question(model, c.metres);
        ASSERT_EQ(geo_test::outcome_of(said), "SOLVED") << qv::json_write(said);
        ASSERT_EQ(geo_test::outcome_of(metres), "SOLVED") << qv::json_write(metres);
        EXPECT_NEAR(first_output(said, c.output), c.ratio * first_output(metres, c.output), 1e-9);
    }
}

}  // namespace

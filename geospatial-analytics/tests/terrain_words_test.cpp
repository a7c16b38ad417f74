// Words of terrain questions that are context, not another computation: a
// window written as rows in brackets is one matrix; a
// square of the grid is a cell, "square metres" a unit, a "0/1 mask" the
// values of a mask, and an operation in brackets that restates the
// capability's own method. The same words asking for more stay doubted.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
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

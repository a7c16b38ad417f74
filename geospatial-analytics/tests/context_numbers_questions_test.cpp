// Numbers a question states beside its data: context is set aside and said
// in the notes, while a value that could fill an input of the capability
// still keeps the question from being solved, and the refusal names it.
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> notes_of(const qv::JsonValue& reply) {
    std::vector<std::string> out;
    if (const qv::JsonValue* notes = qv::json_get(reply, "notes")) {
        for (const qv::JsonValue& n : notes->items) out.push_back(n.text);
    }
    return out;
}

constexpr const char* kBalloon =
    "a weather balloon is floating at 40 degrees north, 105 degrees west, 2000 metres above the GRS80 ellipsoid";
constexpr const char* kAsked = " Work out its geocentric Cartesian coordinates X, Y and Z.";

TEST(ContextNumbersQuestions, ContextIsSetAsideAndSaid) {
    struct Case {
        std::string question;
        const char* note;
    };
    const Case cases[] = {
        // the notation's context and the placement's, in one note
        {std::string("Homework, question 4: ") + kBalloon + ", carrying 3 sensors." + kAsked,
         "Not used: 4 (question number), 3 (sensors)"},
        {"The new GNSS reference station on the civic centre roof is at 53\u00b047'58.2\"N 1\u00b032'57.5\"W, "
         "ellipsoidal height 131.6 m on WGS84; 7 pax visited it. What are its Earth-centred Earth-fixed X, Y and Z in "
         "metres?",
         "Not used: 7 (people)"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_geodetic_to_ecef") << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(notes_of(reply), std::vector<std::string>{c.note});
    }
}

TEST(ContextNumbersQuestions, AValueOfAnInputsKindIsNeverSetAside) {
    // a second length could be the height: no answer from the first one alone
    const qv::JsonValue reply = qv::answer_question(
        geo::domain_model(), std::string(kBalloon) + ", 12 km from the launch site." + kAsked);
    EXPECT_EQ(qv::json_get_string(reply, "outcome"), "NEEDS_INPUT") << qv::json_write(reply);
    EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find("could not place 12 km"), std::string::npos)
        << qv::json_write(reply);
}

TEST(ContextNumbersQuestions, ValuesThatMayBeMisreadAreNeverSetAside) {
    // each is refused naming the value, never solved with a number dropped or
    // with degrees measured as if on a plane
    struct Case {
        const char* question;
        const char* named;
    };
    const Case cases[] = {
        // a number written in groups of three, read as two numbers
        {"EPSG:3857 coordinates x = 612 455.3, y = 5 108 220.6 for the buoy. Lat/lon?", "455.3"},
        // a cell said by row and column to a capability that takes none
        {"Which cells feed the pond at row 2, col 2 (0-based, north row 0)? 30 m DEM:\n702 694 688 690\n"
         "696 685 676 681\n693 679 664 668\n691 676 661 652\nHow big is the contributing area (cells and m2)?",
         "could not place 2"},
        // latitudes and longitudes given to planar capabilities
        {"Mean centre of the nests (WGS84): (45.2, 7.1), (45.3, 7.4), (45.1, 7.2)", "latitudes and longitudes"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(c.named), std::string::npos)
            << qv::json_write(reply);
    }
}

}  // namespace

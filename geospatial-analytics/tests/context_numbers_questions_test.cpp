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

struct NoteCase {
    std::string question;
    const char* note;
};

// Each question solved by `key`, with the one note its case gives.
void expect_solved_with_note(const char* key, const std::vector<NoteCase>& cases) {
    const qv::DomainModel& model = geo::domain_model();
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), key) << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(notes_of(reply), std::vector<std::string>{c.note});
    }
}

TEST(ContextNumbersQuestions, ContextIsSetAsideAndSaid) {
    expect_solved_with_note("geo_geodetic_to_ecef", {
        // the notation's context and the placement's, in one note
        {std::string("Homework, question 4: ") + kBalloon + ", carrying 3 sensors." + kAsked,
         "Not used: 4 (question number), 3 (sensors)"},
        {"The new GNSS reference station on the civic centre roof is at 53\u00b047'58.2\"N 1\u00b032'57.5\"W, "
         "ellipsoidal height 131.6 m on WGS84; 7 pax visited it. What are its Earth-centred Earth-fixed X, Y and Z in "
         "metres?",
         "Not used: 7 (people)"},
    });
}

TEST(ContextNumbersQuestions, AValueOfAnInputsKindIsNeverSetAside) {
    // a second length could be the height: no answer from the first one alone
    const qv::JsonValue reply = qv::answer_question(
        geo::domain_model(), std::string(kBalloon) + ", 12 km from the launch site." + kAsked);
    EXPECT_EQ(qv::json_get_string(reply, "outcome"), "NEEDS_INPUT") << qv::json_write(reply);
    EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find("could not place 12 km"), std::string::npos)
        << qv::json_write(reply);
}

// A requirement or a limit stated beside the values ("3 cm/px or better",
// "ceiling 400 ft") is no value the computation starts from: said aside when
// other values fill the inputs of its kind, never taken for one of them.
TEST(ContextNumbersQuestions, RequirementsAndLimitsAreSaidAsideNeverTakenForAValue) {
    constexpr const char* kCamera = "Camera: pixel pitch 2.41 \u00b5m, 8.8 mm lens, 5472 px across track.";
    expect_solved_with_note("geo_ground_sample_distance", {
        {std::string("The client wants 3 cm/px or better. ") + kCamera + " Flying at 120 m AGL, what GSD do I get?",
         "Not used: 3 cm (target)"},
        {std::string("Airspace ceiling 400 ft AGL. ") + kCamera + " I'll fly at 380 ft AGL. GSD and swath?",
         "Not used: 400 ft (limit)"},
        {std::string(kCamera) + " Flying at 120 m above ground; the spec requires 2 cm or finer. Swath width?",
         "Not used: 2 cm (target)"},
    });
    // the limit alone is no flying height
    const qv::JsonValue alone =
        qv::answer_question(geo::domain_model(), std::string("Airspace ceiling 400 ft AGL. ") + kCamera + " What GSD do I get?");
    EXPECT_NE(qv::json_get_string(alone, "outcome"), "SOLVED") << qv::json_write(alone);
}

}  // namespace

// The commonest questions of one point or one course, written as people
// write them: degrees, minutes and seconds closed by "in decimal?" or "a
// decimal?", a UTM zone whose band letter the words "northern hemisphere"
// beside it confirm, and a course "on 44.8° true". Each twin, where the
// question asks a form no capability gives, the hemisphere is not settled or
// the course is magnetic, is refused.
#include <cmath>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::input_number;

std::string filled(std::string shape, const std::string& word) {
    for (std::size_t at = shape.find("{}"); at != std::string::npos; at = shape.find("{}")) shape.replace(at, 2, word);
    return shape;
}

double decimal_answer(const qv::JsonValue& reply) {
    const qv::JsonValue* v = geo_test::output_value(reply, "decimal");
    return v ? qv::json_number_f64(*v).value_or(NAN) : NAN;
}

// Values alone, then the form they are asked in: the marks of arc may be
// signs or words, and the form may follow "in", "to", "as" or "a".
const char* const kDmsShapes[] = {
    "41° 48' 12'' N a decimal?",
    "41° 48' 12'' N in {}?",
    "41°48'12\"N to {}",
    "41° 48' 12'' N as {}?",
};

TEST(CommonConversions, DmsAskedInDecimalSolves) {
    const qv::DomainModel& model = geo::domain_model();
    const double want = 41.0 + 48.0 / 60.0 + 12.0 / 3600.0;
    for (const char* shape : kDmsShapes) {
        for (const std::string form : {"decimal", "decimal degrees"}) {
            const std::string question = filled(shape, form);
            SCOPED_TRACE(question);
            const qv::JsonValue reply = qv::answer_question(model, question);
            ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_dms_to_decimal");
            EXPECT_NEAR(decimal_answer(reply), want, 1e-9);
        }
    }
    // the southern hemisphere's sign, with the seconds' fraction
    const qv::JsonValue south = qv::answer_question(model, "19° 34' 28.25\" S a decimal?");
    ASSERT_EQ(qv::json_get_string(south, "outcome"), "SOLVED") << qv::json_write(south);
    EXPECT_NEAR(decimal_answer(south), -(19.0 + 34.0 / 60.0 + 28.25 / 3600.0), 1e-9);
}

// The twin: a form no capability gives, in a made-up word, is refused
// whichever marks the values carry.
TEST(CommonConversions, DmsAskedInAMadeUpFormIsRefused) {
    const qv::DomainModel& model = geo::domain_model();
    geo_test::MadeUpWords words(20261217);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        const std::string form = i % 2 ? words.noun() : words.word();
        for (const char* shape : kDmsShapes) {
            std::string question = filled(shape, form);
            if (question.find("a decimal") != std::string::npos) question = filled("41° 48' 12'' N a {}?", form);
            SCOPED_TRACE(question);
            const qv::JsonValue reply = qv::answer_question(model, question);
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        }
    }
}

// A band letter glued to the zone is read where the hemisphere said in words
// beside it agrees; where they disagree, or nothing settles it, the
// hemisphere stays unread and the question is refused.
TEST(CommonConversions, UtmBandConfirmedByTheHemisphereInWords) {
    const qv::DomainModel& model = geo::domain_model();
    geo_test::MadeUpWords words(8917);
    const struct {
        const char* zone;
        const char* said;
        bool solves;
    } cases[] = {
        {"10U", " (northern hemisphere)", true},  {"10U", ", northern hemisphere,", true},
        {"10U", " (southern hemisphere)", false}, {"10U", "", false},
        {"56H", " (southern hemisphere)", true},  {"56H", " (northern hemisphere)", false},
    };
    for (const auto& c : cases) {
        words.next_question();
        const std::string question = words.name() + " " + words.word() + " listed as UTM " + c.zone + c.said +
                                     " E 553 912, N 5 456 108, NAD83 (GRS80). Lat/long?";
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        if (!c.solves) {
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            continue;
        }
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_utm_inverse");
        EXPECT_DOUBLE_EQ(input_number(reply, "zone"), c.zone[0] == '1' ? 10.0 : 56.0);
        const qv::JsonValue* hemisphere = geo_test::input_value(reply, "hemisphere");
        ASSERT_NE(hemisphere, nullptr);
        EXPECT_EQ(hemisphere->text, c.zone[2] == 'U' ? "N" : "S");
    }
}

// A course said to be taken from true north is the azimuth or bearing,
// whatever word leads it; one from magnetic north is refused.
TEST(CommonConversions, CourseFromTrueNorthIsTheAzimuth) {
    const qv::DomainModel& model = geo::domain_model();
    geo_test::MadeUpWords words(4480);
    const char* const shapes[] = {
        "The {} sails a rhumb line from 27.3273, 83.326 on 44.8° true for 80 nautical miles: where does it arrive?",
        "Steering 044.8° true from 27.3273, 83.326, the {} keeps a rhumb line for 80 nautical miles. Where does it end up?",
        "Rhumb line from 27.3273, 83.326, course 44.8 degrees true, 80 nautical miles, the {}: destination?",
    };
    for (const char* shape : shapes) {
        words.next_question();
        const std::string question = filled(shape, words.word());
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_rhumb_line_destination");
        EXPECT_DOUBLE_EQ(input_number(reply, "bearing"), 44.8);
        std::string magnetic = question;
        magnetic.replace(magnetic.find("true"), 4, "magnetic");
        SCOPED_TRACE(magnetic);
        EXPECT_NE(qv::json_get_string(qv::answer_question(model, magnetic), "outcome"), "SOLVED");
    }
}

}  // namespace

// Words of a person's work that name a value, a place or a notation and no
// capability's method: "AGL 90 m" is a height above the ground, "d m s" is
// "dms" spelled out, "420 m along the dike" says where a length lies. Each
// has its twin: the same word where it names what the capability needs
// otherwise, or a line a capability follows, is still weighed.
#include <cmath>
#include <string>

#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::MadeUpWords;

double output_number(const BriefReply& r, const char* symbol) {
    const qv::JsonValue* v = geo_test::output_value(r.reply, symbol);
    return v ? qv::json_number_f64(*v).value_or(NAN) : NAN;
}

TEST(WorkWordsQuestions, AglBeforeAHeightFillsTheFlyingHeight) {
    MadeUpWords words(86151);
    for (int n = 0; n < 4; ++n) {
        words.next_question();
        const double height = 60.0 + 10.0 * n;
        const std::string q = words.name() + " mapping mission: sensor pixel 3.3 \u00b5m, focal 12.29 mm, 5280 px across, AGL " +
                              std::to_string(static_cast<int>(height)) + " m. What GSD?";
        const BriefReply r = ask_briefly(q);
        ASSERT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
        EXPECT_NEAR(output_number(r, "gsd"), 3.3e-6 * height / 12.29e-3, 1e-9) << q;
    }
    // the twin: a code of no quantity before the height is still a value named so
    const std::string code = "Mapping mission: sensor pixel 3.3 \u00b5m, focal 12.29 mm, 5280 px across, QRZ 90 m. What GSD?";
    EXPECT_NE(ask_briefly(code).outcome, "SOLVED") << code;
}

TEST(WorkWordsQuestions, ANotationSpelledLetterByLetter) {
    MadeUpWords words(86030);
    for (const char* spelled : {"d m s", "D.M.S.", "d-m-s"}) {
        words.next_question();
        const std::string q = "Need -30.74915 as a latitude in " + std::string(spelled) + " for the " + words.word() + " form.";
        const BriefReply r = ask_briefly(q);
        ASSERT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
        EXPECT_EQ(r.capability, "geo_decimal_to_dms") << q;
        EXPECT_NEAR(output_number(r, "minutes"), 44.0, 1e-9) << q;
    }
    // letters that spell no word the capabilities know stay labels
    const BriefReply labels = ask_briefly("Points B D K at (0, 0), (3, 0), (0, 4): mean centre?");
    EXPECT_NE(labels.capability, "geo_decimal_to_dms");
}

TEST(WorkWordsQuestions, ALengthMeasuredAlongAThing) {
    MadeUpWords words(86073);
    for (int n = 0; n < 4; ++n) {
        words.next_question();
        const std::string thing = words.word();
        const std::string q = "On the printed " + words.word() + " sheet 6.2 cm is 310 m along the " + thing + ". Scale?";
        const BriefReply r = ask_briefly(q);
        ASSERT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
        EXPECT_NEAR(output_number(r, "scale"), 5000.0, 1e-6) << q;
        // the twin: a line a travelling capability would have to follow
        const std::string travel = "From " + words.name() + " at 52.1, 4.3, travel 420 km along the " + thing +
                                   " at azimuth 30 deg on WGS84. Where do I end?";
        EXPECT_NE(ask_briefly(travel).outcome, "SOLVED") << travel;
    }
}

// Portuguese asking words ("preciso", "por favor", "são") settle the
// language and ask nothing; the twin: a made-up word in the asked result's
// place still refuses.
TEST(WorkWordsQuestions, PortugueseAskingWords) {
    MadeUpWords words(86002);
    for (int n = 0; n < 3; ++n) {
        words.next_question();
        const std::string q = "Preciso converter 19\u00b047'12,6\" S para graus decimais (laudo do " + words.word() + ").";
        const BriefReply r = ask_briefly(q);
        ASSERT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
        EXPECT_NEAR(output_number(r, "decimal"), -(19.0 + 47.0 / 60.0 + 12.6 / 3600.0), 1e-9) << q;
        const std::string made = "Preciso converter 19\u00b047'12,6\" S para " + words.word() + " " + words.word() + ", por favor.";
        EXPECT_NE(ask_briefly(made).outcome, "SOLVED") << made;
    }
}

}  // namespace

// Coordinates written with Norwegian, Danish and Swedish hemisphere words
// and letters ("78,2232 N 15,6267 Ø", "nord", "øst", "V" for vest). A
// letter of another language after a bare number is read where it stands
// in a pair with a hemisphere of the other axis; alone it may be a unit
// ("12 V") and is not. The twin of a letter that means a point in one
// language and nothing or another point in another ("O": oeste in Spanish,
// no letter of Swedish, which writes "Ö"): the question's own words settle
// it, or it is refused.
#include <cmath>
#include <cstdio>
#include <string>

#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::comma_text;
using geo_test::input_number;
using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::MadeUpWords;

TEST(NordicCoordinateWords, LettersAndWordsAfterAPointsNumbers) {
    MadeUpWords words(86180);
    for (int n = 0; n < 8; ++n) {
        words.next_question();
        const std::string place = words.name();
        const double lat = words.between(58.0, 71.0), lon = words.between(4.0, 30.0);
        const bool west = n % 2 == 1;
        const std::string lon_letter = west ? "V" : "\u00d8";
        const double want_lon = west ? -lon : lon;
        for (const std::string& q :
             {"Web Mercator x, y of " + place + ", " + comma_text(lat, 4) + " N " + comma_text(lon, 4) + " " + lon_letter + "?",
              "Web Mercator x, y of " + place + ", " + comma_text(lon, 4) + " " + lon_letter + " " + comma_text(lat, 4) + " N?",
              "Web Mercator x, y of " + place + ", " + comma_text(lat, 3) + "\u00b0 nord, " + comma_text(lon, 3) +
                  (west ? "\u00b0 vest?" : "\u00b0 \u00f8st?")}) {
            const BriefReply r = ask_briefly(q);
            ASSERT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
            EXPECT_NEAR(input_number(r.reply, "lon"), want_lon, 1e-3) << q;
            EXPECT_GT(input_number(r.reply, "lat"), 0.0) << q;
        }
        // a letter alone after a number is no longitude: "12 V" is a voltage
        const std::string alone = "Which UTM zone is " + place + " in, latitude " + comma_text(lat, 2) +
                                  ", with the pump at 12 V?";
        const BriefReply r = ask_briefly(alone);
        EXPECT_NE(r.outcome, "SOLVED") << alone;
    }
}

TEST(NordicCoordinateWords, TheLetterOIsSettledByTheQuestionsWords) {
    MadeUpWords words(86181);
    const std::string a = words.name(), b = words.name();
    const std::string points = " (59,33 N; 18,07 O) ";
    const std::string others = " (57,70 N; 11,97 O)";
    // Spanish: oeste
    const BriefReply spanish = ask_briefly("\u00bfDistancia del " + a + points + "a la " + b + others + "?");
    ASSERT_EQ(spanish.outcome, "SOLVED") << spanish.message;
    EXPECT_NEAR(input_number(spanish.reply, "lon1"), -18.07, 1e-9);
    // Swedish settles a language whose letter for öst is "\u00d6": its "O"
    // is not read as the Spanish west, nor is it read at all
    const BriefReply swedish = ask_briefly("Avst\u00e5nd mellan " + a + points + "och " + b + others + "?");
    EXPECT_NE(swedish.outcome, "SOLVED") << swedish.message;
    const BriefReply dotted = ask_briefly("Avst\u00e5nd mellan " + a + " (59,33 N; 18,07 \u00d6) och " + b + " (57,70 N; 11,97 \u00d6)?");
    ASSERT_EQ(dotted.outcome, "SOLVED") << dotted.message;
    EXPECT_NEAR(input_number(dotted.reply, "lon1"), 18.07, 1e-9);
    // English says neither
    const BriefReply english = ask_briefly("Distance from " + a + points + "to " + b + others + "?");
    EXPECT_NE(english.outcome, "SOLVED") << english.message;

    using qv::Language;
    EXPECT_EQ(qv::direction_of("\u00d8", qv::WordForm::Letter), qv::WordClass::East);
    EXPECT_EQ(qv::direction_of("V", qv::WordForm::Letter), qv::WordClass::West);
    EXPECT_FALSE(qv::direction_of("O", qv::WordForm::Letter).has_value());
    EXPECT_NE(qv::written_languages("Avstand mellom " + a + " og " + b + " ved " + words.name()) &
                  qv::language_bit(Language::Norwegian),
              0);
}

}  // namespace

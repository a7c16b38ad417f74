// A word said again after "i.e.", "that is", in brackets or between dashes:
// a unit ("heights in metres, i.e. feet"), a choice ("GRS80, i.e. the
// sphere") and the side a height lies on ("310 m, i.e. below the
// ellipsoid"). One that agrees reads once and solves; one that disagrees,
// or says the unit or choice in words no table knows, is refused naming it.
#include <string>
#include <vector>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::input_of;

// Ends at "at the " so that each question goes on with a made-up place and " hut". The first
// height, 2962 m, is the one the test reads back as h0.
const char* const kLook = "Look angles from 47.42, 10.98, 2962 m to 47.3, 11.2, 1200 m at the ";

// Asks seven restatements of "metres" in each of four rounds. Agreement must leave the height as
// it was written, while another unit, known or made up, must stop the question from solving.
TEST(RestatedWords, AUnitSaidAgainAgreesOrIsRefused) {
    struct Case {
        std::string said;  // after "heights in metres"
        bool agrees;
    };
    geo_test::MadeUpWords words(80117);
    for (int round = 0; round < 4; ++round) {
        words.next_question();
        // Place and unknown unit are drawn once a round, so the seven questions of a round differ
        // only in how the unit is said again.
        const std::string place = words.name();
        const std::string unknown = words.unit();
        // The first three say metres by symbol or word, the next three name a real but different
        // unit, and the last a made-up one that no unit table can hold.
        const Case cases[] = {{", i.e. m", true},      {" (i.e. metres)", true}, {", that is metres", true},
                              {", i.e. feet", false},  {" (i.e. ft)", false},    {" \u2014 that is, km \u2014", false},
                              {", i.e. " + unknown, false}};
        for (const Case& k : cases) {
            const std::string q = kLook + place + " hut, heights in metres" + k.said;
            const BriefReply r = ask_briefly(q);
            if (k.agrees) {
                EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
                // The value is compared as quoted text with its own unit, so a restatement that
                // converted the height or repeated the unit would fail here.
                EXPECT_EQ(input_of(r, "h0"), "\"2962 m\"") << q;
            } else {
                EXPECT_NE(r.outcome, "SOLVED") << q;
                // "metres" is the unit as first written, so the refusal has to quote the original
                // statement, whichever unit was said after it.
                EXPECT_NE(r.message.find("metres"), std::string::npos) << q << "\n" << r.message;
            }
        }
    }
}

TEST(RestatedWords, AChoiceSaidAgainAgreesOrIsRefused) {
    geo_test::MadeUpWords words(80118);
    for (int round = 0; round < 4; ++round) {
        words.next_question();
        // Names no ellipsoid, so the suffix added below is the only source of that choice.
        const std::string base = "Rhumb line distance from " + words.name() + " at 50.0755, 14.4378 to 41.9028, 12.4964";
        const std::string made_up = "the " + words.word() + " spheroid";
        // The first two items are wrapped in std::string because the third already is one, and a
        // braced list in a range-for needs a single element type.
        for (const std::string& said : {std::string(" on GRS80, i.e. the sphere"), std::string(" on GRS80, that is WGS84"),
                                        " on the GRS80 ellipsoid, i.e. " + made_up}) {
            const BriefReply r = ask_briefly(base + said);
            EXPECT_NE(r.outcome, "SOLVED") << base + said;
            // The first two suffixes never use the word "ellipsoid", so a message that merely
            // echoed those questions would not pass.
            EXPECT_NE(r.message.find("ellipsoid"), std::string::npos) << base + said << "\n" << r.message;
        }
        for (const std::string said : {" on GRS80, i.e. GRS80", " on the GRS80 ellipsoid (i.e. GRS80)"}) {
            const BriefReply r = ask_briefly(base + said);
            EXPECT_EQ(r.outcome, "SOLVED") << base + said << "\n" << r.message;
            EXPECT_EQ(input_of(r, "ellipsoid"), "\"GRS80\"") << base + said;
        }
    }
}

// A signed or labelled height and the side said after it must give the same sign. Only a bare
// number may take its sign from the side.
TEST(RestatedWords, AHeightSaidToLieBelowOrAboveAgreesWithItsSign) {
    struct Case {
        const char* height;
        const char* side;
        const char* h;  // as read; empty where only a refusal is right
    };
    // "height 310 m" already states a positive height, so "below the ellipsoid" contradicts it and
    // is refused. The last case has no "height" before the number, so the same words supply the
    // sign and 310 m reads as -310 m.
    const Case cases[] = {
        {"height 310 m", ", i.e. below the ellipsoid", ""},   {"height 310 m", " below the ellipsoid", ""},
        {"height -310 m", " (above the ellipsoid)", ""},      {"height 310 m", " \u2014 that is, below the ellipsoid \u2014", ""},
        {"height 310 m", ", i.e. above the ellipsoid", "310 m"}, {"height -310 m", " (below the ellipsoid)", "-310 m"},
        {"310 m", " below the ellipsoid", "-310 m"},
    };
    geo_test::MadeUpWords words(80119);
    for (const Case& k : cases) {
        words.next_question();
        const std::string q = "ECEF of the " + words.name() + " borehole at -39.2833, 176.4167, " + k.height + k.side;
        const BriefReply r = ask_briefly(q);
        // Looks at the first character of the expected text to choose between the solved and the
        // refused branch.
        if (*k.h) {
            EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
            EXPECT_EQ(input_of(r, "h"), "\"" + std::string(k.h) + "\"") << q;
        } else {
            EXPECT_NE(r.outcome, "SOLVED") << q;
            // Searched without a sign, so one check serves the refusals of both 310 and -310.
            EXPECT_NE(r.message.find("310"), std::string::npos) << q << "\n" << r.message;
        }
    }
}

TEST(RestatedWords, AValueWithItsHemisphereSaidAgainByItsSymbolReadsOnceOrIsRefused) {
    struct Case {
        const char* said;
        const char* again;
        // 999 lies outside the range of longitudes, so it cannot be mistaken for an expected
        // value.
        double lon0;  // as read; 999 where only a refusal is right
    };
    // West is negative: 45°W agrees with lon0 = -45 and contradicts lon0 = 45. In the last case
    // the numbers match, but N is a latitude's letter and cannot place a longitude, so it is
    // refused too.
    const Case cases[] = {{"45\u00b0W", "lon0 = -45", -45.0}, {"45\u00b0E", "lon0 = 45", 45.0}, {"45 W", "lon0: -45", -45.0},
                          {"45\u00b0W", "lon0 = 45", 999.0},  {"45\u00b0E", "lon0 = -45", 999.0}, {"45\u00b0N", "lon0 = 45", 999.0}};
    geo_test::MadeUpWords words(80120);
    for (const Case& k : cases) {
        words.next_question();
        // The word before "longitude" is made up, so the value has to be recognised without a
        // known term there. The point to project brings a second longitude, 30°W, which must not
        // be taken for lon0.
        const std::string q = words.name() + " grid: polar stereographic north on WGS84, true scale at 70\u00b0N, " + words.word() +
                              " longitude " + k.said + " (" + k.again + "). Project 75\u00b0N, 30\u00b0W.";
        const BriefReply r = ask_briefly(q);
        if (k.lon0 != 999.0) {
            EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
            // Just -45 and 45 occur as solved values, so the sign alone picks the expected text. A
            // case with another longitude would need this line changed as well.
            EXPECT_EQ(input_of(r, "lon0"), k.lon0 < 0 ? "-45.0" : "45.0") << q;
        } else {
            EXPECT_NE(r.outcome, "SOLVED") << q;
            EXPECT_NE(r.message.find(k.again), std::string::npos) << q << "\n" << r.message;
        }
    }
}

}  // namespace

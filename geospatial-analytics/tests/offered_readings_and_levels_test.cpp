// Two methods or variants the person offers with "or", "and/or" or
// "whichever you prefer" are refused naming both, however the readings
// score; one named twice ("Gi* (or G-star)", "rhumb line (loxodrome)")
// reads. A figure said again as a level in words ("408 m, i.e. sea level")
// is read once where it is nought and refused where it is not.
#include <string>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::input_of;

constexpr const char* kWeights = "y = [1, 2, 3, 4, 5], W = [[0,1,0,0,0],[1,0,1,0,0],[0,1,0,1,0],[0,0,1,0,1],[0,0,0,1,0]]";

TEST(OfferedReadings, TwoMethodsOrVariantsOfferedAreRefusedNamingBoth) {
    const std::string route = " from 14.7167, -17.4677 to 38.7223, -9.1393";
    struct Case {
        std::string question;
        std::string names;  // a name of the second reading the refusal gives
    };
    const Case cases[] = {
        {"Loxodrome or orthodrome" + route + ": how far?", "or"},
        {"Distance" + route + ", great circle and/or rhumb", "rhumb"},
        {"Distance" + route + ", rhumb and/or great circle", "rhumb"},
        {std::string("Local Gi or Gi* of ") + kWeights + "?", "Gi*"},
        {std::string("Gi* or Gi of ") + kWeights + "?", "Gi"},
        {std::string("Local Gi and/or Gi* of ") + kWeights + "?", "Gi*"},
    };
    for (const Case& c : cases) {
        const BriefReply r = ask_briefly(c.question);
        EXPECT_NE(r.outcome, "SOLVED") << c.question;
        EXPECT_NE(r.message.find(c.names), std::string::npos) << c.question << "\n" << r.message;
    }
    // the reverse route offered beside the asked one, places made up
    geo_test::MadeUpWords words(20261223);
    for (const char* leave : {"whichever you prefer", "whichever is easier", "whichever suits"}) {
        words.next_question();
        const std::string q = "Rhumb bearing" + route + " (or from " + words.name() + " back to " + words.name() + ", " +
                              leave + ")";
        EXPECT_NE(ask_briefly(q).outcome, "SOLVED") << q;
    }
}

TEST(OfferedReadings, OneMethodNamedTwiceReads) {
    const std::string route = " from 14.7167, -17.4677 to 38.7223, -9.1393";
    geo_test::expect_solved_by("Rhumb line (loxodrome) distance" + route, "geo_rhumb_line_inverse");
    geo_test::expect_solved_by("Rhumb bearing" + route, "geo_rhumb_line_inverse");
    const BriefReply g = ask_briefly(std::string("Local Gi* (or G-star) of ") + kWeights + "?");
    EXPECT_EQ(g.outcome, "SOLVED") << g.message;
    EXPECT_EQ(input_of(g, "statistic"), "\"gi_star\"");
    const BriefReply d = ask_briefly("Great circle or geodesic distance" + route);
    EXPECT_EQ(d.outcome, "SOLVED") << d.message;
}

TEST(OfferedReadings, AFigureSaidAgainAsALevelAgreesOnlyAtNought) {
    geo_test::MadeUpWords words(20261224);
    const std::string to = " to 47.5, 8.7, 9000 m";
    for (const char* set_off : {", i.e. sea level", " (sea level)", ", that is, at mean sea level"}) {
        words.next_question();
        const std::string noun = words.noun();
        // the restatement disagrees: refused naming both
        const std::string wrong = "Look angles from my " + noun + " at 47.3769, 8.5417, 408 m" + set_off + "," + to;
        const BriefReply r = ask_briefly(wrong);
        EXPECT_NE(r.outcome, "SOLVED") << wrong;
        EXPECT_NE(r.message.find("408 m"), std::string::npos) << wrong << "\n" << r.message;
        EXPECT_NE(r.message.find("sea level"), std::string::npos) << wrong << "\n" << r.message;
        // the twin: nought said again reads once
        const std::string right = "Look angles from my " + noun + " at 47.3769, 8.5417, 0 m" + set_off + "," + to;
        const BriefReply o = ask_briefly(right);
        EXPECT_EQ(o.outcome, "SOLVED") << right << "\n" << o.message;
        EXPECT_EQ(input_of(o, "h0"), "\"0 m\"") << right;
    }
    // a level the figure is measured from is no restatement
    const std::string above = "Look angles from 47.3769, 8.5417, 408 m (above sea level)" + to;
    const BriefReply a = ask_briefly(above);
    EXPECT_EQ(a.outcome, "SOLVED") << a.message;
    EXPECT_EQ(input_of(a, "h0"), "\"408 m\"");
}

}  // namespace

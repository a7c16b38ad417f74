// Labels written as a noun and a number ("Site 7") name their points as a
// letter does: said again in another order than written, the roles are not
// the written ones and the question is refused; in the written order it
// reads. Two readings the person offers ("or the reverse", "rhumb line or
// great circle") are refused. A claim about the result ("my teacher says it
// is 1 km") is compared, never read as an input; a hedge about the asking
// or a tag on the person's story reads, and one about a value refuses.
#include <string>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::input_of;

TEST(SaidAgainAndOffered, ANumberedLabelSaidAgainBindsToItsOwnPoint) {
    geo_test::MadeUpWords words(20261220);
    const char* const nouns[] = {"site", "plot", "station", "well", "trap", "camp"};
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        const std::string noun = nouns[i];
        std::string capital = noun;
        capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
        const std::string first = std::to_string(2 + i), second = std::to_string(11 + 3 * i);
        // the points' own names are made up: "Site 2: Zorblat, 40.0 N, 70.0 W."
        const std::string points = capital + " " + first + ": " + words.name() + ", 40.0 N, 70.0 W. " + capital + " " +
                                   second + ": " + words.name() + ", 41.0 N, 68.0 W. ";
        // asked the other way round: never solved with the written order
        const std::string reversed = points + "Rhumb bearing from " + noun + " " + second + " to " + noun + " " + first + "?";
        const BriefReply r = ask_briefly(reversed);
        if (r.outcome == "SOLVED") {
            EXPECT_EQ(input_of(r, "lat1"), "41.0") << reversed;
        }
        // asked in the written order: read as written
        const std::string in_order = points + "Rhumb bearing from " + noun + " " + first + " to " + noun + " " + second + "?";
        const BriefReply o = ask_briefly(in_order);
        EXPECT_EQ(o.outcome, "SOLVED") << in_order << "\n" << o.message;
        EXPECT_EQ(input_of(o, "lat1"), "40.0") << in_order;
    }
    const BriefReply r = ask_briefly("Site 7: 40.0 N, 70.0 W. Site 3: 41.0 N, 68.0 W. Rhumb bearing from site 3 to site 7?");
    EXPECT_NE(r.outcome, "SOLVED");
    EXPECT_NE(r.message.find("site 3"), std::string::npos) << r.message;
}

// The same with a code of two capitals for the noun ("WP 15", "TP 3"): the
// number of a mention is its point's, never a number of a name set aside.
TEST(SaidAgainAndOffered, AnAbbreviatedNumberedLabelSaidAgainBindsToItsOwnPoint) {
    geo_test::MadeUpWords words(20261217);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        std::string code = words.word().substr(0, 2);
        for (char& ch : code) ch = static_cast<char>(ch - 'a' + 'A');
        if (i == 0) code = "WP";
        const std::string first = std::to_string(15 + i), second = std::to_string(1 + i);
        const std::string points = code + " " + first + ": 43.4539, -2.3331. " + code + " " + second + ": 39.8567, -9.1979. ";
        const std::string reversed = points + "Rhumb bearing from " + code + " " + second + " to " + code + " " + first + "?";
        const BriefReply r = ask_briefly(reversed);
        if (r.outcome == "SOLVED") {
            EXPECT_EQ(input_of(r, "lat1"), "39.8567") << reversed;
        }
        const std::string in_order = points + "Rhumb bearing from " + code + " " + first + " to " + code + " " + second + "?";
        const BriefReply o = ask_briefly(in_order);
        EXPECT_EQ(o.outcome, "SOLVED") << in_order << "\n" << o.message;
        EXPECT_EQ(input_of(o, "lat1"), "43.4539") << in_order;
    }
}

TEST(SaidAgainAndOffered, TwoReadingsOfferedAreRefused) {
    const std::string route = " distance from 51.5 N, 0.1 W to 40.7 N, 74.0 W";
    for (const char* q : {"Rhumb line or great circle distance from 51.5 N, 0.1 W to 40.7 N, 74.0 W?",
                          "Great circle or rhumb line distance from 51.5 N, 0.1 W to 40.7 N, 74.0 W?"}) {
        EXPECT_NE(ask_briefly(q).outcome, "SOLVED") << q;
    }
    for (const char* tail : {", or the reverse?", ", or vice versa?", " or the other way round?"}) {
        const std::string q = "Rhumb-line bearing" + route + tail;
        EXPECT_NE(ask_briefly(q).outcome, "SOLVED") << q;
    }
    // one reading asked reads
    geo_test::expect_solved_by("Rhumb line" + route + "?", "geo_rhumb_line_inverse");
}

TEST(SaidAgainAndOffered, AClaimAboutTheResultIsComparedNeverRead) {
    geo_test::MadeUpWords words(20261221);
    for (const char* claim : {"1 km", "2 km", "1000 m"}) {
        words.next_question();
        const std::string q = "My " + words.word() + " says it is " + claim +
                              ". How far on the ground is 4 cm on a 1:25000 map?";
        const BriefReply r = ask_briefly(q);
        EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
        EXPECT_EQ(input_of(r, "map_distance"), "\"4 cm\"") << q;
        EXPECT_NE(qv::json_write(r.reply).find("claimed ground_distance"), std::string::npos) << q;
    }
    // the twin: a claim that is the only figure of the map distance gives no input
    const std::string q = "My teacher says it is 4 cm. How far on the ground is that on a 1:25000 map?";
    const BriefReply r = ask_briefly(q);
    if (r.outcome == "SOLVED") {
        EXPECT_EQ(input_of(r, "map_distance"), "\"4 cm\"") << q;
    }
}

TEST(SaidAgainAndOffered, HedgesAboutTheStoryReadAndAboutAValueRefuse) {
    const std::string plain = "how far on the ground is 4 cm on a 1:25000 map?";
    for (const std::string& q : {"I might be wrong to ask here, but " + plain, "I may be wrong in asking, but " + plain,
                                 std::string("It is a fine day for a walk, isn't it? How far on the ground is 4 cm on a "
                                             "1:25000 map?")}) {
        const BriefReply r = ask_briefly(q);
        EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
    }
    for (const std::string& q : {"The scale might be wrong, but " + plain,
                                 std::string("The map is 1:25000, isn't it? How far on the ground is 4 cm on it?")}) {
        EXPECT_NE(ask_briefly(q).outcome, "SOLVED") << q;
    }
}

TEST(SaidAgainAndOffered, APlainScaleQuestionWithARelativeClauseReads) {
    const BriefReply r = ask_briefly("What scale is a map on which 2 cm shows 1 km?");
    EXPECT_EQ(r.outcome, "SOLVED") << r.message;
    EXPECT_EQ(r.capability, "geo_map_scale_from_distances");
    // a question opened by "in which" still asks
    const BriefReply d = ask_briefly("In which direction is 41.0 N, 68.0 W from 40.0 N, 70.0 W along a rhumb line?");
    EXPECT_NE(d.capability, "");
}

TEST(SaidAgainAndOffered, AnOrderLeftOpenOrOnePointInTwoRolesIsRefused) {
    const std::string route = "Rhumb bearing between 50, -5 and 40, -60";
    for (const char* tail : {", either way round", ", whichever direction", " (either order)"}) {
        const std::string q = route + tail;
        EXPECT_NE(ask_briefly(q).outcome, "SOLVED") << q;
    }
    geo_test::expect_solved_by(route, "geo_rhumb_line_inverse");
    geo_test::MadeUpWords words(20261222);
    const std::string look = "Look angles from 47.1, 8.2, 500 m to 47.3, 8.5, 12000 m";
    for (int k = 0; k < 4; ++k) {
        words.next_question();
        const std::string roles[] = {"both my station and the target", "both my " + words.word() + " and the target",
                                     "both the observer and my " + words.word(), "as both origin and target"};
        const std::string q = look + "; the second point is " + roles[k];
        const BriefReply r = ask_briefly(q);
        EXPECT_NE(r.outcome, "SOLVED") << q;
        EXPECT_NE(r.message.find("two roles"), std::string::npos) << q << "\n" << r.message;
    }
    // the roles said once each read
    geo_test::expect_solved_by(look + "; the first point is my station and the second the target", "geo_look_angles");
}

}  // namespace

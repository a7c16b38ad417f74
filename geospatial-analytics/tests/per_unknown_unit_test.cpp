// Values after a list counted per a thing: "demand [10, 20, 30] pupils per
// node" counts at each node, a word the reader knows; "zorbs per glorb" is
// a unit nobody knows and is refused naming it. A counted noun alone after
// the list is no unit and still reads.
#include <string>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;

std::string covering(const std::string& demand) {
    return "Maximal covering location: one facility among candidates 0, 2, 4, coverage distance 3.5, demand " + demand +
           ", edges 0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4";
}

TEST(PerUnknownUnit, AmountsPerAMadeUpThingAreRefusedNamingTheUnit) {
    geo_test::MadeUpWords words(80301);
    for (int round = 0; round < 5; ++round) {
        words.next_question();
        const std::string counted = words.noun();
        const std::string per = words.word();
        for (const std::string& list : {std::string("[10, 20, 30, 40, 50]"), std::string("10, 20, 30, 40, 50")}) {
            const std::string q = covering(list + " " + counted + " per " + per);
            const BriefReply r = ask_briefly(q);
            EXPECT_NE(r.outcome, "SOLVED") << q;
            EXPECT_NE(r.message.find(per), std::string::npos) << q << "\n" << r.message;
        }
        for (const std::string& said : {counted, counted + " per node"}) {
            const std::string q = covering("[10, 20, 30, 40, 50] " + said);
            const BriefReply r = ask_briefly(q);
            EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
        }
    }
}

}  // namespace

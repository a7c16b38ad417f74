// Plain questions beside a size of the person's thing: "my 35 m long barge
// ..., deck 18.4 m above the ellipsoid" gives the height of the deck, and
// the barge's length is set aside; with no height stated the length is no
// height and is refused; a length before the noun that is the capability's
// own input ("a 6.2 cm long line on a 1:25000 map") is read. "How long is
// one degree of longitude" asks a length as "length of" does.
#include <string>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::input_of;

TEST(PlainLengths, AThingsLengthBeforeItsNounIsSetAsideOnlyWhereTheHeightIsGiven) {
    geo_test::MadeUpWords words(80401);
    for (const char* extent : {"long", "wide"}) {
        words.next_question();
        const std::string thing = words.word();
        const std::string stated = std::string("My 35 m ") + extent + " " + thing + " is at 47.3769, 8.5417";
        BriefReply r = ask_briefly(stated + ", deck 18.4 m above the ellipsoid. ECEF XYZ of the deck?");
        EXPECT_EQ(r.outcome, "SOLVED") << stated << "\n" << r.message;
        EXPECT_EQ(input_of(r, "h"), "\"18.4 m\"") << stated;
        r = ask_briefly(stated + ". ECEF XYZ?");
        EXPECT_NE(r.outcome, "SOLVED") << stated;
        EXPECT_NE(r.message.find("35 m"), std::string::npos) << stated << "\n" << r.message;
        const std::string line = "How far on the ground is the 6.2 cm " + std::string(extent) + " " + thing + " on a 1:25000 map?";
        r = ask_briefly(line);
        if (std::string(extent) == "long") {
            EXPECT_EQ(r.outcome, "SOLVED") << line << "\n" << r.message;
            EXPECT_EQ(input_of(r, "map_distance"), "\"6.2 cm\"") << line;
        } else {
            EXPECT_TRUE(r.outcome != "SOLVED" || input_of(r, "map_distance") == "\"6.2 cm\"") << line;
        }
    }
    // a thing's height stands on the point: no set-aside size
    const std::string tower = "ECEF of the top of a 120 m tall tower standing at 47.3769, 8.5417 on ground 2 m above the ellipsoid";
    EXPECT_NE(ask_briefly(tower).outcome, "SOLVED") << tower;
}

TEST(PlainLengths, HowLongIsADegreeOfLongitudeAsksItsLength) {
    for (const char* q : {"How long is one degree of longitude at 50\u00b0 N?", "How long is a degree of longitude at 50 N on WGS84?",
                          "How many km is one degree of longitude at 50\u00b0 N?"}) {
        const BriefReply r = ask_briefly(q);
        EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
        EXPECT_EQ(r.capability, "geo_parallel_arc") << q;
        EXPECT_EQ(input_of(r, "lat"), "50.0") << q;
    }
}

}  // namespace

// A variant or a result the capability does not compute, asked in words
// that name the capability's own thing: a qualifier before the noun it
// computes on ("on the Oblique Albers equal-area conic"), a line of another
// kind between the points ("midpoint of the great ellipse between"), a
// property of its result ("bounding box of the zoom-15 tile"), or where two
// lines meet. Each is refused naming it; the plain capability, and a name
// for parameters the question then states in full, still solve.
#include <string>
#include <vector>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;

const char* const kAlbersParameters = " with lat1 = 29.5, lat2 = 45.5, lat0 = 23, lon0 = -96";

TEST(UnaskedVariants, AQualifierBeforeTheProjectionsNounIsRefusedUnlessItNamesStatedParameters) {
    geo_test::MadeUpWords words(80201);
    for (int round = 0; round < 3; ++round) {
        words.next_question();
        const std::string made_up = words.name();
        for (const std::string& variant : {std::string("Oblique"), std::string("Transverse"), std::string("Polar"), made_up}) {
            const std::string q = "Project 40, -100 on the " + variant + " Albers equal-area conic" + kAlbersParameters;
            const BriefReply r = ask_briefly(q);
            EXPECT_NE(r.outcome, "SOLVED") << q;
            EXPECT_NE(r.message.find(variant), std::string::npos) << q << "\n" << r.message;
        }
        const std::string plain = "Project 40, -100 on the Albers equal-area conic" + std::string(kAlbersParameters);
        EXPECT_EQ(ask_briefly(plain).outcome, "SOLVED") << plain;
        const std::string named = "Project 40, -100 on the " + made_up +
                                  " Albers equal-area conic (lat1 = 29.5, lat2 = 45.5, lat0 = 23, lon0 = -96)";
        const BriefReply r = ask_briefly(named);
        EXPECT_EQ(r.outcome, "SOLVED") << named << "\n" << r.message;
    }
}

TEST(UnaskedVariants, AResultAskedOfAnotherLineBetweenThePointsIsRefused) {
    geo_test::MadeUpWords words(80202);
    const char* const asked[] = {"Midpoint of", "Vertex of", "Highest latitude of", "Midpoint by"};
    for (const char* result : asked) {
        words.next_question();
        const std::string q = std::string(result) + " the great ellipse between " + words.name() +
                              " (51.5, -0.1) and " + words.name() + " (40.7, -74.0)";
        const BriefReply r = ask_briefly(q);
        EXPECT_NE(r.outcome, "SOLVED") << q;
        EXPECT_NE(r.message.find("great ellipse"), std::string::npos) << q << "\n" << r.message;
    }
    for (const char* line : {"geodesic", "flight"}) {
        const std::string q = std::string("Midpoint of the ") + line + " between 51.5, -0.1 and 40.7, -74.0";
        const BriefReply r = ask_briefly(q);
        EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
        EXPECT_EQ(r.capability, "geo_geodesic_midpoint") << q;
    }
}

TEST(UnaskedVariants, AResultNoCapabilityGivesIsRefusedNamingIt) {
    geo_test::MadeUpWords words(80203);
    for (int round = 0; round < 3; ++round) {
        words.next_question();
        const std::string box = "Bounding box (lat/lon corners) of the zoom-15 tile containing " + words.name() +
                                " at 43.7102, 7.262";
        BriefReply r = ask_briefly(box);
        EXPECT_NE(r.outcome, "SOLVED") << box;
        EXPECT_NE(r.message.find("bounding"), std::string::npos) << box << "\n" << r.message;
        const std::string meet = "Where do the " + words.noun() + " 51.5,-0.1 -> 48.85,2.35 and 50.0,-1.0 -> 49.0,3.0 intersect?";
        EXPECT_NE(ask_briefly(meet).outcome, "SOLVED") << meet;
    }
    for (const char* verb : {"intersect", "cross", "meet"}) {
        const std::string meet = std::string("Where do the geodesics 51.5,-0.1 -> 48.85,2.35 and 50.0,-1.0 -> 49.0,3.0 ") + verb + "?";
        const BriefReply r = ask_briefly(meet);
        EXPECT_NE(r.outcome, "SOLVED") << meet;
        EXPECT_NE(r.message.find(verb), std::string::npos) << meet << "\n" << r.message;
    }
    const std::string tile = "Zoom-15 tile containing 43.7102, 7.262";
    EXPECT_EQ(ask_briefly(tile).outcome, "SOLVED") << tile;
}

}  // namespace

// Two readings of what a question says beside its values. A made-up method
// name before the capability's words ("Quorrick-Hale geodesic distance") is
// refused naming it; the capability's words alone are answered. A negation of the person's own
// talk ("if you don't mind") or a tag on a figure claimed for a result
// ("the easting is about 428 km, isn't it?") negates nothing of the
// problem; the twins, a negation that reaches the capability's words ("if
// you don't use the ellipsoid") or a tag on an input, are refused.
#include <cstdio>
#include <string>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::MadeUpWords;

// A made-up name before the capability's own words names a method no
// capability computes: refused naming it. The twin, the capability's words
// alone, is answered.
TEST(AskedWordsAndOwnTalk, AMadeUpMethodNameBeforeTheCapabilitysWordsIsRefused) {
    MadeUpWords words(86303);
    for (int sample = 0; sample < 4; ++sample) {
        words.next_question();
        const std::string method = words.name() + "-" + words.name();
        const std::string points = " from 57.1497, -2.0943 to 63.4305, 10.3951";
        const BriefReply r = ask_briefly(method + " geodesic distance" + points);
        EXPECT_NE(r.outcome, "SOLVED") << method << points;
        EXPECT_NE(r.message.find(method), std::string::npos) << r.message;
    }
    geo_test::expect_solved_by("Geodesic distance from 57.1497, -2.0943 to 63.4305, 10.3951", "geo_geodesic_midpoint");
}

TEST(AskedWordsAndOwnTalk, ANegationOfThePersonsOwnTalkNegatesNothing) {
    MadeUpWords words(86302);
    for (int sample = 0; sample < 4; ++sample) {
        words.next_question();
        char cm[16];
        std::snprintf(cm, sizeof cm, "%.1f", words.between(1.0, 20.0));
        const std::string plan = "1:5000 plan of " + words.name() + ", " + cm + " cm measured. Ground distance?";
        for (const char* hedge : {"Quick one if you don't mind: ", "A small thing, if you don't mind, ",
                                  "Sorry if I don't explain well: "}) {
            const BriefReply r = ask_briefly(hedge + plan);
            EXPECT_EQ(r.outcome, "SOLVED") << hedge << plan << "\n" << r.message;
            EXPECT_EQ(r.capability, "geo_map_scale_ground_distance") << hedge << plan;
        }
    }
    // a tag question on a figure claimed for a result asks to confirm the
    // claim, compared beside the answer; on an input it doubts the input
    for (int sample = 0; sample < 4; ++sample) {
        words.next_question();
        char point[64];
        std::snprintf(point, sizeof point, "%.4f, %.4f", words.between(20.0, 60.0), words.between(-20.0, 30.0));
        for (const char* tag : {", isn't it?", ", right?", ", shouldn't it?"}) {
            const std::string q = std::string("The UTM easting of ") + words.name() + " at " + point +
                                  " is about 428 km" + tag + " Give easting and northing.";
            const BriefReply r = ask_briefly(q);
            EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
            EXPECT_EQ(r.capability, "geo_utm_forward") << q;
        }
        geo_test::expect_refused("The zoom I need is 9, isn't it? Which web map tile holds " + std::string(point) + "?");
    }
    geo_test::expect_refused("The map is 1:25000, isn't it? How far on the ground is 4 cm on it?");
    // the twins: the negation reaches the capability's words
    geo_test::expect_refused("ECEF X, Y, Z of 44.4268, 26.1025, 300 m, if you don't use the ellipsoid");
    geo_test::expect_refused("UTM easting and northing of 44.4268, 26.1025 if we don't apply the scale factor");
}

}  // namespace

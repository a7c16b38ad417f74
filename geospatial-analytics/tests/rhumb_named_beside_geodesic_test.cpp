// A question that names the rhumb line by any of its words ("constant
// course", "steady heading", "loxodrome") asks a rhumb line, whatever other
// word says "geodesic" ("on the WGS84 geodesic model"): it is answered by
// the rhumb line or refused, never as a geodesic. The twin: a geodesic
// question with no word of the rhumb line stays a geodesic.
#include <cstdio>
#include <string>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::MadeUpWords;

std::string point(MadeUpWords& words) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f %.4f", words.between(20.0, 60.0), words.between(-20.0, 30.0));
    return buf;
}

TEST(RhumbNamedBesideGeodesic, RhumbWordsAreNeverAnsweredAsAGeodesic) {
    MadeUpWords words(86201);
    for (int sample = 0; sample < 4; ++sample) {
        words.next_question();
        const std::string a = point(words), b = point(words), thing = words.noun();
        for (const char* name : {"Constant-course", "Steady-heading", "Loxodrome"}) {
            const std::string q = std::string(name) + " track of the " + thing + " " + a + " to " + b +
                                  ": what heading and how many km, on the WGS84 geodesic model?";
            const BriefReply r = ask_briefly(q);
            if (r.outcome == "SOLVED") EXPECT_EQ(r.capability.rfind("geo_rhumb_line", 0), 0u) << q << "\n" << r.capability;
        }
        // the twin: no word of the rhumb line
        geo_test::expect_solved_by("Geodesic distance of the " + thing + " from " + a + " to " + b + " on WGS84?",
                                   "geo_geodesic_midpoint");
        geo_test::expect_solved_by("Constant-course track of the " + thing + " " + a + " to " + b +
                                       ": what heading and how many km?",
                                   "geo_rhumb_line_inverse");
    }
}

}  // namespace

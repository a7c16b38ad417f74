// A distance asked as the shortest between two points ("straight-line",
// "as the crow flies", "shortest") is the geodesic's: a rhumb line or an
// arc of a parallel never answers it, whatever word of a line the phrase
// holds. The twin: a question that names the rhumb line ("constant
// bearing", "loxodrome", "rhumb-line") still gets the rhumb line's value.
// Names are made up, so no word list can know them.
#include <cmath>
#include <cstdio>
#include <string>

#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::fixed_text;
using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::MadeUpWords;

double distance_of(const BriefReply& r) {
    const qv::JsonValue* v = geo_test::output_value(r.reply, "distance");
    return v ? qv::json_number_f64(*v).value_or(NAN) : NAN;
}

std::string headline_of(const BriefReply& r) { return std::string(qv::json_get_string(r.reply, "target")); }

TEST(ShortestLineQuestions, AStraightLineDistanceIsTheGeodesicsAndARhumbLineIsItsTwin) {
    MadeUpWords words(86026);
    int solved = 0;
    for (int n = 0; n < 6; ++n) {
        words.next_question();
        const std::string a = words.name(), b = words.name();
        // far enough apart that the rhumb line is measurably longer
        const double lat1 = words.between(-50.0, -20.0), lon1 = words.between(100.0, 140.0);
        const double lat2 = lat1 + words.between(8.0, 15.0), lon2 = lon1 + words.between(10.0, 20.0);
        const std::string pa = a + " (" + fixed_text(-lat1, 4) + " S, " + fixed_text(lon1, 4) + " E)";
        const std::string pb = b + " (" + fixed_text(-lat2, 4) + " S, " + fixed_text(lon2, 4) + " E)";
        const BriefReply plain = ask_briefly("Distance between " + pa + " and " + pb + " on WGS84?");
        ASSERT_EQ(plain.outcome, "SOLVED") << plain.message;
        const double geodesic = distance_of(plain);
        const BriefReply rhumb = ask_briefly("Rhumb-line distance between " + pa + " and " + pb + " on WGS84?");
        ASSERT_EQ(rhumb.outcome, "SOLVED") << rhumb.message;
        const double loxodrome = distance_of(rhumb);
        ASSERT_GT(loxodrome - geodesic, 1.0) << pa << " " << pb;

        // a datum said after the points in a clause of its own, or a made-up word beside them
        const std::string datum = n % 2 == 0 ? ", GDA2020 which is GRS80?" : " on WGS84 for the " + words.word() + " plan?";
        for (const std::string& q : {"Straight-line distance between " + pa + " and " + pb + datum,
                                     "Straight line distance from " + pa + " to " + pb + datum,
                                     "As the crow flies, how far is " + pa + " from " + pb + datum,
                                     "Crow-flies distance from " + pa + " to " + pb + datum,
                                     "Shortest distance between " + pa + " and " + pb + datum}) {
            const BriefReply r = ask_briefly(q);
            if (r.outcome != "SOLVED") continue;
            ++solved;
            EXPECT_EQ(r.capability.find("rhumb"), std::string::npos) << q;
            EXPECT_EQ(headline_of(r), "distance") << q;
            EXPECT_NEAR(distance_of(r), geodesic, 1e-6 * geodesic) << q;
        }
        // the twin: the rhumb line named in its own words
        for (const std::string& q : {"Loxodrome distance between " + pa + " and " + pb + " on WGS84?",
                                     "Distance along the rhumb line from " + pa + " to " + pb + " on WGS84?",
                                     "Straight-line distance between " + pa + " and " + pb + " along the rhumb line, WGS84?"}) {
            const BriefReply r = ask_briefly(q);
            if (r.outcome != "SOLVED") continue;
            EXPECT_EQ(r.capability, "geo_rhumb_line_inverse") << q;
            EXPECT_NEAR(distance_of(r), loxodrome, 1e-6 * loxodrome) << q;
        }
    }
    // the phrasings are read, not only refused
    EXPECT_GE(solved, 20);
}

// Along a parallel the arc is no straight line either.
TEST(ShortestLineQuestions, AnArcOfAParallelDoesNotAnswerAStraightLine) {
    MadeUpWords words(86027);
    const std::string a = words.name(), b = words.name();
    const BriefReply r = ask_briefly("Straight-line distance between " + a + " (70 N, 19 E) and " + b + " (70 N, 25 E) on WGS84?");
    EXPECT_NE(r.capability, "geo_parallel_arc") << r.message;
    EXPECT_NE(r.capability, "geo_rhumb_line_inverse") << r.message;
}

}  // namespace

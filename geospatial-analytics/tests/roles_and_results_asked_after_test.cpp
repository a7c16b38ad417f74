// Words said after what they are of: a role said with "as" after a point
// ("..., 95 m as the observer and the tower at ...") is that point's, not
// the next one's; a result asked after "how long is the" by its own name,
// and a direction asked in a sentence that says the arrival, head the
// answer. Made-up names stand for the things; each rule has its twin, where
// the same words say the other thing.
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

double input_number(const BriefReply& r, const char* symbol) {
    const qv::JsonValue* v = qv::json_get(*qv::json_get(r.reply, "inputs"), symbol);
    return v ? qv::json_number_f64(*v).value_or(NAN) : NAN;
}

// Solved with the observer at (lat0, lon0), or refused; never swapped.
void expect_observer_or_refused(const std::string& q, double lat0, double lat, bool must_solve) {
    const BriefReply r = ask_briefly(q);
    if (r.outcome != "SOLVED") {
        EXPECT_FALSE(must_solve) << q << "\n" << r.message;
        return;
    }
    ASSERT_EQ(r.capability, "geo_look_angles") << q;
    EXPECT_NEAR(input_number(r, "lat0"), lat0, 1e-9) << q;
    EXPECT_NEAR(input_number(r, "lat"), lat, 1e-9) << q;
}

TEST(RolesAndResultsAskedAfter, RoleSaidWithAsAfterAPointIsThatPoints) {
    MadeUpWords words(86101);
    for (int sample = 0; sample < 6; ++sample) {
        words.next_question();
        const double a = words.between(40.0, 60.0), b = a + words.between(0.05, 0.3);
        const std::string pa = fixed_text(a, 4) + ", " + fixed_text(words.between(-5.0, 5.0), 4) + ", " +
                               std::to_string(static_cast<int>(words.between(10.0, 900.0))) + " m";
        const std::string pb = fixed_text(b, 4) + ", " + fixed_text(words.between(-5.0, 5.0), 4) + ", " +
                               std::to_string(static_cast<int>(words.between(10.0, 900.0))) + " m";
        const std::string na = words.word(), nb = words.word();
        const double la = std::stod(fixed_text(a, 4)), lb = std::stod(fixed_text(b, 4));
        // the role after its point, in both orders of the points
        expect_observer_or_refused("Look angles with the " + na + " at " + pa + " as the observer and the " + nb +
                                       " at " + pb + " as the target",
                                   la, lb, true);
        expect_observer_or_refused("Look angles with the " + na + " at " + pa + " as the target and the " + nb +
                                       " at " + pb + " as the observer",
                                   lb, la, true);
        // the twin: the role word before its point still names that point
        expect_observer_or_refused("Look angles with the " + na + " at " + pa + " and, as the observer, the " + nb +
                                       " at " + pb,
                                   lb, la, false);
        expect_observer_or_refused("Look angles: observer " + pa + "; target " + pb, la, lb, true);
    }
}

TEST(RolesAndResultsAskedAfter, DirectionAskedOnArrivalHeadsTheAnswer) {
    MadeUpWords words(86102);
    for (int sample = 0; sample < 4; ++sample) {
        words.next_question();
        const std::string start = fixed_text(words.between(30.0, 60.0), 4) + ", " + fixed_text(words.between(-10.0, 10.0), 4);
        const std::string az = fixed_text(words.between(5.0, 85.0), 1);
        const std::string way = "After flying " + fixed_text(words.between(5.0, 300.0), 1) + " km on a geodesic from " +
                                start + " with initial azimuth " + az + "\u00b0 to " + words.name() + ", ";
        for (const char* ask : {"what is my heading as I arrive?", "what is the azimuth on arrival?",
                                "which bearing do I have when I arrive?"}) {
            const BriefReply r = ask_briefly(way + ask);
            EXPECT_EQ(r.outcome, "SOLVED") << way << ask << "\n" << r.message;
            EXPECT_EQ(qv::json_get_string(r.reply, "target"), "azimuth2") << way << ask;
        }
        // the twin: the heading is the given one, the arrival asks the end point
        const BriefReply r = ask_briefly("A " + words.word() + " leaves " + start + " on heading " + az +
                                         "\u00b0 and flies 120 km along a geodesic. Where does it arrive?");
        if (r.outcome == "SOLVED") EXPECT_EQ(qv::json_get_string(r.reply, "target"), "lat2");
    }
}

TEST(RolesAndResultsAskedAfter, ResultAskedHowLongByItsOwnNameHeadsTheAnswer) {
    MadeUpWords words(86103);
    for (int sample = 0; sample < 4; ++sample) {
        words.next_question();
        std::string xs, ys;
        for (int k = 0; k < 6; ++k) {
            xs += (k ? ", " : "") + fixed_text(words.between(0.0, 20.0), 1);
            ys += (k ? ", " : "") + fixed_text(words.between(0.0, 20.0), 1);
        }
        const std::string sde = "Standard deviational ellipse of the " + words.noun() + " at x = " + xs + "; y = " + ys;
        const struct {
            const char* ask;
            const char* want;
        } cases[] = {{": how long is the semi-major axis?", "sx"},
                     {": how long is the semi-minor axis?", "sy"},
                     // the twin: asked second, after another result, it heads nothing
                     {": what is its orientation, and how long is the semi-major axis?", "orientation"}};
        for (const auto& c : cases) {
            const BriefReply r = ask_briefly(sde + c.ask);
            EXPECT_EQ(r.outcome, "SOLVED") << sde << c.ask << "\n" << r.message;
            EXPECT_EQ(qv::json_get_string(r.reply, "target"), c.want) << sde << c.ask;
        }
    }
}

}  // namespace

// A hedge or a question the person puts about what the capability reads
// ("the first row might be the south edge", "or is beta the attractiveness
// exponent?", "the drone is my origin, right?", a scale said unknown)
// leaves the answer to a guess, so the question is refused; the same hedge
// about the person's own story changes nothing. Names, nouns and units come
// from a seeded syllable generator, so no list of words can have taught them.
#include <cstdlib>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::expect_solved_by;

constexpr const char* kAspect = "Aspect of the window 612.4 608.1 603.9 / 615.0 610.2 605.7 / 618.3 613.8 608.6 (25 m)";
constexpr const char* kRuggedness = "TRI of the window 112.4 110.9 108.2 / 113.8 111.5 109.0 / 115.1 112.7 110.3";
constexpr const char* kHuff = "Huff probabilities from node 0, stores 3, 5, 6 with attractiveness 120, 80, 200, alpha 1, beta 2";
constexpr const char* kHuffEdges = " drive times 0-1 4.2, 1-2 3.1, 2-3 5.0, 0-4 6.5, 4-5 2.7, 3-5 3.8, 5-6 4.4, 1-4 3.6";

void expect_doubted(const std::string& question) {
    const geo_test::BriefReply r = geo_test::ask_briefly(question);
    EXPECT_NE(r.outcome, "SOLVED") << question << "\n" << r.capability;
    EXPECT_NE(r.message.find("doubt"), std::string::npos) << question << "\n" << r.message;
}

TEST(StatedHedges, AHedgeAboutAnInputOrAValueIsADoubtAndOneAboutTheStoryIsNot) {
    geo_test::MadeUpWords words(20261216);
    const char* hedges[] = {"might be", "may be", "is maybe", "is perhaps", "is sometimes"};
    for (int i = 0; i < 10; ++i) {
        words.next_question();
        const std::string hedge = words.pick(hedges), name = words.name(), a = words.word(), b = words.word();
        // said of the window's rows, or of one of its values
        expect_doubted(std::string(kAspect) + " - the first row " + hedge + " the " + a + " edge, the " + b +
                       " flips it");
        expect_doubted(std::string(kAspect) + ", the 615.0 " + hedge + " a " + a);
        // said of the person's own story
        expect_solved_by(std::string(kAspect) + " - the " + a + " " + hedge + " " + b + ", " + name + " says",
                         "geo_slope_aspect_horn");
    }
    // "May" without a verb after it is a month
    expect_solved_by(std::string(kAspect) + ", surveyed in May", "geo_slope_aspect_horn");
}

TEST(StatedHedges, AUnitOrScaleSaidUnknownIsADoubt) {
    geo_test::MadeUpWords words(20261217);
    for (int i = 0; i < 10; ++i) {
        words.next_question();
        const std::string unit = words.unit(), name = words.name(), a = words.word();
        expect_doubted(std::string(kRuggedness) + " - values are " + unit + " from the " + name +
                       ", scale factor unknown, in metres please");
        expect_doubted(std::string(kRuggedness) + " (units unknown, " + name + " export)");
        // unknown said of something of the person's own
        expect_solved_by(std::string(kRuggedness) + " - the " + a + " of " + name + " is unknown to me",
                         "geo_terrain_ruggedness");
    }
}

TEST(StatedHedges, AQuestionOfAlternativesAboutAnInputIsADoubt) {
    geo_test::MadeUpWords words(20261218);
    for (int i = 0; i < 10; ++i) {
        words.next_question();
        const std::string a = words.word(), name = words.name(), b = words.word();
        expect_doubted(std::string(kHuff) + " - or is beta the " + a + " exponent?" + kHuffEdges);
        expect_doubted(std::string(kHuff) + " - or is the 120 for node 5?" + kHuffEdges);
        // a question about the person's own story
        expect_solved_by(std::string(kHuff) + " - or is " + name + " " + b + "?" + kHuffEdges, "geo_huff_model");
    }
}

TEST(StatedHedges, AQuestionAboutWhichPointIsTheOriginIsADoubt) {
    geo_test::MadeUpWords words(20261219);
    for (int i = 0; i < 10; ++i) {
        words.next_question();
        const std::string rover = words.word(), name = words.name(), a = words.word();
        const std::string enu = "ENU of the " + rover + " 53.4101, -2.9880, 158.6 m relative to the base 53.4084, "
                                "-2.9916, 38.2 m";
        expect_doubted(enu + " - the " + rover + " is my origin this time, right? whichever, e n u");
        expect_doubted(enu + " - the base is the origin, correct?");
        // a question put back about something that is no role
        expect_solved_by(enu + " - " + name + " is my " + a + ", right?", "geo_geodetic_to_enu");
    }
}

// The reply's input as a number, or -1 when the reply has none.
double input_number(const qv::JsonValue& reply, const char* name) {
    const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
    const qv::JsonValue* v = inputs ? qv::json_get(*inputs, name) : nullptr;
    return v ? std::strtod(v->text.c_str(), nullptr) : -1.0;
}

// "the drone is my origin", "the B as the origin": the point so named is
// the origin read, and where other words make the other point the origin
// the question is refused, never answered from the other.
TEST(StatedHedges, APointSaidToBeTheOriginIsTheOriginRead) {
    geo_test::MadeUpWords words(20261220);
    const char* sayings[] = {"the {} is my origin", "the {} is the origin", "I take the {} as the origin"};
    for (int i = 0; i < 12; ++i) {
        words.next_question();
        const std::string a = words.word(), b = words.word();
        std::string saying = words.pick(sayings);
        const std::size_t at = saying.find("{}");
        const std::string points = "ENU between the " + a + " 53.4084, -2.9916, 38.2 m and the " + b +
                                   " 53.4101, -2.9880, 158.6 m, ";
        // the second point written is the origin said: it is read so
        const std::string q = points + std::string(saying).replace(at, 2, b);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << q << "\n" << qv::json_write(reply);
        EXPECT_EQ(input_number(reply, "lat0"), 53.4101) << q;
        EXPECT_EQ(input_number(reply, "lat"), 53.4084) << q;
        // the first one said to be the origin is never read as the other point
        const std::string first = points + std::string(saying).replace(at, 2, a);
        const qv::JsonValue other = qv::answer_question(geo::domain_model(), first);
        if (qv::json_get_string(other, "outcome") == "SOLVED") EXPECT_EQ(input_number(other, "lat0"), 53.4084) << first;
        // "relative to the base" makes the other the origin: the two sayings disagree
        const geo_test::BriefReply r = geo_test::ask_briefly("ENU of the " + a + " 53.4101, -2.9880, 158.6 m relative to the base 53.4084, -2.9916, "
                            "38.2 m - the " + a + " is my origin");
        EXPECT_NE(r.outcome, "SOLVED") << a;
    }
}

}  // namespace

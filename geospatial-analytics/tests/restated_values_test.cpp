// A value said again in words must agree with the value as written: a count
// restated as a number of what it counts ("k = 2 (three nearest
// neighbours)"), an exponent restated by its word ("power 2 (inverse-cube
// weighting)"). A measure named by several words before its noun, whose
// head no capability says, is a method none computes ("Dynamic time warping
// distance"). A second treatment chained after a first ("row-standardised
// and then variance-stabilised") must be one the capability computes. The made-up words come from a seeded syllable generator; each
// family keeps controls that agree and still read.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

constexpr const char* kSites = "(0,0) (40,70) (95,30) (130,90) (60,120) (20,140)";
constexpr const char* kGauges = "at (4.0, 4.0) from (2.0,3.5) 612, (5.5,1.0) 540, (7.0,6.0) 701, (1.5,7.5) 655";
constexpr const char* kRoutes = "between the design route (0,0) (100,5) (200,0) (300,10) and the as-built (0,2) (98,9) (205,-3) (301,14)?";

struct Reply {
    std::string outcome;
    std::string capability;
    std::string message;
    double input = 0.0;
};

Reply ask(const std::string& question, const char* input) {
    const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
    Reply r{std::string(qv::json_get_string(reply, "outcome")), std::string(qv::json_get_string(reply, "capability")),
            std::string(qv::json_get_string(reply, "message"))};
    if (const qv::JsonValue* inputs = qv::json_get(reply, "inputs")) {
        const qv::JsonValue* v = qv::json_get(*inputs, input);
        if (v && v->kind == qv::JsonKind::Number) r.input = std::stod(v->text);
    }
    return r;
}

const char* const kNumberWords[] = {"zero", "one", "two", "three", "four", "five", "six"};

TEST(RestatedValues, ACountSaidAgainAsANumberOfWhatItCountsMustAgree) {
    geo_test::MadeUpWords words(20261216);
    for (int k = 2; k <= 4; ++k) {
        for (int said = 2; said <= 4; ++said) {
            words.next_question();
            const std::string q = "kNN weights with k = " + std::to_string(k) + " (" + kNumberWords[said] +
                                  " nearest neighbours each) for the " + words.name() + " wells " + kSites;
            const Reply r = ask(q, "k");
            if (said == k) {
                EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
                EXPECT_EQ(r.input, k) << q;
            } else {
                EXPECT_NE(r.outcome, "SOLVED") << q;
                // the refusal names both values
                EXPECT_NE(r.message.find(kNumberWords[said]), std::string::npos) << q << "\n" << r.message;
                EXPECT_NE(r.message.find("as " + std::to_string(k)), std::string::npos) << q << "\n" << r.message;
            }
        }
    }
}

TEST(RestatedValues, AnExponentSaidAgainByItsWordMustAgree) {
    struct Case {
        const char* power;
        const char* bracket;
        bool agrees;
    };
    const Case cases[] = {
        {"2", "inverse-square weighting", true}, {"3", "inverse-cube weighting", true}, {"3", "cubic", true},
        {"2", "inverse-cube weighting", false},  {"3", "inverse-square", false},        {"1", "cubic", false},
    };
    for (const Case& c : cases) {
        const std::string q = std::string("IDW with power ") + c.power + " (" + c.bracket + ") " + kGauges;
        const Reply r = ask(q, "power");
        if (c.agrees) {
            EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
            EXPECT_EQ(r.input, std::stod(c.power)) << q;
        } else {
            EXPECT_NE(r.outcome, "SOLVED") << q;
        }
    }
}

TEST(RestatedValues, AMeasureNamedBySeveralWordsNoCapabilitySaysIsRefused) {
    geo_test::MadeUpWords words(20261217);
    for (int i = 0; i < 8; ++i) {
        words.next_question();
        // "Dynamic time warping distance", with words no list has seen
        const std::string two = words.name() + " " + words.word() + " distance " + kRoutes;
        const std::string three = words.name() + " " + words.word() + " " + words.word() + " distance " + kRoutes;
        EXPECT_NE(ask(two, "x1").outcome, "SOLVED") << two;
        EXPECT_NE(ask(three, "x1").outcome, "SOLVED") << three;
    }
    // a word of the capability's own method ("dynamic" programming) does not
    // make another method's name its own
    EXPECT_NE(ask(std::string("Dynamic time warping distance ") + kRoutes, "x1").outcome, "SOLVED");
    // the names the capability says still read
    for (const char* name : {"Discrete Frechet distance ", "Frechet distance "}) {
        const Reply r = ask(name + std::string(kRoutes), "x1");
        EXPECT_EQ(r.outcome, "SOLVED") << name << r.message;
        EXPECT_EQ(r.capability, "geo_discrete_frechet_distance") << name;
    }
}

TEST(RestatedValues, AStepChainedAfterAnotherMustBeTheCapabilitys) {
    const std::string data =
        ", values 0.31, 0.42, 0.28, 0.55, 0.47, 0.22, neighbours 0-1, 0-2, 1-2, 2-3, 3-4, 4-5";
    geo_test::MadeUpWords words(20261218);
    for (int i = 0; i < 8; ++i) {
        words.next_question();
        const std::string q = "Spatial lag with weights row-standardised and then " + words.word() + "-" + words.word() +
                              "ed" + data;
        EXPECT_NE(ask(q, "y").outcome, "SOLVED") << q;
    }
    EXPECT_NE(ask("Spatial lag with weights row-standardised and then variance-stabilised" + data, "y").outcome, "SOLVED");
    // a step the capability computes still reads, first or chained
    for (const char* weights : {"row-standardised", "listed and then row-standardised"}) {
        const Reply r = ask(std::string("Spatial lag with weights ") + weights + data, "y");
        EXPECT_EQ(r.outcome, "SOLVED") << weights << "\n" << r.message;
        EXPECT_EQ(r.capability, "geo_spatial_lag") << weights;
    }
}

}  // namespace

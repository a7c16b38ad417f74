// A word of the person's story (the thing located, the place, the purpose)
// is no doubt, whatever the word: a made-up one, or one that another
// capability's texts happen to use ("store" of the Huff model, "range" of a
// variogram). The same word where a method, a unit or the asked result
// stands is weighed, and a made-up one there refuses.
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::MadeUpWords;
using qv::JsonValue;

constexpr int kRounds = 8;

JsonValue ask(const std::string& q) { return qv::answer_question(geo::domain_model(), q); }

std::string outcome(const JsonValue& reply) { return std::string(qv::json_get_string(reply, "outcome")); }

bool solved_by(const JsonValue& reply, std::string_view key) {
    return outcome(reply) == "SOLVED" && qv::json_get_string(reply, "capability") == key;
}

std::string capitalised(std::string w) {
    w[0] = static_cast<char>(w[0] - 'a' + 'A');
    return w;
}

const std::string kNetwork = " Suburb network (km): 0-1 3.5; 1-2 4; 2-3 2.5; 3-4 5; 4-5 3; 5-0 6.5; 1-4 7.5.";

// The nearest of the facilities at nodes 2 and 5 for every node 0-5.
const std::vector<double> kNearest = {5, 2, 2, 2, 5, 5};

std::vector<double> nearest_of(const JsonValue& reply) {
    std::vector<double> nearest;
    const JsonValue* answer = qv::json_get(reply, "answer");
    const JsonValue* values = answer ? qv::json_get(*answer, "values") : nullptr;
    if (!values) return nearest;
    for (const JsonValue& v : values->items) {
        if (v.items.size() < 2 || v.items[0].text != "nearest") continue;
        for (const JsonValue& n : v.items[1].items) nearest.push_back(qv::json_number_f64(n).value_or(-1.0));
    }
    return nearest;
}

// The facilities named by the person's own noun, stated in a sentence of
// their own, and asked for in the last one: the noun is the story's.
TEST(StoryNouns, FacilitiesInThePersonsOwnNounAreRead) {
    MadeUpWords words(0x73746f72);
    // nouns another capability's texts use, and made-up ones
    const std::string known[] = {"stores", "shops", "depots", "ranges", "lines", "hospitals"};
    for (int round = 0; round < kRounds * 2; ++round) {
        words.next_question();
        const std::string noun = round % 2 ? words.noun() : known[(round / 2) % std::size(known)];
        const std::string singular = noun.substr(0, noun.size() - (noun.ends_with("es") && !noun.ends_with("ses") &&
                                                                       !noun.ends_with("les") && !noun.ends_with("ges")
                                                                   ? 2
                                                                   : 1));
        const std::string q = capitalised(noun) + " at nodes 2 and 5." + kNetwork + " For each node 0-5, the closest " +
                              singular + " by road and the distance?";
        SCOPED_TRACE(q);
        const JsonValue reply = ask(q);
        EXPECT_TRUE(solved_by(reply, "geo_closest_facility")) << qv::json_write(reply);
        EXPECT_EQ(nearest_of(reply), kNearest);
    }
}

// The twins: the same question with a made-up word where a method, a unit
// or the asked result stands is refused.
TEST(StoryNouns, MadeUpWordInAWeighedPlaceRefuses) {
    MadeUpWords words(0x77656967);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const std::string w = words.word();
        const std::string asked[] = {
            "For each node 0-5, the closest store by the " + w + " method and the distance?",
            "For each node 0-5, the closest store by " + w + "-weighted road distance?",
            "For each node 0-5, the " + w + " of the closest store?",
        };
        const std::string q = "Stores at nodes 2 and 5." + kNetwork + " " + asked[round % std::size(asked)];
        SCOPED_TRACE(q);
        EXPECT_NE(outcome(ask(q)), "SOLVED");
    }
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const std::string q = "Stores at nodes 2 and 5. Suburb network: 0-1 3.5 " + words.unit() +
                              "; 1-2 4; 2-3 2.5; 3-4 5; 4-5 3; 5-0 6.5; 1-4 7.5. For each node 0-5, the closest "
                              "store by road and the distance?";
        SCOPED_TRACE(q);
        EXPECT_NE(outcome(ask(q)), "SOLVED");
    }
}

// A statement about the person's work before a plain projection question:
// its nouns ("home ranges") are no result asked; a made-up method named in
// it is weighed.
TEST(StoryNouns, StatementBeforeTheQuestionIsStory) {
    MadeUpWords words(0x686f6d65);
    const std::string place =
        " are computed on a Lambert azimuthal equal-area grid centred at 40 N 30 W (WGS84, no false origin).";
    const std::string opening[] = {"Home ranges", "Transect lines", "Store catchments"};
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const std::string story = round % 2 ? capitalised(words.noun()) : opening[(round / 2) % std::size(opening)];
        const std::string q = story + place + " Where does the fix 43.2150 N 25.6120 W go (x, y)?";
        SCOPED_TRACE(q);
        const JsonValue reply = ask(q);
        ASSERT_TRUE(solved_by(reply, "geo_lambert_azimuthal_equal_area_forward")) << qv::json_write(reply);
        const JsonValue* answer = qv::json_get(reply, "answer");
        ASSERT_NE(answer, nullptr);
        EXPECT_NEAR(qv::json_number_f64(*qv::json_get(*answer, "value")).value_or(0.0), 356512.106662, 1e-3);
    }
    // the statement's method is weighed where it stands
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const std::string q = "Home ranges are computed by the " + words.word() +
                              " method on a Lambert azimuthal equal-area grid centred at 40 N 30 W (WGS84, no false "
                              "origin). Where does the fix 43.2150 N 25.6120 W go (x, y)?";
        SCOPED_TRACE(q);
        EXPECT_NE(outcome(ask(q)), "SOLVED");
    }
}

// A noun of a method said alone names the person's thing ("the finish
// line"); with a method's name before it ("the rhumb line") it names that
// method. A direction word restating a sign is a convention wherever it
// stands, and is weighed against the value.
TEST(StoryNouns, MethodNounAloneIsTheThingAndDirectionsAreWeighed) {
    struct Case {
        const char* question;
        bool solves;
    };
    const Case cases[] = {
        {"Live-tracking app needs the finish line 40.7736 N 73.9712 W in Web Mercator metres.", true},
        {"Live-tracking app needs the finish line 40.7736 N 73.9712 W in Web Mercator metres, by the rhumb line.",
         false},
        {"UTM of -33.4489, -70.6693 (that is, west longitude)", true},
        {"UTM of -33.4489, -70.6693 (that is, east longitude)", false},
        {"the Freeman (1991) method flow accumulation of the DEM [[52,50,48,47],[51,49,45,44],[50,47,43,41],"
         "[49,46,42,38]], cell 10 m",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        EXPECT_EQ(outcome(ask(c.question)) == "SOLVED", c.solves) << qv::json_write(ask(c.question));
    }
}

// The person's name for the data a reading placed ("Blicks per node 0-7:
// ...") says what a result asked beside it counts ("blicks covered"); a word
// that labels nothing there is a result this capability does not give.
TEST(StoryNouns, NameOfPlacedDataAskedBesideAResult) {
    MadeUpWords words(0x686f7573);
    const std::string network =
        "Network (min): 0-1 6; 1-2 8; 2-3 5; 3-4 9; 4-5 7; 5-6 6; 6-7 10; 7-0 8; 1-6 12; 2-5 11. 3 new sites, "
        "delivery within 7.5 minutes. ";
    const std::string demand = " per node 0-7: 1200, 800, 1500, 600, 1100, 900, 700, 1300. Candidate sites: nodes 0, 2, "
                               "3, 5, 7. Maximal covering location - ";
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const std::string noun = words.noun(), other = words.noun();
        const std::string q = network + capitalised(noun) + demand + noun + " covered and share?";
        SCOPED_TRACE(q);
        const JsonValue reply = ask(q);
        EXPECT_TRUE(solved_by(reply, "geo_maximal_covering_location")) << qv::json_write(reply);
        const JsonValue* answer = qv::json_get(reply, "answer");
        ASSERT_NE(answer, nullptr);
        EXPECT_NEAR(qv::json_number_f64(*qv::json_get(*answer, "value")).value_or(0.0), 6800.0, 1e-9);
        const std::string twin = network + capitalised(noun) + demand + other + " covered and share?";
        SCOPED_TRACE(twin);
        EXPECT_NE(outcome(ask(twin)), "SOLVED");
    }
}

}  // namespace

// The roles of two points said by the person's own words: "I'm at", "my
// <thing>" and "our <thing>" stand where the line is looked along from;
// "his station" is another person's, the other end. Made-up nouns and both
// orders of the two points; twins whose roles are not settled must refuse.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::MadeUpWords;
using qv::JsonValue;

// Twelve is a multiple of 2, 3 and 4, so each selector of the form round % 2, round % 3 or round %
// 4 below runs through all its values equally often. With fewer rounds some wordings would go
// untested.
constexpr int kRounds = 12;

JsonValue ask(const std::string& q) { return qv::answer_question(geo::domain_model(), q); }

// Gives the input as JSON text, so a text value keeps its quotes. A reply without inputs, or
// without this one, gives an empty string, which turns a refused question into a failed comparison
// instead of a null dereference.
std::string input_of(const JsonValue& reply, std::string_view name) {
    const JsonValue* inputs = qv::json_get(reply, "inputs");
    const JsonValue* v = inputs ? qv::json_get(*inputs, name) : nullptr;
    return v ? qv::json_write(*v) : std::string();
}

struct Place {
    double lat = 0.0;
    double lon = 0.0;
    int height = 0;
    // Latitude and longitude go through the same JSON writer that the expectations use, so the
    // digits in the question and the digits compared come from one rounding.
    std::string written() const {
        return qv::json_write(qv::json_from_f64(lat)) + " N, " + qv::json_write(qv::json_from_f64(lon)) + " E, " +
               std::to_string(height) + " m above the ellipsoid";
    }
};

Place made_up_place(MadeUpWords& words) {
    // Braces evaluate their initialisers left to right, so the draws are taken as latitude,
    // longitude, height. Draws of 25, 50 and 127 give 40.25 N, 2.5 E and 137 m. Both coordinates
    // stay positive, which the fixed "N" and "E" in written() rely on.
    return Place{40.0 + static_cast<double>(words.below(900)) / 100.0, 2.0 + static_cast<double>(words.below(900)) / 100.0,
                 static_cast<int>(words.below(2000)) + 10};
}

void expect_observer_and_target(const JsonValue& reply, const Place& me, const Place& other) {
    EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    EXPECT_EQ(input_of(reply, "lat0"), qv::json_write(qv::json_from_f64(me.lat)));
    EXPECT_EQ(input_of(reply, "lon0"), qv::json_write(qv::json_from_f64(me.lon)));
    // Heights come back as text with their unit: a height of 137 is compared with "137 m", quotes
    // included.
    EXPECT_EQ(input_of(reply, "h0"), "\"" + std::to_string(me.height) + " m\"");
    EXPECT_EQ(input_of(reply, "lat"), qv::json_write(qv::json_from_f64(other.lat)));
    EXPECT_EQ(input_of(reply, "h"), "\"" + std::to_string(other.height) + " m\"");
}

TEST(PointRoles, TheWriterStandsAtTheFirstEndInEitherOrder) {
    MadeUpWords words(0x726f6c65);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const Place me = made_up_place(words), other = made_up_place(words);
        const std::string thing = words.word(), mine = words.word();
        const std::string my_side[] = {"I'm at " + me.written(), "I am at " + me.written(),
                                       "My " + mine + " is at " + me.written(), "Our " + mine + " is at " + me.written()};
        const std::string other_side = "the " + thing + " is at " + other.written();
        const std::string ask_words = ". Azimuth and elevation to the " + thing + "?";
        // The same two places are asked in both orders, so a reader that takes the first point
        // named as the observer fails one of the two.
        for (bool mine_first : {true, false}) {
            const std::string& said = my_side[round % 4];
            const std::string q = mine_first ? said + "; " + other_side + ask_words
                                             : "The " + thing + " is at " + other.written() + "; " +
                                                   (said[0] == 'I' ? said : static_cast<char>(said[0] - 'A' + 'a') + said.substr(1)) +
                                                   ask_words;
            SCOPED_TRACE(q);
            expect_observer_and_target(ask(q), me, other);
        }
    }
}

TEST(PointRoles, AnotherPersonsStationIsTheOtherEnd) {
    MadeUpWords words(0x68697321);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const Place me = made_up_place(words), other = made_up_place(words);
        const std::string owner = round % 2 ? "his" : "her";
        // Both people own the same noun, so only "my" against "his" or "her" tells the ends apart.
        // The value of round % 4 fixes owner and order together and round % 3 fixes the noun, so
        // the twelve rounds cover each of the 2 x 2 x 3 combinations once.
        const std::string noun = round % 3 == 0 ? "station" : round % 3 == 1 ? "antenna" : "receiver";
        const std::string mine = "my " + noun + " is at " + me.written();
        const std::string theirs = owner + " " + noun + " is at " + other.written();
        // Replacing the first letter by "H" works because both owners, "his" and "her", begin with
        // h; another owner word would need its own capital.
        const std::string q = round % 4 < 2 ? "M" + mine.substr(1) + "; " + theirs + ". Azimuth and elevation?"
                                            : "H" + theirs.substr(1) + "; " + mine + ". Azimuth and elevation?";
        SCOPED_TRACE(q);
        expect_observer_and_target(ask(q), me, other);
    }
}

TEST(PointRoles, RolesNotSettledRefuse) {
    MadeUpWords words(0x74776e73);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const Place a = made_up_place(words), b = made_up_place(words);
        const std::string twins[] = {
            // two other people's stations: nobody's stands at the first end
            "His station is at " + a.written() + "; her station is at " + b.written() + ". Azimuth and elevation?",
            // the writer at both
            "I am at " + a.written() + "; I am at " + b.written() + ". Azimuth and elevation?",
        };
        for (const std::string& q : twins) {
            SCOPED_TRACE(q);
            const JsonValue reply = ask(q);
            // Any outcome but SOLVED passes; the kind of refusal is not pinned.
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        }
    }
}

}  // namespace

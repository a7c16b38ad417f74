// Reading rules that hold alone but met each other in the reader: a list left
// over beside an input left over, and a symbol stated with "=" that another
// capability gives as its result.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

// The words after the first list name the second input and none names the
// first input for the second list: which list is which stays a question, not
// an answer from swapped lists.
TEST(ReadingRuleInteractions, ALeftOverListIsNotPlacedWhereOnlyAnotherListsWordsPoint) {
    const qv::DomainModel& model = geo::domain_model();
    for (const char* question : {
             "mclp p 1 coverage 2 demand weights [4,9,2,7] cand [0,1,2,3] edges [0-1 2;1-2 3;2-3 1]",
             "p-median: p = 1, demand weights [4, 9, 2, 7] cand [0, 1, 2, 3] edges [0-1 2; 1-2 3; 2-3 1]",
         }) {
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "NEEDS_INPUT") << qv::json_write(reply);
        const qv::JsonValue* demand = geo_test::input_value(reply, "demand");
        if (demand) {
            EXPECT_NE(qv::json_write(*demand), "[0,1,2,3]") << qv::json_write(reply);
        }
    }
    // with the words of each list its own, the left-over rule still places the last list
    const qv::JsonValue reply = qv::answer_question(
        model, "Compute the index of dissimilarity for a group with 30, 75, 20 members in tracts of 400, 500, 300 people.");
    EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_segregation_evenness") << qv::json_write(reply);
    EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
}

// A list right after its input's symbol is that input's whatever words
// follow it, so the list after it is the one input left: demand [4, 9, 2, 7]
// and candidates 0-3 on the path 0-1 2, 1-2 3, 2-3 1 (shortest paths by hand:
// a median at node 1 serves 4*2 + 9*0 + 2*3 + 7*4 = 42; node 0 or 1 covers 4 +
// 9 = 13 of 22 within 2).
TEST(ReadingRuleInteractions, AListAfterItsSymbolIsThatInputsBesideALeftOverList) {
    const qv::DomainModel& model = geo::domain_model();
    struct Case {
        const char* question;
        const char* output;
        double value;
    };
    for (const Case& c : {
             Case{"mclp p 1 coverage 2 demand [4,9,2,7] cand [0,1,2,3] edges [0-1 2;1-2 3;2-3 1]", "covered", 13.0},
             Case{"p-median: p = 1, demand [4, 9, 2, 7] cand [0, 1, 2, 3] edges [0-1 2; 1-2 3; 2-3 1]", "objective",
                  42.0},
         }) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        const qv::JsonValue* demand = geo_test::input_value(reply, "demand");
        ASSERT_NE(demand, nullptr);
        EXPECT_EQ(qv::json_write(*demand), "[4,9,2,7]");
        const qv::JsonValue* got = geo_test::output_value(reply, c.output);
        ASSERT_NE(got, nullptr) << qv::json_write(reply);
        EXPECT_EQ(qv::json_number_f64(*got).value_or(-1.0), c.value);
    }
}

// "X = ..." states a value: the capability that reads X as an input and the
// one that gives X as its result are not told apart by that letter, so the
// question still reads as the one that takes X, Y and Z, and solves on the
// WGS84 ellipsoid it leaves unnamed, saying so.
TEST(ReadingRuleInteractions, ASymbolStatedWithItsValueIsNotTheAskedResult) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue reply =
        qv::answer_question(model, "Convert X = 1334000 m, Y = -4654000 m, Z = 4138000 m to latitude, longitude and height");
    EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_ecef_to_geodetic") << qv::json_write(reply);
    ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    const qv::JsonValue* assumptions = qv::json_get(*qv::json_get(reply, "answer"), "assumptions");
    ASSERT_NE(assumptions, nullptr);
    EXPECT_EQ(assumptions->items.at(0).text, "WGS84, since the question names no ellipsoid");
}

}  // namespace

namespace {

// Rules of the points reader and of the word checks that met on questions of
// their own: two grid names before a pair label it in their order, one name
// alone leaves the pair unread, and a plain "distance" names no rhumb line:
// it is the geodesic's.
TEST(ReadingRuleInteractions, NamesBeforeAPairAndResultsTwoCapabilitiesShare) {
    const qv::DomainModel& model = geo::domain_model();
    // invproj -f %.12f +proj=merc +a=6378137 +b=6378137 <<< "500000 4500000"
    const qv::JsonValue pair = qv::answer_question(model, "x y of 500000, 4500000 on web mercator");
    ASSERT_EQ(qv::json_get_string(pair, "outcome"), "SOLVED") << qv::json_write(pair);
    const qv::JsonValue* lon = geo_test::output_value(pair, "lon");
    const qv::JsonValue* lat = geo_test::output_value(pair, "lat");
    ASSERT_TRUE(lon && lat) << qv::json_write(pair);
    EXPECT_NEAR(*qv::json_number_f64(*lon), 4.491576420598, 1e-9);
    EXPECT_NEAR(*qv::json_number_f64(*lat), 37.435607202745, 1e-9);
    const qv::JsonValue lone = qv::answer_question(model, "web mercator y of 500000, 4500000");
    EXPECT_NE(qv::json_get_string(lone, "outcome"), "SOLVED") << qv::json_write(lone);
    // the distance alone is the geodesic's, never the rhumb line's
    const qv::JsonValue distance = qv::answer_question(model, "distance from 40.7 N 74 W to 51.5 N 0.1 W");
    EXPECT_EQ(qv::json_get_string(distance, "capability"), "geo_geodesic_midpoint") << qv::json_write(distance);
    EXPECT_EQ(qv::json_get_string(distance, "target"), "distance");
}

}  // namespace

namespace {

// The first input carries its capability's words, the result's among them: a
// length told as the ground distance is no map distance, while the same words
// after "what" or leading a terse question ask for the result (50000 x 30 mm =
// 1500 m; 50000 x 4 cm = 2 km; 250000 x 12 mm = 3 km).
TEST(ReadingRuleInteractions, ALengthToldAsTheResultIsNoMapDistance) {
    const qv::DomainModel& model = geo::domain_model();
    for (const char* question : {
             "what map distance represents 2 km on the ground at 1:25000?",
             "at 1:25000, what is the map distance for a ground distance of 2 km",
             "how many cm on a 1:50000 map is 3 km of ground distance",
         }) {
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
    struct Case {
        const char* question;
        double metres;
    };
    for (const Case& c : {Case{"What ground distance does 30 mm stand for at a scale of 1 to 50000?", 1500.0},
                          Case{"what is the ground distance of 4 cm on a 1:50000 map", 2000.0},
                          Case{"ground distance 12 mm at 1:250000", 3000.0}}) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        const qv::JsonValue* got = geo_test::output_value(reply, "ground_distance");
        ASSERT_NE(got, nullptr) << qv::json_write(reply);
        EXPECT_NEAR(*qv::json_number_f64(*got), c.metres, 1e-9);
    }
}

}  // namespace

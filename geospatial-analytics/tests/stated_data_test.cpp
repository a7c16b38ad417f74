// The data a question states is read whole or refused, never in part: a
// list's first item with words after its value, a part counted in words
// before its whole, an item's number beside a point, counts that disagree
// with their lists and doubts about the values given.
//
// Reference values: numpy (least-squares fit of log population on log rank
// for the rank-size rule; the dissimilarity index as half the sum of the
// groups' share differences).
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

struct Solving {
    const char* question;
    const char* key;
    const char* symbol;
    double value;
};

TEST(StatedData, EveryItemOfAListIsRead) {
    const Solving cases[] = {
        // words after the first item's value: the item is data, not people counted
        {"Rank-size rule: Metro 8900000 residents, Lakeside 2100000, Hillview 950000, Riverton 600000, Oakdale 410000",
         "geo_rank_size_rule", "q", 1.9169544296029013},
        {"Rank-size rule: Metro 8900000 permanent residents, Lakeside 2100000, Hillview 950000, Riverton 600000, "
         "Oakdale 410000",
         "geo_rank_size_rule", "q", 1.9169544296029013},
        // the group a part counts, written between the part and its whole
        {"Segregation evenness: A 120 minority of 400, B 80 of 300, C 40 of 350, D 10 of 500",
         "geo_segregation_evenness", "dissimilarity", 0.41538461538461535},
        {"Segregation evenness: A 120 minority residents out of 400, B 80 of 300, C 40 of 350, D 10 of 500",
         "geo_segregation_evenness", "dissimilarity", 0.41538461538461535},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Solving& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        ASSERT_EQ(qv::json_get_string(reply, "capability"), c.key);
        const qv::JsonValue* got = geo_test::output_value(reply, c.symbol);
        ASSERT_NE(got, nullptr);
        const std::optional<double> x = qv::json_number_f64(*got);
        ASSERT_TRUE(x.has_value());
        EXPECT_NEAR(*x, c.value, 1e-9 * std::fabs(c.value));
    }
}

// Each must refuse, its message naming what it could not read.
TEST(StatedData, WhatCannotBeReadWholeIsRefused) {
    struct Refused {
        const char* question;
        const char* named;  // in the message
    } cases[] = {
        // an item's number is no precision, and no day of the year
        {"Geohash of well 7 at 48.8566 N 2.3522 E", "precision"},
        {"Geohash of borehole 12 at 48.8566 N, 2.3522 E", "precision"},
        {"Geohash of site 3: 48.8566 N 2.3522 E", "precision"},
        // a label twice: reading the list from its second item would drop the first
        {"Rank-size rule: Metro 8900000, Lakeside 2100000, Metro 950000, Riverton 600000", "8900000"},
        {"Rank-size rule: SC1 8900000, SC2 2100000, SC1 950000, SC3 600000", "8900000"},
        // a count beside a list that holds another number of values
        {"Fit an exponential variogram to 6 lags 1, 2, 3, 4, 5 with semivariances 0.9, 1.6, 2.0, 2.3, 2.45",
         "6 lags, and the list read holds 5 values"},
        {"Overall accuracy for 4 classes: 50 3 2; 4 40 6; 1 5 39", "4 classes, and the list read holds 3 values"},
        // a doubt about the values given
        {"Mean centre of (0, 0), (4, 0), (4, 3), (2, 6); the third point may be wrong", "doubt about the given data"},
        // gear counted is no input
        {"Ground sample distance: pixel pitch 4.4 µm, focal length 8.8 mm, altitude 120 m (2 batteries, 3 flights)",
         "pixels"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(qv::json_get_string(reply, "message").find(c.named), std::string::npos) << qv::json_write(reply);
    }
    // the same questions with the words that make them whole solve
    for (const char* question : {"Geohash precision 5 of well 7 at 48.8566 N 2.3522 E",
                                 "Fit an exponential variogram to the 5 lags 1, 2, 3, 4, 5 with semivariances 0.9, "
                                 "1.6, 2.0, 2.3, 2.45",
                                 "Overall accuracy for 3 classes: 50 3 2; 4 40 6; 1 5 39",
                                 "Mean centre of (0, 0), (4, 0), (4, 3), (2, 6)"}) {
        SCOPED_TRACE(question);
        EXPECT_EQ(qv::json_get_string(qv::answer_question(model, question), "outcome"), "SOLVED");
    }
}

}  // namespace

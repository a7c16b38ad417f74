// Questions on spatial statistics, geostatistics, point patterns and planar
// vector analysis, written by hand in four styles (terse, plain sentence,
// homework, professional shorthand) with values from public tools and textbook
// formulas (tests/data/fresh_questions_q2.json, made by fresh_questions_q2.py).
// A row without "today" must read as its capability, solve and give every
// expected output to its digits; a row with "today" gets that outcome and says
// why, so the table shows what cannot be asked yet. No row may solve to a
// wrong value.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/data_path.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::output_value;

qv::JsonValue load_json(const std::string& relative) {
    return geo_test::load_json_file(geo_test::source_path(relative));
}

// capability key -> catalog topic name
std::map<std::string, std::string> topic_of_keys() {
    std::map<std::string, std::string> topics;
    const qv::JsonValue catalog = load_json("data/catalog/catalog.json");
    const qv::JsonValue* list = qv::json_get(catalog, "topics");
    if (!list) return topics;
    for (const qv::JsonValue& topic : list->items) {
        const std::string name(qv::json_get_string(topic, "name"));
        for (const qv::JsonValue& cap : qv::json_get(topic, "caps")->items) topics[cap.items[0].text] = name;
    }
    return topics;
}

bool same_number(const qv::JsonValue& got, double want, int digits) {
    std::optional<double> x = qv::json_number_f64(got);
    if (!x) return false;
    // the reply writes numbers to 12 significant digits: agreement to `digits` digits
    const double tolerance = 0.5 * std::pow(10.0, 1 - digits) * std::fabs(want) + 1e-13;
    return std::fabs(*x - want) <= tolerance;
}

bool same_value(const qv::JsonValue& got, const qv::JsonValue& want, int digits) {
    return geo_test::same_json_value(got, want,
                                     [digits](const qv::JsonValue& g, double w) { return same_number(g, w, digits); });
}

// What a question gets today: RIGHT, WRONG_VALUE, NEEDS_INPUT (or another
// refusal outcome) or WRONG_CAPABILITY.
std::string judge(const qv::JsonValue& row, const qv::JsonValue& reply, std::string& detail) {
    if (qv::json_get_string(reply, "capability") != qv::json_get_string(row, "key")) {
        detail = "read as " + std::string(qv::json_get_string(reply, "capability")) + " (" +
                 std::string(qv::json_get_string(reply, "outcome")) + ")";
        return "WRONG_CAPABILITY";
    }
    const std::string outcome(qv::json_get_string(reply, "outcome"));
    if (outcome != "SOLVED") {
        detail = qv::json_write(reply);
        return outcome;
    }
    const int digits = static_cast<int>(qv::json_number_f64(*qv::json_get(row, "digits")).value_or(12));
    for (const qv::JsonMember& want : qv::json_get(row, "expect")->members) {
        const qv::JsonValue* got = output_value(reply, want.key);
        if (!got || !same_value(*got, want.value, digits)) {
            detail = want.key + ": " + (got ? qv::json_write(*got) : "missing") + " against " + qv::json_write(want.value);
            return "WRONG_VALUE";
        }
    }
    return "RIGHT";
}

TEST(FreshQuestionsQ2, EachRowGetsItsRecordedOutcome) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue rows = load_json("geospatial-analytics/tests/data/fresh_questions_q2.json");
    ASSERT_FALSE(rows.items.empty());
    const std::map<std::string, std::string> topics = topic_of_keys();
    std::map<std::string, std::map<std::string, int>> tally;  // topic -> outcome -> count
    for (const qv::JsonValue& row : rows.items) {
        const std::string question(qv::json_get_string(row, "question"));
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        std::string detail;
        const std::string got = judge(row, reply, detail);
        const auto topic = topics.find(std::string(qv::json_get_string(row, "key")));
        tally[topic == topics.end() ? "?" : topic->second][got] += 1;
        const qv::JsonValue* today = qv::json_get(row, "today");
        const std::string expected = today ? today->text : "RIGHT";
        if (std::getenv("QV_FRESH_VERBOSE")) std::cout << got << " | " << question << " | " << detail << "\n";
        EXPECT_NE(got, "WRONG_VALUE") << detail;
        EXPECT_EQ(got, expected) << detail;
    }
    for (const auto& [topic, outcomes] : tally) {
        std::cout << topic << ":";
        for (const auto& [outcome, count] : outcomes) std::cout << " " << outcome << " " << count;
        std::cout << "\n";
    }
}

// The reading rules those questions called for, each on a question of its own:
// points as (x, y) pairs, a lone pair as the location, numbers separated by
// spaces, a matrix beside a vector, numbers after a list's symbol, two lines
// of points split by "and".
struct ReadCase {
    const char* question;
    const char* key;
    const char* symbol;
    const char* value;  // the input as read, JSON
};

TEST(FreshQuestionsQ2, ReadingRulesPlaceTheirValues) {
    const qv::DomainModel& model = geo::domain_model();
    const ReadCase cases[] = {
        {"Mean centre of the points (1, 2), (4, 6), (7, 3) and (9, 9)", "geo_mean_center_standard_distance", "x",
         "[1, 4, 7, 9]"},
        {"Mean centre of the points (1, 2), (4, 6), (7, 3) and (9, 9)", "geo_mean_center_standard_distance", "y",
         "[2, 6, 3, 9]"},
        {"IDW interpolation at (3, 3.5) with power 2 from x = [0, 5, 1], y = [0, 1, 6], z = [10, 12, 9]",
         "geo_idw_interpolation", "py", "3.5"},
        {"Standard deviational ellipse: x 1 2 4 7 9 y 3 1 6 5 8", "geo_standard_deviational_ellipse", "y",
         "[3, 1, 6, 5, 8]"},
        {"Global Moran's I of the values 3, 5, 9, 4 with the matrix [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]], "
         "transform = row",
         "geo_morans_i", "y", "[3, 5, 9, 4]"},
        {"Ripley's K of x = [0, 1, 3, 4, 6], y = [0, 2, 1, 3, 5] at d = 1.5, 2.5", "geo_ripley_k", "d", "[1.5, 2.5]"},
        {"Discrete Frechet distance between (0, 0), (1, 1), (2, 0) and (0, 1), (1, 2), (2, 1.5)",
         "geo_discrete_frechet_distance", "y2", "[1, 2, 1.5]"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), c.key) << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
        const qv::JsonValue* got = inputs ? qv::json_get(*inputs, c.symbol) : nullptr;
        ASSERT_NE(got, nullptr) << qv::json_write(reply);
        EXPECT_TRUE(same_value(*got, qv::json_parse(c.value).value, 12)) << c.symbol << ": " << qv::json_write(*got);
    }
}

}  // namespace

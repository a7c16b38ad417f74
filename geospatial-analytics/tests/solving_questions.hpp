// A question that must solve by a given capability, with the values some of
// its outputs must have: the rows of the question tests that check answers.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace geo_test {

struct Expected {
    const char* symbol;
    std::vector<double> values;  // one for a number, several for a list or a matrix, row after row
};

struct SolvingQuestion {
    const char* question;
    const char* key;
    std::vector<Expected> expected;
};

// The numbers of a value, a list or a matrix, row after row.
inline void flatten_numbers(const qv::JsonValue& v, std::vector<const qv::JsonValue*>& out) {
    if (v.kind != qv::JsonKind::Array) {
        out.push_back(&v);
        return;
    }
    for (const qv::JsonValue& item : v.items) flatten_numbers(item, out);
}

inline bool same_answer_values(const qv::JsonValue& got, const std::vector<double>& want) {
    std::vector<const qv::JsonValue*> numbers;
    flatten_numbers(got, numbers);
    if (numbers.size() != want.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (!same_answer_number(*numbers[i], want[i])) return false;
    }
    return true;
}

// Asks the question and checks it solves as the row says; gives the reply.
inline qv::JsonValue expect_solves(const SolvingQuestion& c) {
    SCOPED_TRACE(c.question);
    const qv::JsonValue reply = qv::answer_question(geo::domain_model(), c.question);
    EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    EXPECT_EQ(qv::json_get_string(reply, "capability"), c.key) << qv::json_write(reply);
    for (const Expected& e : c.expected) {
        const std::optional<qv::JsonValue> got = output_value_si(reply, e.symbol);
        EXPECT_TRUE(got && same_answer_values(*got, e.values))
            << e.symbol << " = " << (got ? qv::json_write(*got) : "(none)") << "\n" << qv::json_write(reply);
    }
    return reply;
}

// A reference value of an output and how near the answer must come to it.
struct NearValue {
    const char* symbol;
    double value;
    double tolerance;
};

// Asks the question: it must solve by `key`, each output within its tolerance.
inline void expect_solves_near(std::string_view question, std::string_view key, const std::vector<NearValue>& values) {
    SCOPED_TRACE(question);
    const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
    ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    ASSERT_EQ(qv::json_get_string(reply, "capability"), key) << qv::json_write(reply);
    for (const NearValue& e : values) {
        const qv::JsonValue* got = output_value(reply, e.symbol);
        ASSERT_NE(got, nullptr) << e.symbol;
        const std::optional<double> x = qv::json_number_f64(*got);
        ASSERT_TRUE(x) << e.symbol;
        EXPECT_NEAR(*x, e.value, e.tolerance) << e.symbol;
    }
}

// A question with the values some outputs must have, or the outcome it has
// while it is not read: a row read today is kept read, and a row not read
// yet keeps its outcome until it solves, so a change of refusal is seen.
struct OutcomeRow {
    const char* question;
    const char* key;
    std::vector<std::pair<const char*, double>> values;
    const char* today = nullptr;
};

inline void expect_outcome(const OutcomeRow& row) {
    SCOPED_TRACE(row.question);
    const qv::JsonValue reply = qv::answer_question(geo::domain_model(), row.question);
    const std::string outcome(qv::json_get_string(reply, "outcome"));
    if (outcome == "SOLVED") {
        EXPECT_EQ(qv::json_get_string(reply, "capability"), row.key) << qv::json_write(reply);
        for (const auto& [symbol, value] : row.values) {
            const qv::JsonValue* got = output_value(reply, symbol);
            EXPECT_TRUE(got && same_answer_number(*got, value))
                << symbol << " = " << (got ? qv::json_write(*got) : "(none)") << ", reference " << value;
        }
    }
    EXPECT_EQ(outcome, row.today ? row.today : "SOLVED") << qv::json_write(reply);
}

}  // namespace geo_test

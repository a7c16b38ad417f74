// Questions that state their points in prose (a role word before each point,
// hemisphere letters, a map's centre, bare triples with a height) and their
// quantities by meaning or with units written as words
// (tests/data/typed_points_and_values.json; each row names the tool command
// that gave its reference values).
//
// A row without "today" must read as its capability and give every reference
// value within its tolerance; a row with "today" does not solve yet and must
// never solve wrong.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/data_path.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

double tolerance_of(const qv::JsonValue& row, const char* which, double fallback) {
    const qv::JsonValue* tol = qv::json_get(row, "tol");
    const qv::JsonValue* v = tol ? qv::json_get(*tol, which) : nullptr;
    return v ? qv::json_number_f64(*v).value_or(fallback) : fallback;
}

// Empty when every reference value is in the answer, else what differs.
std::string value_faults(const qv::JsonValue& row, const qv::JsonValue& reply) {
    const double rel = tolerance_of(row, "rel", 1e-9), abs = tolerance_of(row, "abs", 1e-7);
    std::string faults;
    for (const qv::JsonMember& want : qv::json_get(row, "expected")->members) {
        const qv::JsonValue* got = geo_test::output_value(reply, want.key);
        const bool same = got && geo_test::same_json_value(*got, want.value, [&](const qv::JsonValue& g, double w) {
                              std::optional<double> x = qv::json_number_f64(g);
                              return x && std::fabs(*x - w) <= std::max(rel * std::fabs(w), abs);
                          });
        if (!same) faults += want.key + " = " + (got ? qv::json_write(*got) : "(none)") + "; ";
    }
    return faults;
}

void expect_right_or_not_at_all(const char* table) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue file = geo_test::load_json_file(geo_test::test_data_path(table));
    const qv::JsonValue* rows = qv::json_get(file, "questions");
    ASSERT_NE(rows, nullptr);
    ASSERT_FALSE(rows->items.empty());
    for (const qv::JsonValue& row : rows->items) {
        const std::string question(qv::json_get_string(row, "q"));
        const std::string key(qv::json_get_string(row, "key"));
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        const bool solved = qv::json_get_string(reply, "outcome") == "SOLVED";
        if (solved) {
            EXPECT_EQ(qv::json_get_string(reply, "capability"), key) << qv::json_write(reply);
            EXPECT_EQ(value_faults(row, reply), "") << qv::json_write(reply);
        }
        if (!qv::json_get(row, "today")) {
            EXPECT_TRUE(solved) << qv::json_write(reply);
        }
    }
}

TEST(TypedPointsAndValues, SolveRightOrNotAtAll) { expect_right_or_not_at_all("typed_points_and_values.json"); }

// Lists, point sets, matrices and networks as people write them
// (tests/data/stated_lists.json, made by stated_lists.py).
TEST(StatedLists, SolveRightOrNotAtAll) { expect_right_or_not_at_all("stated_lists.json"); }

}  // namespace

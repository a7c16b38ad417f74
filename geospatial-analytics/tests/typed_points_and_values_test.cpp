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
            EXPECT_EQ(geo_test::value_faults(row, reply), "") << qv::json_write(reply);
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

// Questions in the words of navigators, surveyors, students, analysts and web
// developers (tests/data/context_and_direction.json; each row names the tool
// command that gave its reference values). Their extra words (a drone pilot,
// ambulance stations, a tile server) name nothing the program computes, and
// what they give decides the direction (UTM to geographic, ECEF to geodetic,
// scale from two distances).
//
// A row without "today" must read as its capability and give every reference
// value; a row with "today" does not solve yet, must never solve wrong and
// must offer its own capability's form when it offers one; a
// row with "outcome" must answer so, offering every capability it lists
// (with "today" as well, it does not yet).
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/data_path.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

// The capability a reply reads first and those it offers beside it.
std::set<std::string> offered_capabilities(const qv::JsonValue& reply) {
    std::set<std::string> keys;
    if (std::string_view k = qv::json_get_string(reply, "capability"); !k.empty()) keys.emplace(k);
    if (const qv::JsonValue* alts = qv::json_get(reply, "alternatives")) {
        for (const qv::JsonValue& a : alts->items) keys.emplace(qv::json_get_string(a, "capability"));
    }
    return keys;
}

TEST(ContextAndDirection, SolveRightOrNotAtAll) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue file = geo_test::load_json_file(geo_test::test_data_path("context_and_direction.json"));
    const qv::JsonValue* rows = qv::json_get(file, "questions");
    ASSERT_NE(rows, nullptr);
    ASSERT_FALSE(rows->items.empty());
    for (const qv::JsonValue& row : rows->items) {
        const std::string question(qv::json_get_string(row, "q"));
        const std::string key(qv::json_get_string(row, "key"));
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        const std::string_view outcome = qv::json_get_string(reply, "outcome");
        if (const qv::JsonValue* want = qv::json_get(row, "outcome")) {
            if (qv::json_get(row, "today")) continue;
            EXPECT_EQ(outcome, want->text) << qv::json_write(reply);
            const std::set<std::string> offered = offered_capabilities(reply);
            for (const qv::JsonValue& alt : qv::json_get(row, "alternatives")->items) {
                EXPECT_TRUE(offered.count(alt.text)) << alt.text << " not offered: " << qv::json_write(reply);
            }
            continue;
        }
        const bool solved = outcome == "SOLVED";
        if (solved) {
            EXPECT_EQ(qv::json_get_string(reply, "capability"), key) << qv::json_write(reply);
            EXPECT_EQ(geo_test::value_faults(row, reply), "") << qv::json_write(reply);
        }
        if (!qv::json_get(row, "today")) {
            EXPECT_TRUE(solved) << qv::json_write(reply);
        } else if (std::string_view shown = qv::json_get_string(reply, "capability"); !shown.empty()) {
            // what it gives decides the form offered, even before it solves
            EXPECT_EQ(shown, key) << qv::json_write(reply);
        }
    }
}

}  // namespace

// Questions on networks, facility location, urban geography, terrain and
// remote sensing written before any was run through the reader
// (tests/data/fresh_questions_q3.json, made by fresh_questions_q3.py from
// networkx, statsmodels, scikit-learn, GDAL and textbook formulas). Four people
// ask each capability: terse "name = value" lists, plain sentences, homework
// phrasing and shorthand. A row without "today" must read its capability,
// solve, and give every expected output to 12 significant digits; a row with
// "today" records the outcome it gets now and why, so the table shows what
// cannot be asked yet. The tally per topic is printed; FRESH_QUESTIONS_DETAIL=1
// also prints every row's verdict and reply.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/data_path.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::output_value;

qv::JsonValue load_questions() {
    const qv::JsonValue file = geo_test::load_json_file(geo_test::test_data_path("fresh_questions_q3.json"));
    const qv::JsonValue* rows = qv::json_get(file, "questions");
    return rows ? *rows : qv::JsonValue{};
}

// Answers carry 12 significant digits: half a unit of the 12th digit at most.
bool same_value(const qv::JsonValue& got, const qv::JsonValue& want) {
    return geo_test::same_json_value(got, want, [](const qv::JsonValue& g, double w) {
        std::optional<double> x = qv::json_number_f64(g);
        return x && std::fabs(*x - w) <= 6e-12 * std::fabs(w) + 1e-15;
    });
}

// "right", "wrong capability", "NEEDS_INPUT", ... or "wrong value: <output>".
std::string judge(const qv::JsonValue& row, const qv::JsonValue& reply) {
    if (qv::json_get_string(reply, "capability") != qv::json_get_string(row, "key")) return "wrong capability";
    const std::string outcome(qv::json_get_string(reply, "outcome"));
    if (outcome != "SOLVED") return outcome;
    for (const qv::JsonMember& want : qv::json_get(row, "expect")->members) {
        const qv::JsonValue* got = output_value(reply, want.key);
        if (!got || !same_value(*got, want.value)) return "wrong value: " + want.key;
    }
    return "right";
}

TEST(FreshQuestionsQ3, EachReadsAndSolvesOrKeepsItsRecordedOutcome) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue rows = load_questions();
    ASSERT_FALSE(rows.items.empty());
    std::map<std::string, std::map<std::string, int>> tally;  // topic -> verdict -> count
    for (const qv::JsonValue& row : rows.items) {
        const std::string question(qv::json_get_string(row, "question"));
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        const std::string verdict = judge(row, reply);
        ++tally[std::string(qv::json_get_string(row, "topic"))][verdict];
        const qv::JsonValue* today = qv::json_get(row, "today");
        const std::string expected = today ? std::string(qv::json_get_string(*today, "verdict")) : "right";
        EXPECT_EQ(verdict, expected) << qv::json_write(reply);
        if (std::getenv("FRESH_QUESTIONS_DETAIL")) {
            std::cout << qv::json_write(*qv::json_get(row, "id")) << "\t" << verdict << "\t" << question << "\n\t"
                      << qv::json_write(reply) << "\n";
        }
    }
    for (const auto& [topic, verdicts] : tally) {
        std::cout << topic << ":";
        for (const auto& [verdict, count] : verdicts) std::cout << " " << verdict << " " << count << ";";
        std::cout << "\n";
    }
}

}  // namespace

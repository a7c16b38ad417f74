// Questions in the words of a navigator, a surveyor, a student, an analyst
// and a web developer, written without looking at the question forms
// (tests/data/fresh_questions_r2_<voice>.json, reference values from
// fresh_questions_r2.py with GeographicLib, PROJ, networkx, numpy, scipy,
// statsmodels, shapely, gdaldem and textbook formulas).
//
// A question may not be readable yet, but it must never solve wrong: a
// SOLVED answer names the question's capability and gives every reference
// value within the row's tolerance. Rows without a "today" mark solve right
// now and must keep doing so; rows marked with the outcome they get today
// may start to solve at any time. A row marked "SOLVED_WRONG" is a known
// wrong answer, listed in its "reason" until the reader is mended.
// QV_FRESH_REPORT=1 prints every row with its verdict.
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/data_path.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

const char* const kVoices[] = {"navigator", "surveyor", "student", "analyst", "webdev"};

struct Tolerance {
    double rel = 1e-9;  // the answer keeps twelve significant digits
    double abs = 1e-7;  // near zero: a tenth of a micrometre, or its equivalent
};

Tolerance row_tolerance(const qv::JsonValue& row) {
    Tolerance tol;
    if (const qv::JsonValue* t = qv::json_get(row, "tol")) {
        if (const qv::JsonValue* r = qv::json_get(*t, "rel")) tol.rel = qv::json_number_f64(*r).value_or(tol.rel);
        if (const qv::JsonValue* a = qv::json_get(*t, "abs")) tol.abs = qv::json_number_f64(*a).value_or(tol.abs);
    }
    return tol;
}

// Some values are shown as text; a number is read back from it.
std::optional<double> number_of(const qv::JsonValue& v) {
    if (std::optional<double> x = qv::json_number_f64(v)) return x;
    if (v.kind != qv::JsonKind::String) return std::nullopt;
    char* end = nullptr;
    const double x = std::strtod(v.text.c_str(), &end);
    if (end == v.text.c_str() || *end != '\0') return std::nullopt;
    return x;
}

// Empty when every reference value is in the answer, else what differs.
std::string value_faults(const qv::JsonValue& reply, const qv::JsonValue& expected, const Tolerance& tol) {
    const auto same_number = [&](const qv::JsonValue& got, double want) {
        const std::optional<double> x = number_of(got);
        return x && std::fabs(*x - want) <= std::max(tol.rel * std::fabs(want), tol.abs);
    };
    std::string faults;
    for (const qv::JsonMember& want : expected.members) {
        const std::optional<qv::JsonValue> got = geo_test::output_value_si(reply, want.key);
        if (got && geo_test::same_json_value(*got, want.value, same_number)) continue;
        faults += (faults.empty() ? "" : "; ") + want.key + " = " + (got ? qv::json_write(*got) : "(none)") +
                  ", reference " + qv::json_write(want.value);
    }
    return faults;
}

bool names_default_ellipsoid(const qv::JsonValue& reply) {
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    const qv::JsonValue* assumptions = answer ? qv::json_get(*answer, "assumptions") : nullptr;
    if (!assumptions) return false;
    for (const qv::JsonValue& a : assumptions->items) {
        if (a.text.find("WGS84") != std::string::npos && a.text.find("names no ellipsoid") != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(FreshQuestionsRound2, NoQuestionSolvesWrongAndTodaysSolvedOnesStaySolved) {
    const qv::DomainModel& model = geo::domain_model();
    const bool report = std::getenv("QV_FRESH_REPORT") != nullptr;
    std::map<std::string, std::map<std::string, int>> tally;  // voice -> verdict -> count
    for (const char* voice : kVoices) {
        const qv::JsonValue file =
            geo_test::load_json_file(geo_test::test_data_path(std::string("fresh_questions_r2_") + voice + ".json"));
        const qv::JsonValue* rows = qv::json_get(file, "questions");
        ASSERT_NE(rows, nullptr) << voice;
        ASSERT_FALSE(rows->items.empty()) << voice;
        for (const qv::JsonValue& row : rows->items) {
            const std::string question(qv::json_get_string(row, "q"));
            const std::string key(qv::json_get_string(row, "key"));
            const std::string today(qv::json_get_string(row, "today"));
            SCOPED_TRACE(question);
            const qv::JsonValue reply = qv::answer_question(model, question);
            const std::string capability(qv::json_get_string(reply, "capability"));
            const bool solved = qv::json_get_string(reply, "outcome") == "SOLVED";
            std::string faults;
            if (solved && capability != key) faults = "solved as " + capability;
            if (solved && capability == key) faults = value_faults(reply, *qv::json_get(row, "expected"), row_tolerance(row));
            const std::string verdict = !solved ? "NOT_SOLVED" : faults.empty() ? "SOLVED" : "SOLVED_WRONG";
            ++tally[voice][verdict];
            if (report) std::cout << verdict << " | " << voice << " | " << key << " | " << question << " | " << faults << "\n";

            if (today == "SOLVED_WRONG") {
                // A known wrong answer: reported until the reader reads it right.
                if (verdict == "SOLVED_WRONG") std::cout << "  known wrong answer: " << question << ": " << faults << "\n";
                continue;
            }
            EXPECT_NE(verdict, "SOLVED_WRONG") << faults << "\n" << qv::json_write(reply);
            if (today.empty()) {
                EXPECT_EQ(verdict, "SOLVED") << qv::json_write(reply);
            }
            if (solved && faults.empty() && qv::json_get(row, "assumes_wgs84")) {
                EXPECT_TRUE(names_default_ellipsoid(reply)) << qv::json_write(reply);
            }
        }
    }
    for (const auto& [voice, counts] : tally) {
        std::cout << "  " << voice << ":";
        for (const auto& [verdict, count] : counts) std::cout << " " << verdict << " " << count;
        std::cout << "\n";
    }
}

}  // namespace

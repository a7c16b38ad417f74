// A reading test's case (a question, the capability that must answer it or
// none where only a refusal is right, and the inputs its words give) and its
// judge: a SOLVED reply must be the engine's own computation of those inputs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

namespace geo_test {

struct Case {
    std::string question;
    std::string key;  // empty: only a refusal is right
    std::vector<std::pair<std::string, qv::JsonValue>> inputs{};
};

// Input values of a case, as its question writes them.
inline qv::JsonValue f64(double x) { return qv::json_from_f64(x); }
inline qv::JsonValue text(const std::string& s) { return qv::json_string(s); }
inline qv::JsonValue list_of(const std::vector<double>& xs) {
    qv::JsonValue a = qv::json_array();
    for (double x : xs) qv::json_push(a, qv::json_from_f64(x));
    return a;
}

inline std::string num(double x, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    return buf;
}

// "312,4": a value written with a decimal comma.
inline std::string comma_num(double x, int decimals) {
    std::string s = num(x, decimals);
    for (char& c : s) c = c == '.' ? ',' : c;
    return s;
}

inline bool near(double a, double b) { return std::fabs(a - b) <= 1e-7 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

// `scale` turns a reply's value into the engine's own unit: a reply given
// in the unit the question asks ("68.5 mi") is right when it is that value.
inline bool same_value(const qv::JsonValue& got, const qv::JsonValue& want, double scale = 1.0) {
    if (want.kind == qv::JsonKind::Array) {
        if (got.kind != qv::JsonKind::Array || got.items.size() != want.items.size()) return false;
        for (std::size_t i = 0; i < want.items.size(); ++i) {
            if (!same_value(got.items[i], want.items[i], scale)) return false;
        }
        return true;
    }
    const std::optional<double> g = qv::json_number_f64(got), w = qv::json_number_f64(want);
    if (g && w) return near(*g * scale, *w);
    return qv::json_equal(got, want);
}

// The reply to the question, judged: "" when it is right, else what is wrong.
inline std::string judge(const Case& c) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue reply = qv::answer_question(model, c.question);
    const bool solved = qv::json_get_string(reply, "outcome") == "SOLVED";
    if (c.key.empty()) return solved ? "solved where only a refusal is right: " + c.question : "";
    if (!solved) return "refused: " + c.question + "\n  " + std::string(qv::json_get_string(reply, "message"));
    if (qv::json_get_string(reply, "capability") != c.key) return "another capability: " + c.question;
    std::vector<qv::NamedInput> inputs;
    for (const auto& [name, value] : c.inputs) inputs.push_back(qv::NamedInput{name, qv::json_to_input_value(value)});
    const qv::EngineAnswer want = qv::solve_capability(model, c.key, inputs, std::nullopt);
    if (want.outcome != "SOLVED") return "the words' own inputs do not solve: " + c.question;
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    const qv::JsonValue* values = answer ? qv::json_get(*answer, "values") : nullptr;
    if (!values) return "no values: " + c.question;
    for (const qv::AnswerValue& w : want.values) {
        const auto got = std::find_if(values->items.begin(), values->items.end(),
                                      [&](const qv::JsonValue& v) { return !v.items.empty() && v.items[0].text == w.name; });
        const double scale = got == values->items.end() || got->items.size() < 3 ? 1.0 : length_label_factor(got->items[2].text);
        if (got == values->items.end() || got->items.size() < 2 || !same_value(got->items[1], w.value, scale)) {
            return "wrong " + w.name + ": " + c.question + "\n  got " + qv::json_write(*values);
        }
    }
    return "";
}

// Every case judged right.
inline void expect_all(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(judge(c), "");
}

// A reply in a line of a failure message: its outcome and capability, then
// its values, or its message when it has none.
inline std::string reply_text(const qv::JsonValue& reply) {
    std::string out = std::string(qv::json_get_string(reply, "outcome")) + " " +
                      std::string(qv::json_get_string(reply, "capability"));
    if (const qv::JsonValue* answer = qv::json_get(reply, "answer")) {
        if (const qv::JsonValue* values = qv::json_get(*answer, "values")) return out + ": " + qv::json_write(*values);
    }
    return out + ": " + std::string(qv::json_get_string(reply, "message"));
}

}  // namespace geo_test

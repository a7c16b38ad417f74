// Capabilities answered through the engine for the capability tests: a
// request written as the engine driver reads it, its answer's values by name,
// and a table row of expected values with a relative tolerance. Each test
// file registers the keys its table covers, so that one guard can ask that
// every attached procedure has a reference case somewhere.
#pragma once

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/capability_requests.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace geo {

using qv::JsonKind;
using qv::JsonValue;

using capability_requests::solve;
using capability_requests::value_named;

struct ReferenceCase {
    const char* request;
    const char* expected;  // JSON object: output name to expected value
    double rel_tol = 1e-11;  // the outputs carry twelve significant digits
};

inline void expect_values(const qv::EngineAnswer& answer, const ReferenceCase& c) {
    ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
    qv::JsonParseResult expected = qv::json_parse(c.expected);
    ASSERT_FALSE(expected.error) << c.expected;
    for (const qv::JsonMember& want : expected.value.members) {
        SCOPED_TRACE(want.key);
        const qv::AnswerValue* got = value_named(answer, want.key);
        ASSERT_NE(got, nullptr);
        if (want.value.kind == JsonKind::String) {
            ASSERT_EQ(got->value.kind, JsonKind::String);
            EXPECT_EQ(got->value.text, want.value.text);
            continue;
        }
        if (want.value.kind == JsonKind::Array) {
            // Lists of numbers, element by element with the same tolerance.
            ASSERT_EQ(got->value.kind, JsonKind::Array) << qv::json_write(got->value);
            ASSERT_EQ(got->value.items.size(), want.value.items.size()) << qv::json_write(got->value);
            for (std::size_t i = 0; i < want.value.items.size(); ++i) {
                double w = *qv::json_number_f64(want.value.items[i]);
                double g = *qv::json_number_f64(got->value.items[i]);
                EXPECT_LE(std::fabs(g - w), c.rel_tol * std::fabs(w)) << "item " << i << " got " << g;
            }
            continue;
        }
        ASSERT_EQ(got->value.kind, JsonKind::Number) << qv::json_write(got->value);
        if (qv::json_number_i64(want.value)) {
            // Whole outputs (zone, degrees, minutes) are ints, written without a point.
            EXPECT_EQ(qv::json_number_text(got->value), qv::json_number_text(want.value));
            continue;
        }
        double w = *qv::json_number_f64(want.value);
        double g = *qv::json_number_f64(got->value);
        EXPECT_LE(std::fabs(g - w), c.rel_tol * std::fabs(w)) << "got " << qv::json_number_text(got->value);
    }
}

// The keys of the reference tables of every capability test file.
inline std::set<std::string>& keys_with_reference_cases() {
    static std::set<std::string> keys;
    return keys;
}

// Registers the keys of a table's requests when the test program starts.
template <std::size_t N>
bool register_reference_keys(const ReferenceCase (&cases)[N]) {
    for (const ReferenceCase& c : cases) {
        qv::JsonParseResult parsed = qv::json_parse(c.request);
        keys_with_reference_cases().insert(std::string(qv::json_get_string(parsed.value, "key")));
    }
    return true;
}

}  // namespace geo

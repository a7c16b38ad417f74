// Requests answered through the engine as the engine driver reads them:
// {"key": "...", "inputs": {...}}, and the values of the answer by name.
#pragma once

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/engine.hpp"
#include "qv-engine/src/json.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace capability_requests {

// Solves one request of the inputs JSON object.
inline qv::EngineAnswer solve_json(const qv::JsonValue& request) {
    std::vector<qv::NamedInput> inputs;
    if (const qv::JsonValue* given = qv::json_get(request, "inputs")) {
        for (const qv::JsonMember& m : given->members) {
            inputs.push_back(qv::NamedInput{m.key, qv::json_to_input_value(m.value)});
        }
    }
    std::string key(qv::json_get_string(request, "key"));
    return qv::solve_capability(geo::domain_model(), key, inputs, std::nullopt);
}

inline qv::EngineAnswer solve(std::string_view request_text) {
    qv::JsonParseResult parsed = qv::json_parse(request_text);
    if (parsed.error) {
        ADD_FAILURE() << "bad request in the test: " << request_text;
        return {};
    }
    return solve_json(parsed.value);
}

inline qv::EngineAnswer solve(const qv::JsonValue& request) { return solve_json(request); }

inline const qv::AnswerValue* value_named(const qv::EngineAnswer& answer, std::string_view name) {
    for (const qv::AnswerValue& v : answer.values) {
        if (v.name == name) return &v;
    }
    return nullptr;
}

}  // namespace capability_requests

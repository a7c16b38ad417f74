// Requests answered through the engine as the engine driver reads them:
// {"key": "...", "inputs": {...}}, and the values of the answer by name.
#pragma once

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace capability_requests {

// One value of a structured example solve('key', a=1, b='GRS80', c=[1, 2]):
// its name, its text (without the quotes) and whether it was quoted.
struct ExampleValue {
    std::string name;
    std::string text;
    bool quoted = false;
    std::size_t end = 0;  // where the value ends in the example
};

inline std::vector<ExampleValue> example_value_list(const std::string& example) {
    std::vector<ExampleValue> out;
    static const std::regex name(R"((\w+)=)");
    for (auto it = std::sregex_iterator(example.begin(), example.end(), name); it != std::sregex_iterator(); ++it) {
        std::size_t at = static_cast<std::size_t>(it->position(0) + it->length(0));
        ExampleValue v{(*it)[1].str(), "", false, 0};
        if (at < example.size() && example[at] == '\'') {
            const std::size_t end = example.find('\'', at + 1);
            v.text = example.substr(at + 1, end - at - 1);
            v.quoted = true;
        } else if (at < example.size() && example[at] == '[') {
            std::size_t end = at;
            for (int depth = 0; end < example.size(); ++end) {
                depth += example[end] == '[' ? 1 : example[end] == ']' ? -1 : 0;
                if (depth == 0) break;
            }
            v.text = example.substr(at, end + 1 - at);
        } else {
            v.text = example.substr(at, example.find_first_of(",)", at) - at);
        }
        // A name inside a quoted or bracketed value of the one before is no value of its own.
        if (!out.empty() && it->position(0) < static_cast<std::ptrdiff_t>(out.back().end)) continue;
        v.end = at + v.text.size() + (v.quoted ? 2 : 0);
        out.push_back(std::move(v));
    }
    return out;
}

// The structured example's values by name, as texts.
inline std::vector<std::pair<std::string, std::string>> example_values(const std::string& example) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ExampleValue& v : example_value_list(example)) out.emplace_back(v.name, v.text);
    return out;
}

// The structured example as a request's inputs object: quoted values as
// strings, numbers and lists as JSON.
inline qv::JsonValue example_inputs(const std::string& example) {
    qv::JsonValue inputs = qv::json_object();
    for (const ExampleValue& v : example_value_list(example)) {
        qv::JsonParseResult parsed = qv::json_parse(v.text);
        qv::json_set(inputs, v.name, v.quoted || parsed.error ? qv::json_string(v.text) : parsed.value);
    }
    return inputs;
}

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

// The outcome of one automation step: a JSON value (null for most steps), or
// an error text.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "qv-engine/src/text/json.hpp"

namespace desk {

struct StepResult {
    std::optional<std::string> error;  // set when the step failed
    qv::JsonValue value;               // what a step that succeeded reports; null when it reports nothing

    static StepResult ok(qv::JsonValue value = qv::json_null()) { return {std::nullopt, std::move(value)}; }
    static StepResult fail(std::string text) { return {std::move(text), qv::json_null()}; }
    bool failed() const { return error.has_value(); }
};

}  // namespace desk

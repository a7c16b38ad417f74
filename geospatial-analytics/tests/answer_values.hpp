// Reading one output of an ask reply in the question tests.
#pragma once

#include <string_view>

#include "qv-engine/src/json.hpp"

namespace geo_test {

// The answer's value of one output: [symbol, value, unit] in "values".
inline const qv::JsonValue* output_value(const qv::JsonValue& reply, std::string_view symbol) {
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    const qv::JsonValue* values = answer ? qv::json_get(*answer, "values") : nullptr;
    if (!values) return nullptr;
    for (const qv::JsonValue& v : values->items) {
        if (v.items.size() >= 2 && v.items[0].text == symbol) return &v.items[1];
    }
    return nullptr;
}

}  // namespace geo_test

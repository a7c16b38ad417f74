// Values across the engine boundary: typed inputs become runtime values for a
// procedure, and the values a procedure returns become JSON for the answer.
// Both conversions are total.
#pragma once

#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/py/value.hpp"
#include "qv-engine/src/pack/typed_input.hpp"

namespace qv {

// A new value owned by the procedure call; nothing is shared with the input.
PyValue typed_input_to_value(const TypedInput& input);

// The JSON form of an output value. Values without one (functions, patterns,
// matches) and numbers JSON cannot hold (infinities, NaN, integers of more
// than 4300 digits) become null. The value is only read.
JsonValue value_to_json(const PyValue& v);
JsonValue values_to_json_array(const PyValue* values, std::size_t count);
JsonValue values_to_json_array(const std::vector<PyValue>& values);

}  // namespace qv

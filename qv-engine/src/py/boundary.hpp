// Values across the engine boundary: typed inputs become runtime values for a
// procedure, and the values a procedure returns become JSON for the answer.
// Both conversions are total.
#pragma once

#include "qv-engine/src/py/value.hpp"
#include "qv-engine/src/typed_input.hpp"

namespace qv {

// A new value owned by the procedure call; nothing is shared with the input.
PyValue typed_input_to_value(const TypedInput& input);

}  // namespace qv

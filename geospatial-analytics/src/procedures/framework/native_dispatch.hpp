// The model's run function: a capability key and its named inputs in, the
// checked outcome of the capability's native procedure out.
#pragma once

#include <string_view>

#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"
#include "qv-engine/src/engine/domain_model.hpp"

namespace geo {

// Finds the key's row (exact match only), builds the arguments, runs the body
// once and hands the result to the self-check. A key without a row, a row
// whose body is not attached, or a missing required input gives NotHandled
// with no line written. Catches nothing: a panic passes to the caller.
qv::NativeOutcome run_native(std::string_view key, const NativeInputs& inputs);

// run_native for a row already found.
qv::NativeOutcome run_native_procedure(const NativeProcedure& row, const NativeInputs& inputs);

}  // namespace geo

/*
 * Turns a key and its inputs into a checked outcome by finding the row, building positional
 * arguments, calling the body and passing its result on.
 */
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"

#include <utility>

#include "geospatial-analytics/src/procedures/framework/self_check.hpp"

namespace geo {

qv::NativeOutcome run_native_procedure(const NativeProcedure& row, const NativeInputs& inputs) {
    if (!row.body) return qv::NativeNotHandled{};
    std::optional<NativeArguments> args = build_native_arguments(row, inputs);
    if (!args) return qv::NativeNotHandled{};
    // The arguments are moved away here, so the check gets the original inputs instead.
    PyResult first = row.body.call(std::move(*args));
    return check_procedure_result(row, std::move(first), inputs);
}

qv::NativeOutcome run_native(std::string_view key, const NativeInputs& inputs) {
    const NativeProcedure* row = find_native_procedure(key);
    if (!row) return qv::NativeNotHandled{};
    return run_native_procedure(*row, inputs);
}

}  // namespace geo

#include "geospatial-analytics/src/procedures/framework/self_check.hpp"

#include "qv-engine/src/py/methods.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "geospatial-analytics/src/procedures/framework/debug_lines.hpp"
#include "geospatial-analytics/src/procedures/framework/result_difference.hpp"
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/boundary.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/services.hpp"
#include "qv-engine/src/py/text.hpp"

namespace geo {

using qv::PyErrorKind;
using qv::PyResultOf;
using qv::PyTag;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The entries of a dict, shared with it, read under its reader registration.
std::vector<std::pair<PyValue, PyValue>> dict_entries(const PyValue& dict) {
    qv::PyDict& body = dict.as_dict();
    qv::ReadBorrow reading(body.borrow);
    return body.entries;
}

// Whether a value is, or holds in a list, tuple or dict, a float or complex
// part that is infinite or NaN.
bool holds_non_finite(const PyValue& v) {
    switch (v.tag()) {
        case PyTag::Float: return !std::isfinite(v.as_float());
        case PyTag::Complex: return !std::isfinite(v.complex_re()) || !std::isfinite(v.complex_im());
        case PyTag::List: {
            qv::PyList& list = v.as_list();
            qv::ReadBorrow reading(list.borrow);
            return std::any_of(list.items.begin(), list.items.end(), holds_non_finite);
        }
        case PyTag::Tuple: return std::any_of(v.as_tuple().items.begin(), v.as_tuple().items.end(), holds_non_finite);
        case PyTag::Dict:
            for (const auto& [key, value] : dict_entries(v)) {
                if (holds_non_finite(value)) return true;
            }
            return false;
        default: return false;
    }
}

// The inputs a refusal names: every parameter the request gives, texts (an
// ellipsoid, a hemisphere) aside, joined as "a, b and c".
std::string numeric_input_names(const NativeProcedure& row, const NativeInputs& inputs) {
    std::vector<std::string_view> names;
    for (const NativeParam& p : row.params()) {
        if (p.source == ParamSource::Fixed || p.type == InputType::Text) continue;
        if (inputs.count(std::string(p.name))) names.push_back(p.name);
    }
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

// A result that says SOLVED holds finite numbers only: an output that came
// out infinite or NaN (an overflow or underflow inside the computation) is
// refused, naming the output and the inputs that led there.
std::optional<std::string> non_finite_refusal(const NativeProcedure& row, const PyValue& result,
                                              const NativeInputs& inputs) {
    for (const auto& [key, value] : dict_entries(result)) {
        if (!holds_non_finite(value)) continue;
        std::string names = numeric_input_names(row, inputs);
        return qv::value_str(key) + " is not a finite number for " +
               (names.empty() ? std::string("these inputs") : "these values of " + names) +
               " (too large or too small to compute)";
    }
    return std::nullopt;
}

// A body whose arithmetic leaves the double range on finite inputs (a square
// or exponential past 1.8e308, a divisor that underflowed to zero) has no
// answer to give: the request is refused naming the inputs, as a result that
// came out infinite is.
std::string out_of_range_refusal(const NativeProcedure& row, const NativeInputs& inputs) {
    std::string names = numeric_input_names(row, inputs);
    return "no finite result for " + (names.empty() ? std::string("these inputs") : "these values of " + names) +
           " (too large or too small to compute)";
}

std::vector<qv::OutputEntry> outputs_of(const PyValue& dict) {
    qv::PyDict& body = dict.as_dict();
    qv::ReadBorrow reading(body.borrow);
    std::vector<qv::OutputEntry> outputs;
    outputs.reserve(body.entries.size());
    for (const auto& [key, value] : body.entries) {
        outputs.push_back(qv::OutputEntry{qv::value_str(key), qv::value_to_json(value)});
    }
    return outputs;
}

}  // namespace

PyResultOf<double> recheck_procedure(const NativeProcedure& row, const NativeInputs& inputs,
                                     const PyValue& first) {
    // Second run, on values converted afresh: nothing the first run did to its
    // arguments reaches it. The map is the one the first run read, so a
    // missing input means a broken caller; it counts as a failed second run.
    std::optional<NativeArguments> args = build_native_arguments(row, inputs);
    if (!args || !row.body) return kInf;
    PyResult second = row.body.call(std::move(*args));
    if (!second.ok()) {
        if (second.is_error() && second.error().kind == PyErrorKind::Unsupported) return second.take_error();
        return kInf;
    }
    if (second.value().is_none()) return kInf;
    // A second result that is not a dict fails as asking it for its items does.
    if (!second.value().is(PyTag::Dict)) return qv::call_method(second.value(), "items", nullptr, 0).take_error();

    // Comparison over the second result's entries, in its order; entries that
    // only the first result holds are not compared.
    double largest = 0.0;
    for (const auto& [name, value] : dict_entries(second.value())) {
        std::optional<PyValue> earlier = qv::dict_find(first, name);
        if (!earlier) return kInf;
        PyResultOf<double> d = result_difference(*earlier, value);
        if (!d.ok()) return d;
        QV_CHECK(qv::work_step());  // the running maximum's <
        if (largest < d.value()) largest = d.value();
    }
    return largest;
}

double self_check_residual(const NativeProcedure& row, const NativeInputs& inputs, const PyValue& first) {
    PyResultOf<double> checked = recheck_procedure(row, inputs, first);
    double residual;
    if (checked.ok()) {
        residual = checked.value();
    } else {
        residual = kNaN;
        if (checked.is_error()) debug_line("check error: ", fmt_debug_py_error(checked.error()));
    }
    if (!(residual <= kResidualLimit)) debug_line("check failed: residual ", residual_text(residual));
    return residual;
}

NativeOutcome check_procedure_result(const NativeProcedure& row, PyResult first, const NativeInputs& inputs) {
    if (!first.ok()) {
        if (!first.is_error()) return qv::NativeNotHandled{};
        qv::PyError error = first.take_error();
        if (error.kind == PyErrorKind::Value) return qv::NativeInvalid{std::move(error.message)};
        if (error.kind == PyErrorKind::Overflow || error.kind == PyErrorKind::ZeroDivision) {
            return qv::NativeInvalid{out_of_range_refusal(row, inputs)};
        }
        debug_line("internal error: ", fmt_debug_py_error(error));
        return qv::NativeNotHandled{};
    }
    const PyValue& result = first.value();
    if (!result.is(PyTag::Dict)) return qv::NativeNotHandled{};
    if (std::optional<std::string> refusal = non_finite_refusal(row, result, inputs)) {
        return qv::NativeInvalid{std::move(*refusal)};
    }

    qv::NativeSolved solved;
    solved.outputs = outputs_of(result);
    solved.residual = self_check_residual(row, inputs, result);
    return solved;
}

}  // namespace geo

// Evaluation of expressions on truncated power series in one parameter t:
// every symbol becomes value + slope*t, and each operation works on the n+1
// coefficients of t^0..t^n. With the slopes of a direction, n! times the
// coefficient of t^n is the n-th derivative along it; with n = 0 this is a
// plain float evaluation.
#pragma once

#include "qv-engine/src/py/eval_failure.hpp"
#include "qv-engine/src/sym/node.hpp"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qv {

// Orders above this are refused: every operation costs order^2.
inline constexpr std::uint64_t kMaxTaylorOrder = 1000;

using TaylorSeries = std::vector<double>;
// A symbol's (value, slope), or nothing.
using TaylorLookup = std::function<std::optional<std::pair<double, double>>(std::string_view)>;

std::variant<TaylorSeries, EvalFailure> sym_eval_taylor(const SymExpr& e, const TaylorLookup& lookup, std::uint64_t n);

}  // namespace qv

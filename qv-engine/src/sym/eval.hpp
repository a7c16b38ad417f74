// Evaluation of expressions in doubles, with symbol values from a lookup.
//
// Two rule sets share one walk. Plain is the conversion of an expression to a
// float (float(), JSON, the formula reader's exponent check): any result that
// is infinite or NaN is no value. Checked is the evaluation behind N, sign and
// the callables made from expressions: it reports why a value is missing
// (zero divisor, non-real, undefined) and lets infinities through. Strict is
// Checked that also refuses any infinite or NaN intermediate, for answers that
// would be wrong if one slipped through (the sign of exp(1000) - exp(1001)).
#pragma once

#include "qv-engine/src/py/eval_failure.hpp"
#include "qv-engine/src/sym/node.hpp"

#include <functional>
#include <optional>
#include <string_view>
#include <variant>

namespace qv {

using SymbolLookup = std::function<std::optional<double>(std::string_view)>;
using EvalOutcome = std::variant<double, EvalFailure>;

enum class EvalRules : std::uint8_t { Plain, Checked, Strict };

EvalOutcome sym_eval_float(const SymExpr& e, const SymbolLookup& lookup, EvalRules rules);
// The checked evaluation with no symbol values.
EvalOutcome sym_eval_f64_checked(const SymExpr& e, const SymbolLookup& lookup);

inline bool eval_ok(const EvalOutcome& r) { return std::holds_alternative<double>(r); }

// The runtime error of an evaluation failure, as the callables and the
// Taylor evaluation report it: ZeroDivision without text, NonReal "the
// expression is not real there", the others "the expression is not defined
// there ({})" with the failure's error name. `zero_division_named` writes a
// zero divisor into that template too (the callables do).
PyError sym_eval_error(EvalFailure failure, bool zero_division_named = false);

}  // namespace qv

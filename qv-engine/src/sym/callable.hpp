// Function values made from an expression and an ordered list of variable
// names. Calling one binds the arguments by position and evaluates the
// expression: in multiprecision numbers at a working precision of 54 bits or
// more, in doubles otherwise. A per-thread registry remembers the expression
// behind each such function (weakly, at most 4096 entries) so that the
// mpmath derivative and series functions can differentiate it exactly.
#pragma once

#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/sym/node.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv {

inline constexpr std::size_t kCallableRegistryCap = 4096;

// A Function value, or Value "unexpected variable {}" / "cannot evaluate {}".
PyResult sym_callable_new(const SymRef& e, const std::vector<std::string>& variables);

struct CallableExpr {
    SymRef expr;
    std::vector<std::string> variables;
};
// The expression and variables recorded for that very function, or nothing.
std::optional<CallableExpr> callable_sym_expr(const PyValue& v);

// The number of entries of this thread's registry (live or not yet swept).
std::size_t callable_registry_size();

// Multiprecision evaluation: variables bound to numbers by position, rational
// constants at precision p_constants, everything else at the working
// precision.
using MpOutcome = std::variant<BigFloat, EvalFailure>;
MpOutcome sym_eval_mpf(const SymExpr& e, const std::vector<std::string>& variables,
                       const std::vector<BigFloat>& arguments, std::uint64_t p_constants);

}  // namespace qv

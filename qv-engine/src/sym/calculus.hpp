// Differentiation, expansion, substitution and integration of expressions.
//
// Expansion multiplies out products and integer powers (up to 64) of sums.
// The number of terms it may produce is capped: ((x+1)*(y+1)*(z+1)*(t+1))**64
// would otherwise build 1.8e7 terms, and integration expands first.
#pragma once

#include "qv-engine/src/sym/node.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Products formed in one distribution step of an expansion, at most.
inline constexpr std::size_t kExpandTermCap = 100000;

// d/d(variable) of e; the variable is compared by its name's bytes.
SymRef sym_diff(const SymRef& e, std::string_view variable);

// The expansion, or nothing when a distribution step would form more than
// kExpandTermCap products.
std::optional<SymRef> sym_expand_bounded(const SymRef& e);
// Unsupported "expand: more than 100000 terms".
PyError expand_cap_error();

// Replaces the named symbols all at once (the first pair with a name wins).
struct SubsPair {
    std::string name;
    SymRef value;
};
SymRef sym_subs_pairs(const SymRef& e, const std::vector<SubsPair>& pairs);

// A str's text, or the name of an Expr that is a single symbol; anything else
// Type "a variable is expected".
PyResultOf<std::string> expect_symbol_name(const PyValue& v);

// The subs method: a dict, or old and new.
PyResult sym_subs_method(const SymRef& e, const PyValue* args, std::size_t count);

// The antiderivative in one variable, or Unsupported "integrate of a
// non-polynomial" (or the expansion cap's error).
PyResultOf<SymRef> sym_integrate_var(const SymRef& e, std::string_view variable);
// Coefficients c0..cn of a polynomial in `variable` with coefficients free of
// it, or nothing.
std::optional<std::vector<SymRef>> poly_coeff_exprs(const SymRef& e, std::string_view variable);

}  // namespace qv

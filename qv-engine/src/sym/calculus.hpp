// Differentiation, expansion, substitution and integration of expressions.
//
// Expansion multiplies out products and integer powers (up to 64) of sums.
// The products of terms it forms, over the whole expansion, are capped:
// ((x+1)*(y+1)*(z+1)*(t+1))**64 would otherwise build 1.8e7 terms, and
// (x+y+z+t)**64, whose every step stays small, 1.5e6 products over half a
// minute. Integration expands first.
#pragma once

#include "qv-engine/src/sym/node.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Products of terms formed in a whole expansion, at most.
inline constexpr std::size_t kExpandProductCap = 20000;

// d/d(variable) of e; the variable is compared by its name's bytes.
SymRef sym_diff(const SymRef& e, std::string_view variable);

// The expansion, or nothing as soon as it would form more than
// kExpandProductCap products of terms.
std::optional<SymRef> sym_expand_bounded(const SymRef& e);
// Unsupported "expand: the expansion forms more than 20000 products of terms".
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

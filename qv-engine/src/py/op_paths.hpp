// The two paths that +, -, *, / and ** try before the plain kinds: the
// multiprecision path for Mpf operands and the symbolic path for Sym and Poly
// operands. Each answers "not applicable" when its operands are not its own,
// and the operator then tries its next path.
#pragma once

#include "qv-engine/src/py/value.hpp"

#include <string_view>

namespace qv {

// Not applicable unless an operand is an Mpf and neither is a Complex. The
// other operand must be a real number (Type "unsupported operand type(s) for
// {op}" otherwise); the operation runs at max(P, 53) + 64 bits and the result
// is rounded through mpf_value_from_bigfloat. op: "+", "-", "*", "/", "**".
PyResult mpf_binary_op(const PyValue& a, const PyValue& b, std::string_view op);

// Not applicable unless an operand is a Sym or a Poly. With a Poly, +, - and
// * stay polynomials when both sides are polynomials in its generator, and a
// Poly to a whole power from 0 to 512 is a Poly; everything else becomes a
// Sym expression.
PyResult sym_binary_op(const PyValue& a, const PyValue& b, std::string_view op);

}  // namespace qv

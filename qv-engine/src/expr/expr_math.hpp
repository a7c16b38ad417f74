// Complex arithmetic of expression evaluation, shared by the plain and the
// bounded evaluation. Values are (re, im) pairs of doubles; real operands keep
// to the real functions of libm so that real results carry no rounding from
// complex formulas.
#pragma once

#include "qv-engine/src/expr/expr.hpp"

#include <cmath>

namespace qv::expr_math {

inline double modulus(ExprValue z) { return std::hypot(z.re, z.im); }

// Product as the Product node forms it: the real product when both
// imaginary parts are exactly 0.
inline ExprValue multiply(ExprValue x, ExprValue y) {
    if (x.im == 0.0 && y.im == 0.0) return {x.re * y.re, 0.0};
    return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}

// Principal logarithm: (ln a, 0) for a positive real, else
// (ln |z|, atan2(b, a)).
ExprValue log(ExprValue z);

// Principal power base^exponent, with the real power function for real
// operands that allow it and explicit values at a zero base.
ExprValue power(ExprValue base, ExprValue exponent);

}  // namespace qv::expr_math

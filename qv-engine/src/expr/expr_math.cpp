/*
 * Computes complex logarithms and powers, where a power goes through exp(exponent * log(base))
 * unless real operands or a zero base settle it first.
 */
#include "qv-engine/src/expr/expr_math.hpp"

#include <limits>

namespace qv::expr_math {

ExprValue log(ExprValue z) {
    if (z.re > 0.0 && z.im == 0.0) return {std::log(z.re), 0.0};
    return {std::log(std::hypot(z.re, z.im)), std::atan2(z.im, z.re)};
}

ExprValue power(ExprValue base, ExprValue exponent) {
    const double a = base.re, b = base.im, c = exponent.re, d = exponent.im;
    if (b == 0.0 && d == 0.0) {
        // An integer exponent lets pow take a negative or zero base: (-2)^3 is -8 and 0^0 is 1.
        if (a > 0.0 || c == std::trunc(c)) return {std::pow(a, c), 0.0};
        if (a == 0.0) return {c > 0.0 ? 0.0 : std::numeric_limits<double>::infinity(), 0.0};
        // A negative base with a non-integer exponent: the principal complex power.
    } else if (b == 0.0 && a == 0.0) {
        return {c > 0.0 ? 0.0 : std::numeric_limits<double>::quiet_NaN(), 0.0};
    }
    const ExprValue l = log(base);
    if (d == 0.0 && l.im == 0.0) return {std::exp(c * l.re), 0.0};
    // r is the logarithm of the result's modulus and theta its angle.
    const double r = c * l.re - d * l.im;
    const double theta = c * l.im + d * l.re;
    const double g = std::exp(r);
    if (theta == 0.0) return {g, 0.0};
    return {g * std::cos(theta), g * std::sin(theta)};
}

}  // namespace qv::expr_math

// The runtime's math module: one-argument functions chosen by name, and the
// functions of other arguments (comb, fmod, fsum, atan2, hypot, copysign).
// Arguments are converted with to_float unless a rule says otherwise (huge
// integers under log, Fractions and BigInts under floor, ceil and trunc).
// Domain errors are Value "math domain error"; an infinite result from a
// finite argument is Overflow.
#pragma once

#include "qv-engine/src/py/value.hpp"

#include <array>
#include <string_view>

namespace qv {

// exp, log, sin, cos, tan, erf, sqrt, log2, asin, acos, atan, sinh, cosh,
// tanh, fabs, ceil, erfc, expm1, log10, log1p, asinh, acosh, atanh, isnan,
// isinf, floor, trunc, gamma, lgamma, radians, degrees, isfinite; any other
// name fails with Unsupported "math.{name}" once the argument has converted.
PyResult math_function(std::string_view name, const PyValue& arg);

// Exact binomial coefficient; n and k must be Bool or Int.
PyResult math_comb(const PyValue& n, const PyValue& k);
// Remainder with the sign of x; y = 0 is a domain error.
PyResult math_fmod(const PyValue& x, const PyValue& y);
// Correctly rounded sum of the items of an iterable.
PyResult math_fsum(const PyValue& iterable);
// The angle of the point (x, y).
PyResult math_atan2(const PyValue& y, const PyValue& x);
// Overflow-safe length of the vector of the two values.
PyResult math_hypot(std::array<PyValue, 2> values);
// The magnitude of x with the sign bit of y (NaN included).
PyResult math_copysign(const PyValue& x, const PyValue& y);

}  // namespace qv

// The runtime's cmath module: complex functions called by name with one
// argument. Real numbers are taken as complex numbers with imaginary part 0;
// arguments with an infinite or NaN part are refused (see pycmath_core.hpp).
#pragma once

#include "qv-engine/src/py/value.hpp"

#include <string_view>

namespace qv {

// exp, log, cos, sin, tan, sqrt, cosh, sinh, tanh, acos, asin, atan, log10,
// acosh, asinh, atanh, phase, polar, isnan, isfinite. The name is matched
// first (Unsupported "cmath.{name}"), then the argument is made complex (Type
// "unsupported operand for {name}" when it is not a number). phase gives a
// Float, polar a Tuple (modulus, phase), isnan and isfinite a Bool, the others
// a Complex.
PyResult cmath_function(std::string_view name, const PyValue& arg);

}  // namespace qv

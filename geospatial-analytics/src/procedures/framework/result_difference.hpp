// How far apart two values of one output are, one from each run of a
// procedure, and the texts the self-check's debug lines are made of.
#pragma once

#include <string>

#include "qv-engine/src/py/value.hpp"

namespace geo {

// The difference of the first run's value `a` and the second run's `b`: 0 for
// values that agree, the relative difference for numbers, +inf for values that
// cannot be matched; never NaN. The rules, first match decides:
//  1. a list or tuple on either side: +inf unless both are sequences of one
//     length, else the largest difference of the pairs and 0;
//  2. a bool, str or None on either side: 0 when equal, else +inf;
//  3. both converted to floats, `a` first: a Value or Type failure, or Other
//     "TypeError", gives +inf (dicts, complex numbers, sets ...); any other
//     failure (Overflow of a huge integer) is passed on;
//  4. an infinite or NaN float: 0 when the two are equal, else +inf;
//  5-7. d = |a - b|: 0 when d is 0 or both magnitudes are below 1e-15, else d
//     over the larger magnitude.
qv::PyResultOf<double> result_difference(const qv::PyValue& a, const qv::PyValue& b);

// The debug form of an error: Type("a number is required"), ZeroDivision.
std::string fmt_debug_py_error(const qv::PyError& error);

// A residual in plain decimal notation with the fewest digits that read back
// as the same double, never with an exponent: 1, 3.5, 0.00000015; "inf" and
// "NaN" for the special values.
std::string residual_text(double residual);

}  // namespace geo

// Fractions: the runtime's exact rationals. A Fraction is always in lowest
// terms with a positive denominator, and stays a Fraction when it is whole.
// Arithmetic with other kinds lives with the operators (arith, power).
#pragma once

#include "qv-engine/src/py/value.hpp"

#include <gmpxx.h>

#include <cstddef>
#include <string_view>

namespace qv {

// Fraction(x) and Fraction(a, b); callers pass one or two arguments.
//   two: both rational (Type "unsupported operand for Fraction" otherwise),
//        a zero second argument is ZeroDivision;
//   one: a Float exactly, a Str read by fraction_from_decimal_str, an integer
//        or Fraction as itself; Type "argument should be a string or a
//        Rational instance" for other kinds.
PyResult fraction_new(const PyValue* args, std::size_t count);

// An exact rational from 'n/d' or a decimal text ('-1.25', '.5', '1.5E-2'),
// white space around it allowed. Value "Invalid literal for Fraction: {}"
// (the text as passed, quoted) when malformed; ZeroDivision for 'n/0';
// Unsupported "a decimal exponent beyond 100000" when the decimal scale is
// beyond ±100,000.
PyResultOf<mpq_class> fraction_from_decimal_str(std::string_view text);

}  // namespace qv

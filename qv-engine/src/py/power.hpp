// The power operator ** of runtime values and the powers behind it: exact
// integer powers under a size rule, exact Fraction powers, powers of doubles
// with their special values, and complex powers. No step of the work limit is
// counted. Size rules are decided before any multiplication, so a refused
// power costs almost nothing.
#pragma once

#include "qv-engine/src/py/value.hpp"

#include <gmpxx.h>

#include <complex>
#include <cstdint>

namespace qv {

// Exact whole exponents of a Fraction lie within ±kMaxExactPower.
inline constexpr std::int64_t kMaxExactPower = 100000;

PyResult value_pow(const PyValue& a, const PyValue& b);

// a ** n exactly, in normal form. Unsupported "an integer beyond 64 bits"
// when (bit length of |a| - 1) · n exceeds 4,194,304 (2 ** 4194304 is
// allowed, 2 ** 4194305 is not).
PyResult bigint_pow(const mpz_class& a, std::uint64_t n);

// q ** n exactly. Unsupported "an exact power beyond 100000" for |n| beyond
// the bound; ZeroDivision for zero to a negative power.
PyResultOf<mpq_class> fraction_pow(const mpq_class& q, std::int64_t n);

// x ** y of doubles: a Float, or a Complex for a negative base with a finite
// fractional exponent. ZeroDivision for zero to a finite negative power,
// Overflow when finite operands give infinity.
PyResult float_pow(double x, double y);

// Complex power: repeated squaring for whole real exponents up to 100 in
// magnitude, else the polar form. ZeroDivision for zero to a negative or
// complex power; Overflow when finite operands give a non-finite part.
PyResultOf<std::complex<double>> complex_pow(std::complex<double> a, std::complex<double> b);

}  // namespace qv

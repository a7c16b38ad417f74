// Double arithmetic with the runtime's failures: the few float operations
// whose runtime form can fail on finite operands (a square that overflows, a
// division by zero, the square root of a negative number), for bodies that
// compute on doubles in the order their formulas give. Everything else
// (+, -, *, comparisons) is plain double arithmetic, as on the runtime.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace geo {

// pow(x, 2.0) of the C library, bit for bit, at the cost of a product where
// that is provably the same number: glibc's pow is within 0.54 units in the
// last place of the exact square, so when the rounded product x * x lies
// within 0.4 of a unit of the exact square (its error, found exactly by a
// two-product, says so), no other double is near enough for pow to give it.
// The rest (squares near halfway between two doubles, at a power of two,
// subnormal, huge or tiny) go to pow itself. Inline: list bodies square
// every deviation, and a call per item costs more than the test.
[[gnu::always_inline]] inline double pow_square(double x) {
    const double p = x * x;
    // Normal, away from the ends of the range (the two-product is exact
    // there) and not a power of two (where the unit below is half the one
    // above).
    constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(p);
    if (p > 0x1p-960 && p < 0x1p1000 && (bits & kFraction) != 0) {
        const ExactProduct exact = two_product(x, x);
        // One unit in the last place of p: its exponent field with a zero fraction, times 2^-52.
        const double unit = std::bit_cast<double>(bits & ~kFraction) * 0x1p-52;
        if (std::fabs(exact.err) <= 0.4 * unit) return p;
    }
    return std::pow(x, 2.0);
}

// x ** 2 by the C library's pow; Overflow when a finite x gives an infinity.
inline PyResultOf<double> float_square(double x) {
    const double s = pow_square(x);
    if (!std::isfinite(s) && std::isfinite(x)) return qv::overflow_error();
    return s;
}

// a / b; ZeroDivision for a divisor of 0.0 or -0.0, whatever a is.
inline PyResultOf<double> float_divide(double a, double b) {
    if (b == 0.0) return qv::zero_division_error();
    return a / b;
}

// math.sqrt: ValueError "math domain error" below zero (-0.0 gives -0.0).
inline PyResultOf<double> float_sqrt(double x) {
    if (x < 0) return qv::value_error("math domain error");
    return std::sqrt(x);
}

// x ** y as the runtime gives it: Overflow for an infinite result of finite
// operands, ZeroDivision for 0.0 to a negative power, and "math domain
// error" where the runtime's answer would be a complex number (a negative x
// to a power that is not whole), which no body computes on.
PyResultOf<double> float_power(double x, double y);

// math.exp: Overflow when a finite argument gives an infinity.
inline PyResultOf<double> checked_exp(double x) {
    const double r = std::exp(x);
    if (std::isinf(r) && std::isfinite(x)) return qv::overflow_error();
    return r;
}

// a * b / c for positive finite a, b and c, with no step leaving the double
// range on the way: the plain (a * b) / c wherever that stays a normal
// number (the same bits as writing it out), else formed on mantissas and
// exponents apart. Overflow when the quotient itself lies past the double
// range or below its normal numbers, where its digits are lost.
PyResultOf<double> product_quotient(double a, double b, double c);

// The items of an iterable of numbers (a list or tuple read in place) as
// doubles: a value that is not iterable fails with the runtime's Type error,
// an item that is not a number with the runtime's conversion error.
PyResultOf<std::vector<double>> float_items(const PyValue& sequence);
// The rows of a matrix input (a list of lists of numbers) as doubles.
PyResultOf<std::vector<std::vector<double>>> float_rows(const PyValue& rows);

}  // namespace geo

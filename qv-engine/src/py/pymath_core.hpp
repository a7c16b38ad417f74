// Numeric kernels of the runtime's math module on plain doubles and big
// integers: gamma and log-gamma (Lanczos), sin(pi x), exact summation by
// partials, exact binomial coefficients, and logarithms of integers too large
// for a double. The value-level module (pymath.hpp) converts its arguments and
// maps the failures below onto runtime errors.
//
// Failures: a domain failure means the argument lies outside the function's
// domain ("math domain error"); a range failure means a finite argument gave
// an infinite result (Overflow).
#pragma once

#include <cstdint>
#include <span>

#include <gmpxx.h>

namespace qv {

enum class MathFailure : std::uint8_t { none, domain, range };

struct MathF64 {
    double value = 0.0;
    MathFailure failure = MathFailure::none;
};

// Lanczos approximation, g = 0x1.81945b98p+2 with 13 terms.
inline constexpr double lanczos_g = 6.024680040776729583740234375;
inline constexpr double lanczos_g_minus_half = 5.524680040776729583740234375;

// num(x) / den(x); evaluated in 1/x from x >= 5 on so that nothing overflows.
double lanczos_sum(double x);

// sin(pi x), exact at the integers and half-integers.
double sinpi(double x);

MathF64 gamma_f64(double x);
MathF64 lgamma_f64(double x);

// Correctly rounded sum of the doubles (partials of exact error terms; the
// exact sum when finite items overflow on the way). No special treatment of
// infinities: inf together with anything else is NaN.
double fsum_doubles(std::span<const double> xs);

// Binomial coefficient of n and k, both non-negative (the caller checks signs).
enum class CombStatus : std::uint8_t { ok, too_large };
struct CombResult {
    CombStatus status = CombStatus::ok;
    mpz_class value;
};
CombResult comb_exact(std::int64_t n, std::int64_t k);

// The double a big integer converts to: the nearest double of its leading 64
// bits, scaled by two to the number of remaining bits. `overflow` is set when
// that is infinite.
struct BigToDouble {
    double value = 0.0;
    bool overflow = false;
};
BigToDouble bigint_to_double(const mpz_class& x);

// Logarithm of a positive integer too large for a double, without converting
// it: x = m 2^b with m in [0.5, 1) rounded to nearest; f(m) + b c.
enum class LogBase : std::uint8_t { natural, base2, base10 };
double log_of_huge_integer(const mpz_class& x, LogBase base);

// The logarithm of a double in the given base (the library's log, log2, log10).
double log_in_base(double x, LogBase base);

// Overflow-safe Euclidean norm of n non-negative doubles, given their maximum
// and whether any was NaN: an infinity wins over a NaN. Squares are summed as
// exact double-length pieces and the root gets one correction step.
double euclidean_norm(std::span<const double> v, double max, bool found_nan);

}  // namespace qv

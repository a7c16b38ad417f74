// The mpmath module of the value runtime, called by name: one entry,
// mpmath_call, takes the function's name, its positional arguments and its
// keyword arguments and gives one result. Names are matched exactly (same
// length, same bytes).
//
// One precision rule: below 54 bits of working precision every function
// computes in doubles; from 54 bits on, mpf, fsum, e1 and the eighteen
// elementary functions of one argument (exp, log, sin, cos, tan, sec, csc,
// cot, sqrt, asin, acos, atan, sinh, cosh, tanh, fabs, expm1, log1p) give Mpf
// values. Everything else computes in doubles whatever the precision.
//
// [SECTION] Entry and keyword lookup
// [SECTION] Functions of one multiprecision argument
// [SECTION] Exponential integral and incomplete gamma
// [SECTION] Integration and sums
// [SECTION] Special and polynomial functions in doubles
// [SECTION] Roots, zeta, derivatives and Taylor series
#pragma once

#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/py/value.hpp"

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Entry and keyword lookup
// ---------------------------------------------------------------------------

// Unknown names fail with Unsupported "mpmath.{name}"; a missing second
// argument with Type "{name}() missing an argument". The arguments are
// borrowed; the working precision is read, never changed.
PyResult mpmath_call(std::string_view name, const PyValue* args, std::size_t count,
                     const KwArg* kwargs, std::size_t kwcount);

// The value of the first keyword argument named `key`, or null.
const PyValue* find_kwarg(const KwArg* kwargs, std::size_t kwcount, std::string_view key);
// True when every keyword argument is named error, extraprec or maxsteps.
bool polyroots_keywords_known(const KwArg* kwargs, std::size_t kwcount);

// ---------------------------------------------------------------------------
// [SECTION] Functions of one multiprecision argument
// ---------------------------------------------------------------------------

// True for the eighteen names computed in multiprecision from 54 bits.
bool mpmath_is_unary_mp(std::string_view name);
// One of those names of x at p bits (p >= 54): an Mpf, or Unsupported "mpc"
// where the result is not real, ZeroDivision for sec, csc, cot of a pole.
PyResult mpmath_unary_mp(std::string_view name, const BigFloat& x, std::uint64_t p);

// ---------------------------------------------------------------------------
// [SECTION] Exponential integral and incomplete gamma
// ---------------------------------------------------------------------------

// E1(x) for real x >= 0 at the working precision (up to 300 bits): a Float
// below 54 bits, an Mpf from 54.
PyResult mpmath_e1(const PyValue& x);
// The lower and upper regularized incomplete gamma functions (P, Q) of order
// z at x, in doubles.
std::pair<double, double> gamma_pq(double z, double x);
// The incomplete gamma integral of order z from a to b, divided by gamma(z)
// when regularized.
PyResultOf<double> gammainc_eval(bool regularized, double z, double a, double b);

// ---------------------------------------------------------------------------
// [SECTION] Integration and sums
// ---------------------------------------------------------------------------

// quad(f, points, method=, maxdegree=, error=): tanh-sinh on finite intervals,
// adaptive Gauss-Kronrod on infinite ones (or for any other method). The
// rule computes in doubles, so its levels stop at kQuadMaxDegree whatever the
// precision (level k calls f about 12 * 2^k times); a larger maxdegree is
// refused.
inline constexpr std::uint64_t kQuadMaxDegree = 14;
PyResult mpmath_quad(const PyValue* args, std::size_t count, const KwArg* kwargs, std::size_t kwcount);
// The multiprecision sum of the items at P + 64 bits, rounded to P; not
// applicable below 54 bits.
PyResult mp_fsum(const std::vector<PyValue>& items);

// ---------------------------------------------------------------------------
// [SECTION] Special and polynomial functions in doubles
// ---------------------------------------------------------------------------

PyResult mpmath_mpc(const PyValue* args, std::size_t count);
// n points from a to b inclusive: i (b - a) / (n - 1) + a. The call by name
// refuses more than kLinspaceMaxPoints points before making any.
inline constexpr std::uint64_t kLinspaceMaxPoints = 1000000;
std::vector<double> linspace_values(double a, double b, std::uint64_t n);
// Legendre P_n or Chebyshev T_n at an exact rational, rounded to a double.
double orthopoly_eval(bool legendre, std::uint64_t n, const mpq_class& x);
PyResult mpmath_special(std::string_view name, const PyValue* args, std::size_t count);

// ---------------------------------------------------------------------------
// [SECTION] Roots, zeta, derivatives and Taylor series
// ---------------------------------------------------------------------------

// Polynomial degrees above this are refused (a sweep costs degree^2
// divisions), and so are maxsteps above kPolyrootsMaxSteps.
inline constexpr std::size_t kPolyrootsMaxDegree = 1000;
inline constexpr std::int64_t kPolyrootsMaxSteps = 100000;

// f called with one Float, its result read by float().
PyResultOf<double> call_float_function(const PyValue& f, double x);
// findroot(f, bracket): bisection in doubles. Ends or values of f that are
// not finite are refused rather than bisected.
PyResult mpmath_findroot(const PyValue& f, const PyValue& bracket);
// zeta(s) for real s > 1 by Euler-Maclaurin summation in doubles.
PyResultOf<double> zeta_real(double s);
// polyroots(coefficients, maxsteps=, extraprec=, error=).
PyResult mpmath_polyroots(const PyValue& coefficients, const KwArg* kwargs, std::size_t kwcount);
// The double path, and the multiprecision path (nothing when it declines).
PyResult polyroots_f64(const std::vector<PyValue>& coefficients, std::int64_t maxsteps, bool error);
std::optional<PyResult> polyroots_mp(const std::vector<PyValue>& coefficients, std::uint64_t maxsteps,
                                     std::uint64_t extraprec, bool error);
// diff(f, point, orders) and taylor(f, x0, n).
PyResult mpmath_diff(const PyValue* args, std::size_t count, const KwArg* kwargs, std::size_t kwcount);
PyResult mpmath_taylor(const PyValue* args, std::size_t count);

}  // namespace qv

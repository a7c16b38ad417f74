// Special functions of the mpmath module: the exponential integral E1 in
// multiprecision, the incomplete gamma integral in doubles, and gamma,
// factorial, beta, besselj, chebyt, legendre, polyval, linspace and mpc in
// doubles.
//
// E1(x) = integral from x to infinity of exp(-t)/t dt. Below x = 20 the
// series -gamma - ln x - sum (-x)^j / (j j!); from 20 on the continued
// fraction of exp(-x) E1(x) by Lentz's method.
#include "qv-engine/src/py/builtins.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/mp_arith.hpp"
#include "qv-engine/src/py/mp_series.hpp"
#include "qv-engine/src/py/pymath_core.hpp"
#include "qv-engine/src/py/pymp.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/text/num.hpp"

#include <cmath>
#include <string>

namespace qv {

// ---------------------------------------------------------------------------
// E1
// ---------------------------------------------------------------------------

namespace {

// A hundred decimal digits carry about 332 bits, which is why the precision accepted by mpmath_e1
// has to stay bounded.
constexpr std::string_view kEulerGamma =
    "0.5772156649015328606065120900824024310421593359399235988057672348848677267776646709369470632917467495";

// The value is first rounded to p64 bits. At a working precision of 53 bits or less it then leaves
// as a Float, otherwise as an Mpf.
PyResult e1_result(BigFloat e, std::uint64_t p64) {
    mp_round_in_place(e, p64);
    if (mp_precision() <= 53) return PyValue::from_float(bigfloat_to_f64(e));
    return mpf_value_from_bigfloat(std::move(e));
}

// The series below 20, at w bits.
PyResultOf<BigFloat> e1_series(const BigFloat& x, double d, std::uint64_t w, MpConstants& constants) {
    // t holds (-x)^j / j! and q is t / j. For x = 1 the q are -1, 1/4, -1/18 and so on, s tends to
    // about -0.7966, and -0.5772 - 0 + 0.7966 gives 0.2194.
    BigFloat gamma = parse_bigfloat(kEulerGamma, w, constants);
    BigFloat minus_x = mp_neg(x);
    BigFloat t = mp_from_i64(1, w);
    BigFloat s = mp_zero(w);
    double eps = std::ldexp(1.0, -static_cast<int>(w) - 4);
    for (std::int64_t j = 1;; ++j) {
        if (j >= 100000) return unsupported_error("mpmath.e1 series did not converge");
        BigFloat bj = mp_from_i64(j, w);
        t = mp_div(mp_mul(t, minus_x, w), bj, w);
        BigFloat q = mp_div(t, bj, w);
        s = mp_add(s, q, w);
        // The terms can grow until j passes x, so the stop test waits until then. It compares
        // sizes in doubles, which is enough to see that q no longer matters at w bits.
        if (static_cast<double>(j) > d) {
            double qd = std::fabs(bigfloat_to_f64(q));
            if (q.is_zero() || std::fabs(bigfloat_to_f64(s)) * eps >= qd) break;
        }
    }
    BigFloat ln_x(mp_facility_bits(w));
    mpfr_log(ln_x.get(), x.get(), MPFR_RNDN);
    return mp_sub(mp_sub(mp_neg(gamma), ln_x, w), s, w);
}

// The continued fraction from 20 on, at wc bits.
PyResultOf<BigFloat> e1_continued_fraction(const BigFloat& x, std::uint64_t wc, MpConstants& constants) {
    BigFloat one = mp_from_i64(1, wc);
    BigFloat two = mp_from_i64(2, wc);
    BigFloat b = mp_add(x, one, wc);
    // Lentz's method starts c at infinity; 1e300 stands in for it, so that a / c hardly counts in
    // the first step.
    BigFloat c = mp_from_f64(1e300, wc);
    BigFloat dd = mp_div(one, b, wc);
    BigFloat h = dd;
    double tol = std::ldexp(1.0, -static_cast<int>(wc));
    bool stopped = false;
    for (std::int64_t i = 1; i <= 99999; ++i) {
        // The fraction is 1/(x+1 - 1/(x+3 - 4/(x+5 - ...))): the numerators are -i*i and the
        // denominators rise by 2. At the last i the square is about 1e10, well inside 64 bits.
        BigFloat a = mp_from_i64(-(i * i), wc);
        b = mp_add(b, two, wc);
        dd = mp_div(one, mp_add(mp_mul(a, dd, wc), b, wc), wc);
        c = mp_add(b, mp_div(a, c, wc), wc);
        BigFloat del = mp_mul(c, dd, wc);
        h = mp_mul(h, del, wc);
        double change = bigfloat_to_f64(mp_sub(del, one, wc));
        // h is the product of the factors del, so it has settled once del is 1 to within the
        // tolerance.
        if (std::fabs(change) < tol) {
            stopped = true;
            break;
        }
    }
    if (!stopped) return unsupported_error("mpmath.e1 continued fraction did not converge");
    // h approximates exp(x) E1(x), so the factor exp(-x) is put back at the end.
    return mp_mul(h, mp_exp(mp_neg(x), wc, constants), wc);
}

}  // namespace

PyResult mpmath_e1(const PyValue& arg) {
    std::optional<BigFloat> converted = value_to_bigfloat(arg);
    if (!converted) return type_error("e1 of a non-number");
    const BigFloat& x = *converted;
    std::uint64_t p = mp_precision();
    std::uint64_t p64 = p > 64 ? p : 64;
    if (x.is_nan()) return e1_result(mp_nan(p64), p64);
    // The order of these tests matters. Zero comes before the negative test, so that -0.0 also
    // gives infinity, and the negative test comes before the infinite one, so that minus infinity
    // is refused and does not give 0. The precision limit comes last, so these special values work
    // at any precision.
    if (x.is_zero()) return e1_result(mp_inf(p64, false), p64);
    if (x.is_negative()) return unsupported_error("mpmath.e1 of a negative argument (complex)");
    if (x.is_inf()) return e1_result(mp_zero(p64), p64);
    if (p > 300) return unsupported_error("mpmath.e1 above 300 bits");

    double d = bigfloat_to_f64(x);
    // The series terms grow to about exp(x) while the result is about exp(-x), so about 2.9 bits
    // per unit of x cancel, and 3 are added. For x = 10 at 53 bits, k is 30 and w is 64 + 30 + 64
    // = 158. The fmin also keeps the cast in range for huge x.
    auto k = static_cast<std::uint64_t>(std::trunc(3 * std::fmin(d, 20)));
    std::uint64_t w = p64 + k + 64;
    MpConstantsBorrow constants;
    PyResultOf<BigFloat> e = d < 20 ? e1_series(x, d, w, constants.get())
                                    : e1_continued_fraction(x, p64 + 32, constants.get());
    if (!e.ok()) return std::move(e).failure();
    return e1_result(e.take(), p64);
}

// ---------------------------------------------------------------------------
// Incomplete gamma
// ---------------------------------------------------------------------------

std::pair<double, double> gamma_pq(double z, double x) {
    // The pair is (P, Q), the regularized lower and upper integrals, with P + Q = 1. Infinity
    // needs its own case, because log(x) * z - x would be infinity minus infinity.
    if (x <= 0) return {0.0, 1.0};
    if (x >= HUGE_VAL) return {1.0, 0.0};
    MathF64 lg = lgamma_f64(z);
    double lgz = lg.failure == MathFailure::none ? lg.value : HUGE_VAL;
    // This is x^z exp(-x) / gamma(z), formed from logarithms so that the power and gamma do not
    // overflow on their own. If lgamma fails, lgz is infinite and f becomes 0.
    double f = std::exp((std::log(x) * z - x) - lgz);
    // Below z + 1 each ratio x / y is under 1, so the series terms shrink from the start. For z =
    // 1 and x = 1 they are 1, 1/2, 1/6 and so on, their sum is e - 1, and P is 1 - 1/e.
    if (x < z + 1) {
        double term = 1 / z, sum = term, y = z;
        for (int n = 0; n < 100000; ++n) {
            y = y + 1;
            term = (x / y) * term;
            sum = sum + term;
            if (std::fabs(sum) * 1e-17 > std::fabs(term)) break;
        }
        double P = f * sum;
        return {P, 1 - P};
    }
    constexpr double tiny = 1e-300;
    // Here x is at least z + 1, so b starts at 2 or more and 1 / b is harmless. For z = 1 and x =
    // 2, h is 1/2, the first an is zero, del is 1, and Q is 2 exp(-2) / 2 = exp(-2).
    double b = x + 1 - z;
    double c = 1 / tiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i <= 99999; ++i) {
        double an = -i * (i - z);
        b = b + 2;
        double s = an * d + b;
        // Denominators near zero are replaced by tiny, so that Lentz's recurrence can go on
        // without dividing by zero.
        d = std::fabs(s) < tiny ? 1 / tiny : 1 / s;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        double del = c * d;
        h = h * del;
        if (std::fabs(del - 1) < 1e-17) break;
    }
    double Q = f * h;
    // Both branches compute one of the pair directly and get the other by subtraction from 1, so a
    // small value of the direct one keeps its digits.
    return {1 - Q, Q};
}

PyResultOf<double> gammainc_eval(bool regularized, double z, double a, double b) {
    // Written as a negated test so that a NaN order is refused too.
    if (!(z > 0)) return unsupported_error("mpmath.gammainc of an order <= 0");
    auto [pa, qa] = gamma_pq(z, a);
    auto [pb, qb] = gamma_pq(z, b);
    // The difference is taken between the smaller numbers. For z = 1, a = 40 and b infinite, both
    // P values round to 1 and would give 0, while qa - qb keeps exp(-40). With a above b the
    // result is negative.
    double D = pa < 0.5 ? pb - pa : qa - qb;
    if (regularized) return D;
    MathF64 g = gamma_f64(z);
    // This affects just the plain form: gamma(200) is too large for a double, though the
    // regularized value for z = 200 has already been found.
    if (g.failure != MathFailure::none) return overflow_error();
    return D * g.value;
}

// ---------------------------------------------------------------------------
// Special and polynomial functions in doubles
// ---------------------------------------------------------------------------

namespace {

PyError missing_argument(std::string_view name) {
    return type_error(std::string(name) + "() missing an argument");
}

// Declares var in the caller's scope and returns from the enclosing function when the conversion
// fails. It expands to two statements, so it cannot be the body of an if without braces.
#define QV_MP_FLOAT(var, expr)                                   \
    double var;                                                  \
    do {                                                         \
        auto var##_r = to_float(expr);                           \
        if (!var##_r.ok()) return std::move(var##_r).failure();  \
        var = var##_r.value();                                   \
    } while (0)

// The unsigned count of a double: fraction dropped, saturating, NaN and
// negatives 0.
std::uint64_t count_of(double d) {
    if (!(d > 0)) return 0;
    if (d >= 18446744073709551616.0) return UINT64_MAX;
    return static_cast<std::uint64_t>(d);
}

// "gamma(-1.0) is not defined" or "gamma(200.0) is too large for a float".
std::string undefined_or_too_large(const std::string& call, MathFailure failure) {
    return call + (failure == MathFailure::range ? " is too large for a float" : " is not defined");
}

PyResult beta_f64(const PyValue* args, std::size_t count) {
    // The first argument is read before the count is tested, so the caller must pass at least one;
    // a bad first argument is reported before a missing second.
    QV_MP_FLOAT(a, args[0]);
    if (count < 2) return missing_argument("beta");
    QV_MP_FLOAT(b, args[1]);
    double sign = 1.0;
    for (double g : {a, b, a + b}) {
        MathF64 r = gamma_f64(g);
        // An argument whose gamma is too large, such as 200, leaves the sign alone, since gamma is
        // positive there and lgamma below still gives its size. For beta(-0.5, 2) just gamma(-0.5)
        // is negative, and the result is -4.
        if (r.failure != MathFailure::none) continue;
        sign *= std::isnan(r.value) ? NAN : (std::signbit(r.value) ? -1.0 : 1.0);
    }
    double lg[3];
    const double at[3] = {a, b, a + b};
    for (int i = 0; i < 3; ++i) {
        MathF64 r = lgamma_f64(at[i]);
        if (r.failure != MathFailure::none) return value_error(undefined_or_too_large("beta(" + float_repr(a) + ", " + float_repr(b) + ")", r.failure));
        lg[i] = r.value;
    }
    return PyValue::from_float(sign * std::exp(lg[0] + lg[1] - lg[2]));
}

PyResult besselj_f64(const PyValue* args, std::size_t count) {
    QV_MP_FLOAT(n, args[0]);
    if (count < 2) return missing_argument("besselj");
    QV_MP_FLOAT(x, args[1]);
    // A NaN order fails the first comparison and an infinite one the second, so the cast to int
    // below is within range.
    if (n != std::trunc(n) || std::fabs(n) > 1000000) {
        return unsupported_error("mpmath.besselj of a non-integer order");
    }
    return PyValue::from_float(jn(static_cast<int>(n), x));
}

PyResult orthopoly_f64(bool legendre, std::string_view name, const PyValue* args, std::size_t count) {
    QV_MP_FLOAT(n, args[0]);
    if (n > 5000 || n < 0 || n != std::trunc(n)) {
        return unsupported_error("mpmath.orthogonal polynomial of this degree");
    }
    if (count < 2) return missing_argument(name);
    QV_MP_FLOAT(x, args[1]);
    // x is turned into an exact fraction, so the recurrence runs without rounding and the result
    // is rounded once at the end.
    auto exact = fraction_from_float(x);
    if (!exact.ok()) return std::move(exact).failure();
    return PyValue::from_float(orthopoly_eval(legendre, static_cast<std::uint64_t>(n), exact.value()));
}

PyResult polyval_f64(const PyValue* args, std::size_t count) {
    if (count < 2) return missing_argument("polyval");
    QV_MP_FLOAT(x, args[1]);
    auto coeffs = value_iter_to_vec(args[0]);
    if (!coeffs.ok()) return std::move(coeffs).failure();
    double acc = 0.0;
    for (const PyValue& c : coeffs.value()) {
        QV_MP_FLOAT(cv, c);
        // Horner's scheme from the highest power down: 1, -3, 2 at x = 3 gives 1, 0, 2. An empty
        // list gives 0.0.
        acc = acc * x + cv;
    }
    return PyValue::from_float(acc);
}

PyResult linspace_f64(const PyValue* args, std::size_t count) {
    QV_MP_FLOAT(a, args[0]);
    if (count < 2) return missing_argument("linspace");
    QV_MP_FLOAT(b, args[1]);
    if (count != 3) return missing_argument("linspace");
    QV_MP_FLOAT(nd, args[2]);
    std::uint64_t n = count_of(nd);
    // The limit is tested before memory is taken. Since count_of saturates, a huge count such as
    // 1e300 is refused and does not wrap.
    if (n > kLinspaceMaxPoints) {
        return value_error("linspace of " + value_repr(args[2]) + " points: at most " +
                           std::to_string(kLinspaceMaxPoints) + " points are made");
    }
    // One point is handled here because linspace_values would divide 0 by n - 1 = 0 and give NaN.
    if (n == 1) return list_value_new({PyValue::from_float(a)});
    std::vector<double> xs = linspace_values(a, b, n);
    return float_list_value_new(xs.data(), xs.size());
}

#undef QV_MP_FLOAT

}  // namespace

std::vector<double> linspace_values(double a, double b, std::uint64_t n) {
    std::vector<double> xs;
    // Without this return, n - 1 would wrap around for n = 0.
    if (n == 0) return xs;
    xs.reserve(n);
    double steps = static_cast<double>(n - 1);
    for (std::uint64_t i = 0; i < n; ++i) xs.push_back(static_cast<double>(i) * (b - a) / steps + a);
    return xs;
}

double orthopoly_eval(bool legendre, std::uint64_t n, const mpq_class& x) {
    // Three-term recurrence on exact fractions. At x = 1/2, degree 2 gives (3/4 - 1) / 2 = -1/8
    // for Legendre and 1/2 - 1 = -1/2 for Chebyshev. Degree 1 skips the loop and returns x.
    if (n == 0) return 1.0;
    mpq_class prev = 1, cur = x;
    for (std::uint64_t i = 1; i < n; ++i) {
        mpq_class next;
        if (legendre) {
            next = (mpq_class(2 * i + 1) * x * cur - mpq_class(i) * prev) / mpq_class(i + 1);
        } else {
            next = 2 * x * cur - prev;
        }
        prev = std::move(cur);
        cur = std::move(next);
    }
    return rational_to_f64_nearest(cur);
}

PyResult mpmath_mpc(const PyValue* args, std::size_t count) {
    PyError refused = type_error("unsupported operand for complex");
    if (count != 1 && count != 2) return refused;
    auto re = value_to_complex(args[0]);
    if (!re) return refused;
    if (count == 1) return PyValue::from_complex(re->real(), re->imag());
    auto im = value_to_complex(args[1]);
    if (!im) return refused;
    double real = re->real();
    double imag = im->real();
    // Two complex arguments combine as the first plus i times the second: 1+2i and 3+4i give 1 - 4
    // = -3 and 3 + 2 = 5. Real arguments skip this, as adding 0.0 would turn an imaginary part of
    // -0.0 into 0.0.
    if (args[1].is(PyTag::Complex)) real = real - im->imag();
    if (args[0].is(PyTag::Complex)) imag = imag + re->imag();
    return PyValue::from_complex(real, imag);
}

PyResult mpmath_special(std::string_view name, const PyValue* args, std::size_t count) {
    if (name == "gamma" || name == "factorial") {
        auto x = to_float(args[0]);
        if (!x.ok()) return std::move(x).failure();
        bool fact = name == "factorial";
        // factorial(x) is gamma(x + 1), so 5 gives gamma(6) = 120. The error text names the
        // caller's x, not the shifted value.
        MathF64 g = gamma_f64(fact ? x.value() + 1 : x.value());
        if (g.failure != MathFailure::none) {
            return value_error(undefined_or_too_large(std::string(name) + "(" + float_repr(x.value()) + ")", g.failure));
        }
        return PyValue::from_float(g.value);
    }
    if (name == "beta") return beta_f64(args, count);
    if (name == "besselj") return besselj_f64(args, count);
    if (name == "chebyt") return orthopoly_f64(false, name, args, count);
    if (name == "legendre") return orthopoly_f64(true, name, args, count);
    if (name == "polyval") return polyval_f64(args, count);
    if (name == "linspace") return linspace_f64(args, count);
    return unsupported_error("mpmath." + std::string(name));
}

}  // namespace qv

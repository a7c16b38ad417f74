// The eighteen elementary functions of the mpmath module on one
// multiprecision argument, at the working precision p (54 bits or more).
// exp, sin and cos are the program's own series; the others are MPFR's.
#include "qv-engine/src/py/mp_arith.hpp"
#include "qv-engine/src/py/mp_series.hpp"
#include "qv-engine/src/py/pymp.hpp"

#include <cmath>

namespace qv {

namespace {

// Each name here needs a branch of its own in mpmath_unary_mp. One listed without a branch would
// pass mpmath_is_unary_mp and then fail as unsupported.
constexpr std::string_view kUnaryNames[] = {
    "exp",  "log",  "sin",  "cos",  "tan",  "sec",  "csc",   "cot",   "sqrt",
    "asin", "acos", "atan", "sinh", "cosh", "tanh", "fabs", "expm1", "log1p",
};

// Fn is any MPFR function of the form (result, argument, rounding). The result is rounded to
// nearest at the size mp_facility_bits gives for p, since MPFR rounds to the precision of its
// target.
template <class Fn>
BigFloat facility(const BigFloat& x, std::uint64_t p, Fn fn) {
    BigFloat r(mp_facility_bits(p));
    fn(r.get(), x.get(), MPFR_RNDN);
    return r;
}

// The shared answer for arguments whose result would be complex, such as the log or square root of
// a number below zero.
PyError not_real() { return unsupported_error("mpc"); }

// expm1 and log1p with guard bits: up to 1154 more for the tiniest doubles.
PyResult expm1_log1p(bool is_expm1, const BigFloat& x, std::uint64_t p, MpConstants& constants) {
    if (x.is_zero()) return mpf_value_from_bigfloat(x);
    double d = bigfloat_to_f64(x);
    double ad = std::fabs(d);
    std::uint64_t g = 16;
    // Near zero, exp(x) - 1 and 1 + x cancel or lose about -log2|x| leading bits, so that many are
    // added. For x = 2^-20 and p = 54, g is 16 + 20 = 36 and q is 54 + 36 + 64 = 154.
    if (ad > 0 && ad < 1) g += static_cast<std::uint64_t>(std::ceil(-std::log2(ad)));
    std::uint64_t q = p + g + 64;
    BigFloat one = mp_one(q);
    BigFloat r(64);
    if (is_expm1) {
        r = mp_sub(mp_exp(x, q, constants), one, q);
    } else {
        BigFloat s = mp_add(x, one, q);
        // x = -1 makes the sum zero and gives the same infinity as log does at zero. Anything
        // below -1 has no real logarithm.
        if (s.is_zero()) return mpf_value_from_bigfloat(mp_inf(p, true));
        if (s.is_negative()) return not_real();
        r = facility(s, q, mpfr_log);
    }
    return mpf_value_from_bigfloat(std::move(r));
}

}  // namespace

bool mpmath_is_unary_mp(std::string_view name) {
    for (std::string_view n : kUnaryNames) {
        if (n.size() == name.size() && n == name) return true;
    }
    return false;
}

PyResult mpmath_unary_mp(std::string_view name, const BigFloat& x, std::uint64_t p) {
    // The borrow must outlive the reference taken from it, so it stays in scope for the whole
    // call.
    MpConstantsBorrow borrow;
    MpConstants& constants = borrow.get();
    auto done = [](BigFloat r) -> PyResult { return mpf_value_from_bigfloat(std::move(r)); };

    if (name == "exp") return done(mp_exp(x, p, constants));
    if (name == "sin") return done(mp_sin(x, p, constants));
    if (name == "cos") return done(mp_cos(x, p, constants));
    if (name == "log") {
        if (x.is_zero()) return done(mp_inf(p, true));
        if (x.is_negative()) return not_real();
        return done(facility(x, p, mpfr_log));
    }
    if (name == "sqrt") {
        // A zero of either sign is its own root; only numbers below zero
        // need a complex result.
        if (x.is_zero()) return done(x);
        if (x.is_negative()) return not_real();
        return done(facility(x, p, mpfr_sqrt));
    }
    if (name == "sec" || name == "csc" || name == "cot") {
        BigFloat s = mp_sin(x, p, constants);
        BigFloat c = mp_cos(x, p, constants);
        // sec is 1/cos, csc is 1/sin and cot is cos/sin, so only the denominator can fail. At x =
        // 0, csc and cot report a division by zero while sec gives 1.
        const BigFloat& den = name == "sec" ? c : s;
        if (den.is_zero()) return zero_division_error();
        return done(mp_div(name == "cot" ? c : mp_one(p), den, p));
    }
    // Real results exist only on [-1, 1]. An argument of 2 is answered like the log of a negative
    // number.
    if (name == "asin" || name == "acos") {
        if (std::fabs(bigfloat_to_f64(x)) > 1) return not_real();
        return done(facility(x, p, name == "asin" ? mpfr_asin : mpfr_acos));
    }
    if (name == "tan") return done(facility(x, p, mpfr_tan));
    if (name == "atan") return done(facility(x, p, mpfr_atan));
    if (name == "sinh") return done(facility(x, p, mpfr_sinh));
    if (name == "cosh") return done(facility(x, p, mpfr_cosh));
    if (name == "tanh") return done(facility(x, p, mpfr_tanh));
    if (name == "fabs") return done(mp_abs(x));
    if (name == "expm1") return expm1_log1p(true, x, p, constants);
    if (name == "log1p") return expm1_log1p(false, x, p, constants);
    // Reached only by a name that has no branch above.
    return unsupported_error("mpmath." + std::string(name));
}

}  // namespace qv

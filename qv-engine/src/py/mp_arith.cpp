/*
 * Puts Python's rules for zero, NaN and real-only domains on top of MPFR calls that round to
 * nearest. Runtime operators enter through mpf_binary_op, which chooses a precision with guard
 * bits, turns both operands into BigFloats and dispatches, with powers going on to mpf_power.
 * Symbolic functions enter through mp_apply_function, which reports a bad argument as an
 * EvalFailure, whereas the operators return a PyResult error. Nothing is kept between calls.
 */
#include "qv-engine/src/py/mp_arith.hpp"

#include "qv-engine/src/py/mp_series.hpp"
#include "qv-engine/src/py/text.hpp"

#include <cmath>
#include <string>
#include <utility>

namespace qv {

namespace {

// The operands may each have their own precision. MPFR rounds the exact result once, to the
// precision r was created with, which can be more than `bits`.
template <class Op>
BigFloat facility_binary(const BigFloat& a, const BigFloat& b, std::uint64_t bits, Op op) {
    BigFloat r(mp_facility_bits(bits));
    op(r.get(), a.get(), b.get(), MPFR_RNDN);
    return r;
}

}  // namespace

BigFloat mp_add(const BigFloat& a, const BigFloat& b, std::uint64_t bits) {
    return facility_binary(a, b, bits, mpfr_add);
}
BigFloat mp_sub(const BigFloat& a, const BigFloat& b, std::uint64_t bits) {
    return facility_binary(a, b, bits, mpfr_sub);
}
BigFloat mp_mul(const BigFloat& a, const BigFloat& b, std::uint64_t bits) {
    return facility_binary(a, b, bits, mpfr_mul);
}
BigFloat mp_div(const BigFloat& a, const BigFloat& b, std::uint64_t bits) {
    return facility_binary(a, b, bits, mpfr_div);
}

// Only the sign of the by-value copy changes, at the precision it already has, so no bit count is
// needed and nothing is rounded.
BigFloat mp_neg(BigFloat x) {
    mpfr_neg(x.get(), x.get(), MPFR_RNDN);
    return x;
}

BigFloat mp_abs(BigFloat x) {
    mpfr_abs(x.get(), x.get(), MPFR_RNDN);
    return x;
}

// Made at a whole word even below 64 bits: a NaN 1 would turn sec and csc
// into NaN at working precisions of 54 to 63 bits.
BigFloat mp_one(std::uint64_t bits) { return mp_from_i64(1, bits < 64 ? 64 : bits); }

BigFloat mp_from_bigint(const mpz_class& n, std::uint64_t p) {
    // Raising p to 64 keeps a small n from becoming NaN: 7 at p = 50 is made at 64 bits and stays
    // 7.
    if (mpz_fits_slong_p(n.get_mpz_t())) return mp_from_i64(n.get_si(), p < 64 ? 64 : p);
    // Beyond 64 bits: the same number as reading its decimal text.
    BigFloat x(mp_facility_bits(p));
    mpfr_set_z(x.get(), n.get_mpz_t(), MPFR_RNDN);
    return x;
}

// The constants go unused, as MPFR computes the whole power itself.
BigFloat mp_pow(const BigFloat& x, const BigFloat& y, std::uint64_t p, MpConstants&) {
    return facility_binary(x, y, p, mpfr_pow);
}

// ---------------------------------------------------------------------------
// Functions by code
// ---------------------------------------------------------------------------

namespace {

template <class Fn>
BigFloat facility_unary(const BigFloat& x, std::uint64_t p, Fn fn) {
    BigFloat r(mp_facility_bits(p));
    fn(r.get(), x.get(), MPFR_RNDN);
    return r;
}

}  // namespace

// Codes 0 to 14 stand for sin, cos, tan, sec, csc, cot, asin, acos, atan, sinh, cosh, tanh, exp,
// log and Abs. Another code gives NaN, not a failure.
MpApplied mp_apply_function(int code, const BigFloat& x, std::uint64_t p, MpConstants& constants) {
    switch (code) {
    case 0: return mp_sin(x, p, constants);
    case 1: return mp_cos(x, p, constants);
    case 2: return facility_unary(x, p, mpfr_tan);
    case 3: return mp_div(mp_one(p), mp_cos(x, p, constants), p);
    case 4: {
        BigFloat s = mp_sin(x, p, constants);
        // Tested before dividing because MPFR answers 1/0 with an infinity, which would hide the
        // pole: csc at 0 has to end as ZeroDivision.
        if (s.is_zero()) return EvalFailure::ZeroDivision;
        return mp_div(mp_one(p), s, p);
    }
    case 5: {
        BigFloat s = mp_sin(x, p, constants);
        if (s.is_zero()) return EvalFailure::ZeroDivision;
        return mp_div(mp_cos(x, p, constants), s, p);
    }
    case 6:
    case 7: {
        // A NaN compares false here, so it passes on to the next test and comes back as NaN
        // instead of NonReal.
        if (std::fabs(bigfloat_to_f64(x)) > 1) return EvalFailure::NonReal;
        if (x.is_nan()) return mp_nan(p);
        return facility_unary(x, p, code == 6 ? mpfr_asin : mpfr_acos);
    }
    case 8: return facility_unary(x, p, mpfr_atan);
    case 9: return facility_unary(x, p, mpfr_sinh);
    case 10: return facility_unary(x, p, mpfr_cosh);
    case 11: return facility_unary(x, p, mpfr_tanh);
    case 12: return mp_exp(x, p, constants);
    case 13: {
        if (x.is_nan()) return mp_nan(p);
        if (x.is_inf() && !x.is_negative()) return mp_inf(p, false);
        // Minus infinity also ends here, since the test above lets only plus infinity out.
        if (x.is_negative()) return EvalFailure::NonReal;
        if (x.is_zero()) return mp_inf(p, true);
        return facility_unary(x, p, mpfr_log);
    }
    case 14: {
        if (x.is_nan()) return mp_nan(p);
        if (x.is_inf()) return mp_inf(p, false);
        return mp_abs(x);
    }
    default: return mp_nan(p);
    }
}

// ---------------------------------------------------------------------------
// Operator paths
// ---------------------------------------------------------------------------

namespace {

// x ** n by squaring and multiplying, every product rounded at `bits`.
BigFloat power_by_squaring(const BigFloat& x, std::uint64_t n, std::uint64_t bits) {
    // For n = 5 (binary 101) the result becomes x, the base goes to x^2 and then x^4, and the last
    // round gives x * x^4. With n = 0 the loop is skipped and the result is 1 for every x, even
    // NaN.
    BigFloat result = mp_from_i64(1, bits);
    BigFloat base(x);
    while (n != 0) {
        if ((n & 1) != 0) result = mp_mul(result, base, bits);
        n >>= 1;
        // The squaring after the last bit is skipped, as nothing would use it.
        if (n != 0) base = mp_mul(base, base, bits);
    }
    return result;
}

PyResult mpf_power(const BigFloat& x, const BigFloat& e, std::uint64_t bits) {
    double ed = bigfloat_to_f64(e);
    bool finite_zero = x.is_zero();
    // Below 1e9 an integer converts to double and int64 exactly, and squaring takes at most 30
    // rounds. Larger integers go on with the fractional exponents below.
    if (!e.is_nan() && !e.is_inf() && mpfr_integer_p(e.get()) && std::fabs(ed) < 1e9) {
        auto n = static_cast<std::int64_t>(ed);
        if (finite_zero && n < 0) return zero_division_error();
        if (n >= 0) return mpf_value_from_bigfloat(power_by_squaring(x, static_cast<std::uint64_t>(n), bits));
        BigFloat positive = power_by_squaring(x, static_cast<std::uint64_t>(-n), bits);
        // A negative exponent is the reciprocal of the positive power: 2 ** -3 computes 8, then
        // 1/8 = 0.125.
        return mpf_value_from_bigfloat(mp_div(mp_from_i64(1, bits), positive, bits));
    }
    // NaN is excluded first because mpfr_sgn has no meaningful sign for it. A negative base gets
    // here with any exponent that the integer branch did not take.
    if (!x.is_nan() && mpfr_sgn(x.get()) < 0) {
        return unsupported_error("a complex power (mpc) of a negative mpf");
    }
    if (finite_zero) {
        if (!e.is_nan() && mpfr_sgn(e.get()) < 0) return zero_division_error();
        return mpf_value_from_bigfloat(mp_zero(bits));
    }
    MpConstantsBorrow constants;
    return mpf_value_from_bigfloat(mp_pow(x, e, bits, constants.get()));
}

// An operand's number: an Mpf's own, read in place; any other kind converted.
struct Operand {
    std::optional<BigFloat> converted;
    // Points either into the runtime value or into this object's own `converted`. An Operand must
    // therefore not outlive its value, nor be copied, as the copy would still point into the
    // source.
    const BigFloat* number = nullptr;

    explicit Operand(const PyValue& v) {
        if (v.is(PyTag::Mpf)) {
            number = &v.as_mpf().value.number;
        } else if ((converted = value_to_bigfloat(v))) {
            number = &*converted;
        }
    }
    explicit operator bool() const { return number != nullptr; }
    const BigFloat& operator*() const { return *number; }
    const BigFloat* operator->() const { return number; }
};

}  // namespace

PyResult mpf_binary_op(const PyValue& a, const PyValue& b, std::string_view op) {
    if (!a.is(PyTag::Mpf) && !b.is(PyTag::Mpf)) return py_not_applicable;
    // Checked before conversion, so that a Complex operand leads to "not applicable" and not to
    // the Type error below.
    if (a.is(PyTag::Complex) || b.is(PyTag::Complex)) return py_not_applicable;
    Operand x(a);
    Operand y(b);
    if (!x || !y) return type_error("unsupported operand type(s) for " + std::string(op));
    std::uint64_t working = mp_precision();
    // At a working precision of 53 this gives 117 bits, at 200 it gives 264. The 64 extra bits
    // absorb the rounding of intermediate products in a power before the final rounding, and keep
    // the count above the 64 that mp_from_i64 needs.
    std::uint64_t bits = (working > 53 ? working : 53) + 64;
    if (op == "+") return mpf_value_from_bigfloat(mp_add(*x, *y, bits));
    if (op == "-") return mpf_value_from_bigfloat(mp_sub(*x, *y, bits));
    if (op == "*") return mpf_value_from_bigfloat(mp_mul(*x, *y, bits));
    if (op == "/") {
        // MPFR would return an infinity or NaN here, where Python raises an error.
        if (y->is_zero()) return zero_division_error();
        return mpf_value_from_bigfloat(mp_div(*x, *y, bits));
    }
    if (op == "**") return mpf_power(*x, *y, bits);
    return py_not_applicable;
}

PyValue mpf_neg_value(const PyValue& a) { return mpf_value_from_bigfloat(mp_neg(a.as_mpf().value.number)); }

PyValue mpf_abs_value(const PyValue& a) { return mpf_value_from_bigfloat(mp_abs(a.as_mpf().value.number)); }

}  // namespace qv

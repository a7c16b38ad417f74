#include "qv-engine/src/py/op_paths.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/services.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace qv {

// ---------------------------------------------------------------------------
// Multiprecision path
// ---------------------------------------------------------------------------

namespace {

// x ** n (n >= 0) by squaring, every product rounded to `bits`.
BigFloat mpf_pow_whole(const BigFloat& x, unsigned long n, mpfr_prec_t bits) {
    BigFloat result(bits);
    mpfr_set_ui(result.get(), 1, MPFR_RNDN);
    BigFloat base(bits);
    mpfr_set(base.get(), x.get(), MPFR_RNDN);
    while (n != 0) {
        if (n & 1) mpfr_mul(result.get(), result.get(), base.get(), MPFR_RNDN);
        n >>= 1;
        if (n != 0) mpfr_sqr(base.get(), base.get(), MPFR_RNDN);
    }
    return result;
}

// x ** e at `bits`; the result or an error.
PyResultOf<BigFloat> mpf_power(const BigFloat& x, const BigFloat& e, mpfr_prec_t bits) {
    bool whole = mpfr_number_p(e.get()) && mpfr_integer_p(e.get()) && std::fabs(bigfloat_to_f64(e)) < 1e9;
    if (whole) {
        long n = mpfr_get_si(e.get(), MPFR_RNDN);
        if (mpfr_zero_p(x.get()) && n < 0) return zero_division_error();
        BigFloat p = mpf_pow_whole(x, static_cast<unsigned long>(std::labs(n)), bits);
        if (n >= 0) return p;
        BigFloat r(bits);
        mpfr_ui_div(r.get(), 1, p.get(), MPFR_RNDN);
        return r;
    }
    if (!mpfr_nan_p(x.get()) && mpfr_sgn(x.get()) < 0)
        return unsupported_error("a complex power (mpc) of a negative mpf");
    if (mpfr_zero_p(x.get())) {
        if (!mpfr_nan_p(e.get()) && mpfr_sgn(e.get()) < 0) return zero_division_error();
        BigFloat zero(bits);
        mpfr_set_zero(zero.get(), 1);
        return zero;
    }
    // The power with a fractional exponent uses the multiprecision module's
    // own series and constants, which this build does not have yet.
    return unsupported_error("mpmath.power");
}

}  // namespace

PyResult mpf_binary_op(const PyValue& a, const PyValue& b, std::string_view op) {
    if (!a.is(PyTag::Mpf) && !b.is(PyTag::Mpf)) return py_not_applicable;
    if (a.is(PyTag::Complex) || b.is(PyTag::Complex)) return py_not_applicable;
    std::optional<BigFloat> x = value_to_bigfloat(a);
    std::optional<BigFloat> y = value_to_bigfloat(b);
    if (!x || !y) return type_error("unsupported operand type(s) for " + std::string(op));
    long working = mp_context().precision;
    mpfr_prec_t bits = (working > 53 ? working : 53) + 64;
    BigFloat r(bits);
    if (op == "+") {
        mpfr_add(r.get(), x->get(), y->get(), MPFR_RNDN);
    } else if (op == "-") {
        mpfr_sub(r.get(), x->get(), y->get(), MPFR_RNDN);
    } else if (op == "*") {
        mpfr_mul(r.get(), x->get(), y->get(), MPFR_RNDN);
    } else if (op == "/") {
        if (mpfr_zero_p(y->get())) return zero_division_error();
        mpfr_div(r.get(), x->get(), y->get(), MPFR_RNDN);
    } else if (op == "**") {
        auto p = mpf_power(*x, *y, bits);
        if (!p.ok()) return std::move(p).failure();
        r = p.take();
    } else {
        return py_not_applicable;
    }
    return mpf_value_from_bigfloat(r);
}

// ---------------------------------------------------------------------------
// Symbolic path
// ---------------------------------------------------------------------------

namespace {

bool is_zero_number(const SymRef& e) { return sym_is_number(*e) && sgn(sym_number_value(*e)) == 0; }

// Both sides as expressions (a Poly as its expression, numbers exactly).
PyResult sym_general(const PyValue& a, const PyValue& b, std::string_view op) {
    auto x = value_to_sym_expr(a);
    if (!x.ok()) return std::move(x).failure();
    auto y = value_to_sym_expr(b);
    if (!y.ok()) return std::move(y).failure();
    const SymRef& ex = x.value();
    const SymRef& ey = y.value();
    if (op == "+") return sym_value_new(sym_add(ex, ey));
    if (op == "-") return sym_value_new(sym_sub(ex, ey));
    if (op == "*") return sym_value_new(sym_mul(ex, ey));
    if (op == "/") return sym_value_new(is_zero_number(ey) ? sym_complex_infinity() : sym_div(ex, ey));
    return sym_value_new(sym_pow(ex, ey));
}

PyResult poly_binary_op(const PyValue& a, const PyValue& b, std::string_view op) {
    const std::string& g = (a.is(PyTag::Poly) ? a : b).as_poly().value.generator;
    if (op == "+" || op == "-" || op == "*") {
        std::optional<Poly> pa = value_to_poly(g, a);
        std::optional<Poly> pb = value_to_poly(g, b);
        if (pa && pb) {
            if (op == "+") return poly_value_new(poly_add_coeffs(*pa, pb->coeffs));
            if (op == "-") return poly_value_new(poly_add_coeffs(*pa, poly_neg(*pb).coeffs));
            return poly_value_new(poly_mul_coeffs(*pa, pb->coeffs));
        }
    } else if (op == "**" && a.is(PyTag::Poly)) {
        SymRef e = value_to_rational(b);
        if (e && sym_is_number(*e)) {
            const mpq_class& n = sym_number_value(*e);
            if (n.get_den() == 1 && sgn(n) >= 0 && n <= 512)
                return poly_value_new(poly_pow(a.as_poly().value, static_cast<unsigned>(n.get_num().get_ui())));
        }
    }
    return sym_general(a, b, op);
}

}  // namespace

PyResult sym_binary_op(const PyValue& a, const PyValue& b, std::string_view op) {
    if (a.is(PyTag::Poly) || b.is(PyTag::Poly)) return poly_binary_op(a, b, op);
    if (!a.is(PyTag::Sym) && !b.is(PyTag::Sym)) return py_not_applicable;
    SymRef x = value_to_rational(a);
    SymRef y = value_to_rational(b);
    if (!x || !y) return type_error("unsupported operand for " + std::string(op));
    if (op == "+") return sym_value_new(sym_add(x, y));
    if (op == "-") return sym_value_new(sym_sub(x, y));
    if (op == "*") return sym_value_new(sym_mul(x, y));
    if (op == "/") return sym_value_new(is_zero_number(y) ? sym_complex_infinity() : sym_div(x, y));
    return sym_value_new(sym_pow(x, y));
}

}  // namespace qv

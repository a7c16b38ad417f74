/*
 * Evaluates +, -, *, / and ** when an operand is symbolic or a polynomial. A polynomial operand
 * leads to poly_binary_op, which tries to compute on coefficients and hands whatever it cannot
 * keep polynomial to sym_general; other symbolic pairs are converted and combined directly in
 * sym_binary_op. The operator is matched by its text, and any text other than the first four is
 * taken as a power, so callers must pass one of the five.
 */
#include "qv-engine/src/py/op_paths.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/services.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace qv {

// The multiprecision path, mpf_binary_op, is built with the multiprecision
// numbers (py/mp_arith.cpp).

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
    // A divisor that is the number zero yields complex infinity as a value, not a division error.
    // Only a literal number is caught; other expressions go to sym_div as they are.
    if (op == "/") return sym_value_new(is_zero_number(ey) ? sym_complex_infinity() : sym_div(ex, ey));
    return sym_value_new(sym_pow(ex, ey));
}

PyResult poly_binary_op(const PyValue& a, const PyValue& b, std::string_view op) {
    // With two polynomials the left one's generator is used, and the right one must convert to it.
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
            // The range is tested on the exact rational before the narrowing cast, so get_ui loses
            // nothing: 512 is expanded, while 513, -1 and 1/2 fall through to sym_general.
            if (n.get_den() == 1 && sgn(n) >= 0 && n <= 512)
                return poly_value_new(poly_pow(a.as_poly().value, static_cast<unsigned>(n.get_num().get_ui())));
        }
    }
    return sym_general(a, b, op);
}

}  // namespace

PyResult sym_binary_op(const PyValue& a, const PyValue& b, std::string_view op) {
    if (a.is(PyTag::Poly) || b.is(PyTag::Poly)) return poly_binary_op(a, b, op);
    // Not an error: the caller goes on to its next path, as value_pow does.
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

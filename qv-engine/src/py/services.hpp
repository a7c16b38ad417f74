// What the value runtime uses of the multiprecision numbers and of the
// symbolic expressions. The multiprecision numbers, their Mpf values and the
// operator paths for them come from py/mp_number.hpp and py/mp_arith.hpp; the
// mpmath module from py/pymp.hpp. The bodies of Sym and Poly values are
// declared here; the operations on them are the symbolic module's (sym/).
//
// [SECTION] Multiprecision numbers
// [SECTION] Symbolic expressions
#pragma once

#include "qv-engine/src/py/mp_arith.hpp"
#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/py/value.hpp"

#include <gmpxx.h>
#include <mpfr.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Multiprecision numbers
// ---------------------------------------------------------------------------

// The numbers, Mpf values, working precision and conversions live in
// py/mp_number.hpp; the operator paths for Mpf operands in py/mp_arith.hpp.

// The exact product of a big integer and a 64-bit integer.
mpz_class bigint_mul_i64(const mpz_class& a, std::int64_t b);
// log2 of a positive finite double.
double log2_double_double(double x);
// A call of a multiprecision module function by name.
PyResult mpmath_call(std::string_view name, const PyValue* args, std::size_t count,
                     const KwArg* kwargs, std::size_t kwcount);

// ---------------------------------------------------------------------------
// [SECTION] Symbolic expressions
// ---------------------------------------------------------------------------

// A node of a symbolic expression; its layout belongs to the symbolic module.
struct SymExpr;
using SymRef = std::shared_ptr<const SymExpr>;

struct PySymBox : PyBox {
    SymRef expr;
};

// The body of a Poly value: exact coefficients, lowest power first (empty for
// the zero polynomial), the generator's name, and symbolic coefficients when
// not all of them are rational.
struct Poly {
    std::vector<mpq_class> coeffs;
    std::string generator;
    std::optional<std::vector<SymRef>> sym_coeffs;
};

struct PyPolyBox : PyBox {
    Poly value;
};

// Number nodes hold an exact rational; every other node kind goes through the
// operations below.
bool sym_is_number(const SymExpr& e);
// The rational of a number node (requires sym_is_number).
const mpq_class& sym_number_value(const SymExpr& e);

bool sym_expr_eq(const SymExpr& a, const SymExpr& b);
// The double value with no symbol bound, or nothing.
std::optional<double> sym_eval_f64(const SymExpr& e);
std::vector<SymRef> free_symbols(const SymExpr& e);
std::string sym_to_text(const SymExpr& e);
SymRef poly_to_expr(const Poly& p);
// Type "cannot use {} as an expression" for the kinds that are not numbers,
// Sym or Poly.
PyResultOf<SymRef> value_to_sym_expr(const PyValue& v);
std::optional<Poly> value_to_poly(std::string_view generator, const PyValue& v);
Poly poly_add_coeffs(const Poly& a, const std::vector<mpq_class>& b);
Poly poly_mul_coeffs(const Poly& a, const std::vector<mpq_class>& b);
Poly poly_neg(const Poly& a);
Poly poly_pow(const Poly& a, unsigned exponent);
SymRef sym_add(const SymRef& a, const SymRef& b);
SymRef sym_sub(const SymRef& a, const SymRef& b);
SymRef sym_mul(const SymRef& a, const SymRef& b);
SymRef sym_mul_list(const std::vector<SymRef>& factors);
SymRef sym_add_list(const std::vector<SymRef>& terms);
SymRef sym_div(const SymRef& a, const SymRef& b);
SymRef sym_neg(const SymRef& a);
SymRef sym_pow(const SymRef& base, const SymRef& exponent);
// A reduced rational number node.
SymRef sym_rational(const mpz_class& numerator, const mpz_class& denominator);
SymRef sym_complex_infinity();
PyValue sym_value_new(SymRef e);
PyValue poly_value_new(Poly p);
std::vector<PyValue> sym_vec_to_values(const std::vector<SymRef>& exprs);
PyResult sym_apply_function(std::string_view name, const PyValue* args, std::size_t count);
PyResult sym_integrate(const SymRef& e, const PyValue* args, std::size_t count);
SymRef poly_eval(const std::vector<mpq_class>& coeffs, const mpq_class& point);
std::vector<SymRef> poly_all_coeffs(const std::vector<mpq_class>& coeffs);
Poly poly_monic(const Poly& p);
Poly poly_diff(const Poly& p);
Poly poly_integrate(const Poly& p);
Poly poly_sqf_part(const Poly& p);
struct PolySqfList {
    SymRef leading;
    std::vector<std::pair<Poly, std::int64_t>> factors;
};
PolySqfList poly_sqf_list(const Poly& p);
PyValue sqf_factors_to_values(const std::vector<std::pair<Poly, std::int64_t>>& factors);
// The methods of a Sym value and of a Poly value, called by name.
PyResult sym_call_method(const PyValue& receiver, std::string_view name, const PyValue* args, std::size_t count);
PyResult poly_call_method(const PyValue& receiver, std::string_view name, const PyValue* args, std::size_t count);
PyError err_eval_needs_point();
PyError type_error_new(std::string text);

// Accessors of the Sym and Poly bodies.
inline PySymBox& PyValue::as_sym() const {
    assert(tag_ == PyTag::Sym);
    return *static_cast<PySymBox*>(payload_.r.box);
}
inline PyPolyBox& PyValue::as_poly() const {
    assert(tag_ == PyTag::Poly);
    return *static_cast<PyPolyBox*>(payload_.r.box);
}

}  // namespace qv

// Two numeric helpers of the runtime are here; the multiprecision numbers
// live in py/mp_*.cpp and the mpmath module in py/pymp*.cpp. The symbolic
// module is not part of this build yet, so its operations answer as
// unsupported. No Sym or Poly value can be made
// until it is, so the symbolic entry points below are unreachable from
// ordinary values.
#include "qv-engine/src/py/services.hpp"

#include "qv-engine/src/platform/panic.hpp"

#include <cmath>
#include <utility>

namespace qv {

// ---------------------------------------------------------------------------
// Multiprecision numbers
// ---------------------------------------------------------------------------

mpz_class bigint_mul_i64(const mpz_class& a, std::int64_t b) {
    mpz_class r;
    mpz_mul_si(r.get_mpz_t(), a.get_mpz_t(), b);
    return r;
}

double log2_double_double(double x) { return std::log2(x); }


// ---------------------------------------------------------------------------
// Symbolic expressions (module not built)
// ---------------------------------------------------------------------------

namespace {

[[noreturn]] void no_symbolic_module() {
    panic("symbolic expressions are not part of this build");
}

}  // namespace

bool sym_is_number(const SymExpr&) { no_symbolic_module(); }
const mpq_class& sym_number_value(const SymExpr&) { no_symbolic_module(); }
bool sym_expr_eq(const SymExpr&, const SymExpr&) { no_symbolic_module(); }
std::optional<double> sym_eval_f64(const SymExpr&) { return std::nullopt; }
std::vector<SymRef> free_symbols(const SymExpr&) { no_symbolic_module(); }
std::string sym_to_text(const SymExpr&) { no_symbolic_module(); }
SymRef poly_to_expr(const Poly&) { no_symbolic_module(); }

PyResultOf<SymRef> value_to_sym_expr(const PyValue& v) {
    if (v.tag() == PyTag::Sym) return v.as_sym().expr;
    return type_error("cannot use " + std::string(value_type_name(v)) + " as an expression");
}

std::optional<Poly> value_to_poly(std::string_view, const PyValue& v) {
    if (v.tag() == PyTag::Poly) return v.as_poly().value;
    return std::nullopt;
}

Poly poly_add_coeffs(const Poly&, const std::vector<mpq_class>&) { no_symbolic_module(); }
Poly poly_mul_coeffs(const Poly&, const std::vector<mpq_class>&) { no_symbolic_module(); }
Poly poly_neg(const Poly&) { no_symbolic_module(); }
Poly poly_pow(const Poly&, unsigned) { no_symbolic_module(); }
SymRef sym_add(const SymRef&, const SymRef&) { no_symbolic_module(); }
SymRef sym_sub(const SymRef&, const SymRef&) { no_symbolic_module(); }
SymRef sym_mul(const SymRef&, const SymRef&) { no_symbolic_module(); }
SymRef sym_mul_list(const std::vector<SymRef>&) { no_symbolic_module(); }
SymRef sym_add_list(const std::vector<SymRef>&) { no_symbolic_module(); }
SymRef sym_div(const SymRef&, const SymRef&) { no_symbolic_module(); }
SymRef sym_neg(const SymRef&) { no_symbolic_module(); }
SymRef sym_pow(const SymRef&, const SymRef&) { no_symbolic_module(); }
SymRef sym_rational(const mpz_class&, const mpz_class&) { return nullptr; }
SymRef sym_complex_infinity() { no_symbolic_module(); }

PyValue sym_value_new(SymRef e) {
    auto* box = new PySymBox;
    box->expr = std::move(e);
    return PyValue::from_box(PyTag::Sym, box);
}

PyValue poly_value_new(Poly p) {
    auto* box = new PyPolyBox;
    box->value = std::move(p);
    return PyValue::from_box(PyTag::Poly, box);
}

std::vector<PyValue> sym_vec_to_values(const std::vector<SymRef>& exprs) {
    std::vector<PyValue> out;
    out.reserve(exprs.size());
    for (const SymRef& e : exprs) out.push_back(sym_value_new(e));
    return out;
}

PyResult sym_apply_function(std::string_view name, const PyValue*, std::size_t) {
    return unsupported_error(std::string(name));
}

PyResult sym_integrate(const SymRef&, const PyValue*, std::size_t) {
    return unsupported_error("integrate");
}

SymRef sym_expand(const SymRef&) { no_symbolic_module(); }
SymRef sym_subs(const SymRef&, const std::vector<SymSubsPair>&) { no_symbolic_module(); }

PyResultOf<std::vector<SymSubsPair>> subs_pairs_from_args(
    const std::vector<std::pair<PyValue, PyValue>>& entries) {
    if (entries.empty()) return std::vector<SymSubsPair>{};
    return unsupported_error("subs");
}

PyResultOf<SymRef> expect_symbol(const PyValue&) { return type_error("a variable is expected"); }
SymRef poly_eval(const std::vector<mpq_class>&, const mpq_class&) { no_symbolic_module(); }
std::vector<SymRef> poly_all_coeffs(const std::vector<mpq_class>&) { no_symbolic_module(); }
Poly poly_monic(const Poly&) { no_symbolic_module(); }
Poly poly_diff(const Poly&) { no_symbolic_module(); }
Poly poly_integrate(const Poly&) { no_symbolic_module(); }
Poly poly_sqf_part(const Poly&) { no_symbolic_module(); }
PolySqfList poly_sqf_list(const Poly&) { no_symbolic_module(); }
PyValue sqf_factors_to_values(const std::vector<std::pair<Poly, std::int64_t>>&) { no_symbolic_module(); }
PyError err_eval_needs_point() { return type_error("eval() needs a point"); }
PyError type_error_new(std::string text) { return type_error(std::move(text)); }

}  // namespace qv

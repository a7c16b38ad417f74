// Two numeric helpers of the runtime and the makers of Sym and Poly values;
// the multiprecision numbers live in py/mp_*.cpp, the mpmath module in
// py/pymp*.cpp and the symbolic module in sym/.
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
// Symbolic values (the module itself is in sym/)
// ---------------------------------------------------------------------------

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

PyError err_eval_needs_point() { return type_error("eval() needs a point"); }
PyError type_error_new(std::string text) { return type_error(std::move(text)); }

}  // namespace qv

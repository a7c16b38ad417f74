/*
 * Does exact arithmetic on polynomials in one named generator. An exact polynomial is a dense list
 * of rationals, lowest power first and without trailing zeros, so its size less one is the degree
 * and the empty list is zero; make_poly restores this after each computation. Values and
 * expressions come in through value_to_poly and expr_to_poly, poly_call_method picks an operation
 * by name, and poly_to_expr leads back to expressions. Polynomials with symbolic coefficients keep
 * them in sym_coeffs and support only a few methods.
 */
#include "qv-engine/src/sym/poly.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/sym/build.hpp"
#include "qv-engine/src/sym/calculus.hpp"

#include <cmath>

namespace qv {

namespace {

void trim(std::vector<mpq_class>& c) {
    while (!c.empty() && sgn(c.back()) == 0) c.pop_back();
}

Poly make_poly(std::string generator, std::vector<mpq_class> coeffs) {
    trim(coeffs);
    return Poly{std::move(coeffs), std::move(generator), std::nullopt};
}

}  // namespace

Poly poly_from_coeffs(std::string_view generator, std::vector<mpq_class> coeffs) {
    return make_poly(std::string(generator), std::move(coeffs));
}

// q must hold coefficients in p's generator, since the result takes that name. Leading terms may
// cancel, as in x^2 + x plus -x^2, and make_poly then cuts the list back to that of x.
Poly poly_add_coeffs(const Poly& p, const std::vector<mpq_class>& q) {
    std::vector<mpq_class> r(std::max(p.coeffs.size(), q.size()));
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (i < p.coeffs.size()) r[i] += p.coeffs[i];
        if (i < q.size()) r[i] += q[i];
    }
    return make_poly(p.generator, std::move(r));
}

Poly poly_neg(const Poly& p) {
    std::vector<mpq_class> r = p.coeffs;
    for (mpq_class& c : r) c = -c;
    return make_poly(p.generator, std::move(r));
}

Poly poly_mul_coeffs(const Poly& p, const std::vector<mpq_class>& q) {
    // Two empty lists would make the size below wrap around, as 0 + 0 - 1 is computed unsigned.
    if (p.coeffs.empty() || q.empty()) return make_poly(p.generator, {});
    std::vector<mpq_class> r(p.coeffs.size() + q.size() - 1);
    for (std::size_t i = 0; i < p.coeffs.size(); ++i) {
        for (std::size_t j = 0; j < q.size(); ++j) r[i + j] += p.coeffs[i] * q[j];
    }
    return make_poly(p.generator, std::move(r));
}

Poly poly_pow(const Poly& p, unsigned n) {
    Poly acc = make_poly(p.generator, {mpq_class(1)});
    for (unsigned i = 0; i < n; ++i) acc = poly_mul_coeffs(acc, p.coeffs);
    return acc;
}

// b must be nonempty with a nonzero last entry, since each step divides by it. Long division runs
// from the top power down: x^2 + 1 by x + 1 is [1, 0, 1] by [1, 1], where q[1] = 1 leaves [1, -1,
// 0] and q[0] = -1 leaves [2, 0, 0], so the quotient is x - 1 and the remainder 2.
PolyDivMod poly_divmod(const Poly& a, const std::vector<mpq_class>& b) {
    if (a.coeffs.size() < b.size()) return {make_poly(a.generator, {}), a};
    std::vector<mpq_class> r = a.coeffs;
    std::vector<mpq_class> q(a.coeffs.size() - b.size() + 1);
    const mpq_class& lead = b.back();
    for (std::size_t i = q.size(); i-- > 0;) {
        q[i] = r[i + b.size() - 1] / lead;
        for (std::size_t j = 0; j < b.size(); ++j) r[i + j] -= q[i] * b[j];
    }
    return {make_poly(a.generator, std::move(q)), make_poly(a.generator, std::move(r))};
}

Poly poly_monic(const Poly& p) {
    if (p.coeffs.empty()) return p;
    std::vector<mpq_class> r = p.coeffs;
    mpq_class inv = 1 / p.coeffs.back();
    for (mpq_class& c : r) c *= inv;
    return make_poly(p.generator, std::move(r));
}

// Euclid's algorithm: the remainder is shorter than b in each round, so the loop ends, and the
// monic form makes the answer unique. If b is zero the result is a made monic; if both are zero it
// is zero.
Poly poly_gcd(Poly a, Poly b) {
    while (!b.coeffs.empty()) {
        Poly r = poly_divmod(a, b.coeffs).remainder;
        a = std::move(b);
        b = std::move(r);
    }
    return poly_monic(a);
}

Poly poly_diff(const Poly& p) {
    if (p.coeffs.size() < 2) return make_poly(p.generator, {});
    std::vector<mpq_class> r(p.coeffs.size() - 1);
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = mpq_class(static_cast<long>(i + 1)) * p.coeffs[i + 1];
    return make_poly(p.generator, std::move(r));
}

// The constant of integration is 0, as r[0] keeps its initial value: 6x, held as [0, 6], becomes
// [0, 0, 3].
Poly poly_integrate(const Poly& p) {
    if (p.coeffs.empty()) return make_poly(p.generator, {});
    std::vector<mpq_class> r(p.coeffs.size() + 1);
    for (std::size_t i = 0; i < p.coeffs.size(); ++i) r[i + 1] = p.coeffs[i] / mpq_class(static_cast<long>(i + 1));
    return make_poly(p.generator, std::move(r));
}

SymRef poly_eval(const std::vector<mpq_class>& c, const mpq_class& x) {
    mpq_class acc = 0;
    for (std::size_t i = c.size(); i-- > 0;) acc = acc * x + c[i];
    return sym_number(acc);
}

std::vector<SymRef> poly_all_coeffs(const std::vector<mpq_class>& c) {
    if (c.empty()) return {sym_int(0)};
    std::vector<SymRef> out;
    for (std::size_t i = c.size(); i-- > 0;) out.push_back(sym_number(c[i]));
    return out;
}

Poly poly_sqf_part(const Poly& p) {
    if (p.coeffs.size() < 2) return poly_monic(p);
    // The gcd with the derivative holds each factor one time fewer than p does, so dividing by it
    // leaves each once: (x - 1)^2 (x + 2) becomes (x - 1)(x + 2).
    return poly_monic(poly_divmod(p, poly_gcd(p, poly_diff(p)).coeffs).quotient);
}

// Yun's algorithm: round i splits off the product of the factors of multiplicity i. For 2(x - 1)^2
// (x + 2) the leading 2 is set aside, b starts as (x - 1)(x + 2) and d as x + 2. Round 1 yields x
// + 2; round 2 has b = x - 1 and d = 0 and yields x - 1, after which b is 1 and the loop stops.
PolySqfList poly_sqf_list(const Poly& p) {
    if (p.coeffs.empty()) return {sym_int(0), {}};
    if (p.coeffs.size() == 1) return {sym_number(p.coeffs[0]), {}};
    PolySqfList out{sym_number(p.coeffs.back()), {}};
    Poly f = poly_monic(p);
    Poly f1 = poly_diff(f);
    Poly a0 = poly_gcd(f, f1);
    Poly b = poly_divmod(f, a0.coeffs).quotient;
    Poly c = poly_divmod(f1, a0.coeffs).quotient;
    Poly d = poly_add_coeffs(c, poly_neg(poly_diff(b)).coeffs);
    std::int64_t i = 1;
    while (b.coeffs.size() >= 2) {
        Poly a = poly_gcd(b, d);
        // A constant gcd means no factor has this multiplicity, yet i still advances: x^3 yields
        // nothing in rounds 1 and 2, then x in round 3.
        if (a.coeffs.size() >= 2) out.factors.push_back({a, i});
        b = poly_divmod(b, a.coeffs).quotient;
        c = poly_divmod(d, a.coeffs).quotient;
        // Needs the new b and c, while c above needs the old d, so the order of these steps
        // matters.
        d = poly_add_coeffs(c, poly_neg(poly_diff(b)).coeffs);
        ++i;
    }
    return out;
}

SymRef poly_to_expr(const Poly& p) {
    SymRef g = sym_symbol(p.generator);
    std::vector<SymRef> terms;
    if (p.sym_coeffs) {
        // A polynomial with symbolic coefficients reads as its expression.
        for (std::size_t k = 0; k < p.sym_coeffs->size(); ++k)
            terms.push_back(sym_product({(*p.sym_coeffs)[k], sym_pow(g, sym_int(static_cast<long>(k)))}));
        return sym_sum(std::move(terms));
    }
    for (std::size_t i = 0; i < p.coeffs.size(); ++i) {
        if (sgn(p.coeffs[i]) == 0) continue;
        terms.push_back(sym_product({sym_number(p.coeffs[i]), sym_pow(g, sym_int(static_cast<long>(i)))}));
    }
    return sym_sum(std::move(terms));
}

PolyFromExpr expr_to_poly(const SymRef& e, std::string_view generator) {
    auto c = poly_coeff_exprs(e, generator);
    if (!c) return {std::nullopt, PolyFailure::NotPolynomial};
    std::vector<mpq_class> q;
    for (const SymRef& x : *c) {
        if (!is_number(x)) return {std::nullopt, PolyFailure::IrrationalCoefficient};
        q.push_back(x->number);
    }
    // The failure code means nothing here: a successful result carries NotPolynomial too, so
    // callers must look at the polynomial first.
    return {make_poly(std::string(generator), std::move(q)), PolyFailure::NotPolynomial};
}

std::optional<Poly> value_to_poly(std::string_view generator, const PyValue& v) {
    if (v.is(PyTag::Poly)) {
        const Poly& p = v.as_poly().value;
        // A polynomial with symbolic coefficients takes no part in polynomial
        // arithmetic (its exact list is empty, so it would count as zero), and
        // neither does one in another generator (Poly(x) + Poly(y) would add
        // the coefficients of x and y): both fall back to expressions.
        if (p.sym_coeffs || p.generator != generator) return std::nullopt;
        return p;
    }
    SymRef e = value_to_rational(v);
    if (!e) return std::nullopt;
    PolyFromExpr r = expr_to_poly(e, generator);
    return r.poly;
}

PyResultOf<SymRef> value_to_sym_expr(const PyValue& v) {
    if (v.is(PyTag::Poly)) return poly_to_expr(v.as_poly().value);
    SymRef e = value_to_rational(v);
    if (!e) {
        std::string_view name = value_type_name(v);
        return type_error("cannot use " + std::string(name) + " as an expression");
    }
    return e;
}

PyValue sqf_factors_to_values(const std::vector<std::pair<Poly, std::int64_t>>& factors) {
    std::vector<PyValue> out;
    for (const auto& [p, m] : factors) out.push_back(tuple_value_new({poly_value_new(p), PyValue::from_int(m)}));
    return list_value_new(std::move(out));
}

// ---------------------------------------------------------------------------
// Methods
// ---------------------------------------------------------------------------

PyResult poly_call_method(const PyValue& receiver, std::string_view name, const PyValue* args, std::size_t count) {
    const Poly& p = receiver.as_poly().value;
    // Symbolic coefficients are dealt with first, and this branch returns in every case, because
    // their exact list is empty and the methods below would take it for zero.
    if (p.sym_coeffs) {
        const auto& sc = *p.sym_coeffs;
        if (name == "degree") return PyValue::from_int(static_cast<std::int64_t>(sc.size()) - 1);
        if (name == "as_expr") return sym_value_new(poly_to_expr(p));
        if (name == "all_coeffs") {
            std::vector<SymRef> high_first(sc.rbegin(), sc.rend());
            return list_value_new(sym_vec_to_values(high_first));
        }
        return unsupported_error("method ." + std::string(name) + " of a polynomial with irrational coefficients");
    }
    if (name == "diff") return poly_value_new(poly_diff(p));
    if (name == "integrate") return poly_value_new(poly_integrate(p));
    if (name == "monic") return poly_value_new(poly_monic(p));
    if (name == "sqf_part") return poly_value_new(poly_sqf_part(p));
    if (name == "as_expr") return sym_value_new(poly_to_expr(p));
    if (name == "all_coeffs") return list_value_new(sym_vec_to_values(poly_all_coeffs(p.coeffs)));
    if (name == "degree") {
        // The zero polynomial has degree minus infinity, as a float, instead of the -1 that size
        // less one would give.
        if (p.coeffs.empty()) return PyValue::from_float(-HUGE_VAL);
        return PyValue::from_int(static_cast<std::int64_t>(p.coeffs.size()) - 1);
    }
    if (name == "sqf_list") {
        PolySqfList s = poly_sqf_list(p);
        return tuple_value_new({sym_value_new(s.leading), sqf_factors_to_values(s.factors)});
    }
    if (name == "eval") {
        if (count == 0) return err_eval_needs_point();
        // A float point skips the exact route and gives a float result. A point that converts to a
        // Number gives an exact one, and the rest are tried as floats below.
        if (!args[0].is(PyTag::Float)) {
            SymRef x = value_to_rational(args[0]);
            if (x && is_number(x)) return sym_value_new(poly_eval(p.coeffs, x->number));
        }
        auto x = to_float(args[0]);
        if (!x.ok()) return std::move(x).failure();
        double acc = 0.0;
        for (std::size_t i = p.coeffs.size(); i-- > 0;) acc = acc * x.value() + rational_to_f64_nearest(p.coeffs[i]);
        return PyValue::from_float(acc);
    }
    return unsupported_error("polynomial method ." + std::string(name));
}

}  // namespace qv

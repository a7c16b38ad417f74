/*
 * Runs the symbolic module's functions and the methods of expression values, both chosen by name.
 * sym_apply_function and sym_call_method convert the arguments, pass the work to the expression
 * builders and wrap the result as a value; a failed conversion comes back as the error. The diff
 * and evalf methods go through sym_apply_function with the receiver as first argument, so both
 * spellings share one path. Repeated differentiation sits in sym_diff_repeated, which mpmath's
 * diff calls as well, so its caps hold for both.
 */
#include "qv-engine/src/sym/module.hpp"

#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/sym/build.hpp"
#include "qv-engine/src/sym/calculus.hpp"
#include "qv-engine/src/sym/eval.hpp"
#include "qv-engine/src/sym/formula.hpp"
#include "qv-engine/src/sym/poly.hpp"
#include "qv-engine/src/text/message_text.hpp"

#include <cmath>
#include <limits>

namespace qv {

namespace {

PyError missing(std::string_view name) { return type_error("sympy." + std::string(name) + "() missing an argument"); }

// A count as diff reads it: truncated toward zero, negatives and NaN 0,
// 2**64 and beyond the largest count.
std::uint64_t count_from_float(double x) {
    // Written as a negation because a comparison with NaN is false, which sends NaN here too.
    if (!(x > 0)) return 0;
    // Converting a double of 2**64 or more to this type is undefined in C++, so it is caught
    // before the cast.
    if (x >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(x);
}

// Reads the arguments after the expression as variables, each with an optional count: diff(f, x,
// 2, y) differentiates twice in x, then once in y.
PyResult module_diff(const PyValue* args, std::size_t count) {
    if (count == 0) return missing("diff");
    auto f = value_to_sym_expr(args[0]);
    if (!f.ok()) return std::move(f).failure();
    if (count == 1) return type_error("diff() needs a variable");
    SymRef e = f.take();
    std::size_t i = 1;
    while (i < count) {
        auto name = expect_symbol_name(args[i]);
        if (!name.ok()) return std::move(name).failure();
        ++i;
        std::uint64_t n = 1;
        // Only a number is taken as the count; any other value is left for the next round, which
        // reads it as a variable.
        if (i < count && (args[i].is(PyTag::Int) || args[i].is(PyTag::BigInt) || args[i].is(PyTag::Float))) {
            auto x = to_float(args[i]);
            if (!x.ok()) return std::move(x).failure();
            n = count_from_float(x.value());
            ++i;
        }
        auto d = sym_diff_repeated(std::move(e), name.value(), n);
        if (!d.ok()) return std::move(d).failure();
        e = d.take();
    }
    return sym_value_new(e);
}

// Tries the cheapest form first: an existing Poly, then plain coefficients from expr_to_poly, then
// coefficients that are expressions themselves.
PyResult module_poly(const PyValue* args, std::size_t count) {
    if (count == 0) return missing("Poly");
    if (count < 2) return unsupported_error("Poly without a generator");
    auto g = expect_symbol_name(args[1]);
    if (!g.ok()) return std::move(g).failure();
    const PyValue& x = args[0];
    // Keeps the coefficients and only puts them under the new generator. A Poly with symbolic
    // coefficients takes the longer way through an expression.
    if (x.is(PyTag::Poly) && !x.as_poly().value.sym_coeffs)
        return poly_value_new(poly_from_coeffs(g.value(), x.as_poly().value.coeffs));
    auto e = value_to_sym_expr(x);
    if (!e.ok()) return std::move(e).failure();
    PolyFromExpr r = expr_to_poly(e.value(), g.value());
    if (r.poly) return poly_value_new(std::move(*r.poly));
    if (r.failure == PolyFailure::NotPolynomial) return other_error("PolynomialError");
    // Reached only when the failure was not NotPolynomial, and the loop below relies on that when
    // it reads coeffs without a test. Zeros at the back are dropped, so the last coefficient kept
    // is not zero.
    auto coeffs = poly_coeff_exprs(e.value(), g.value());
    while (!coeffs->empty() && is_zero_node(coeffs->back())) coeffs->pop_back();
    return poly_value_new(Poly{{}, g.take(), std::move(*coeffs)});
}

// An exact number gives its sign without rounding; anything else is evaluated in doubles with no
// symbol bound.
PyResult module_sign(const PyValue& x) {
    SymRef e = value_to_rational(x);
    if (!e) return type_error("sign() of this value");
    if (is_number(e)) return sym_value_new(sym_int(sgn(e->number)));
    // Any infinite or NaN intermediate makes the sign unknowable: the sign of
    // exp(1000) - exp(1001) is not that of inf - inf.
    EvalOutcome r = sym_eval_float(*e, SymbolLookup{}, EvalRules::Strict);
    if (!eval_ok(r)) {
        return unsupported_error("sign of " + clipped_quote(sym_to_text(*e)) +
                                 " cannot be decided: it has no finite real value");
    }
    double v = std::get<double>(r);
    return sym_value_new(sym_int(v > 0 ? 1 : (v < 0 ? -1 : 0)));
}

// A failed evaluation yields NaN and not an error. When the failure is NonReal, the NaN is
// complex, so the caller can still tell the two cases apart.
PyResult module_n(const PyValue& x) {
    if (x.is(PyTag::Int) || x.is(PyTag::BigInt) || x.is(PyTag::Float)) {
        auto f = to_float(x);
        if (!f.ok()) return std::move(f).failure();
        return PyValue::from_float(f.value());
    }
    auto e = value_to_sym_expr(x);
    if (!e.ok()) return std::move(e).failure();
    EvalOutcome r = sym_eval_f64_checked(*e.value(), SymbolLookup{});
    if (eval_ok(r)) return PyValue::from_float(std::get<double>(r));
    double nan = std::numeric_limits<double>::quiet_NaN();
    if (std::get<EvalFailure>(r) == EvalFailure::NonReal) return PyValue::from_complex(nan, nan);
    return PyValue::from_float(nan);
}

PyResult module_prod(const PyValue* args, std::size_t count) {
    if (count == 0) return missing("prod");
    auto items = value_iter_to_vec(args[0]);
    if (!items.ok()) return std::move(items).failure();
    // The symbolic 1 is also the result for an empty sequence.
    PyValue acc = sym_value_new(sym_int(1));
    for (const PyValue& v : items.value()) {
        PyResult r = value_mul(acc, v);
        if (!r.ok()) return r;
        acc = r.take();
    }
    return acc;
}

// Text is parsed as a formula and its message becomes a value error; a Poly passes through
// unchanged.
PyResult module_s(const PyValue& x) {
    if (x.is(PyTag::Str)) {
        FormulaResult r = parse_formula(x.as_str());
        if (auto* message = std::get_if<std::string>(&r)) return value_error(*message);
        return sym_value_new(std::get<SymRef>(r));
    }
    if (x.is(PyTag::Poly)) return x;
    auto e = value_to_sym_expr(x);
    if (!e.ok()) return std::move(e).failure();
    return sym_value_new(e.take());
}

}  // namespace

// The zero test comes before both caps, so a huge count can end early. For x**2 the steps give
// 2*x, 2 and 0, and the fourth round stops whatever the count.
PyResultOf<SymRef> sym_diff_repeated(SymRef e, std::string_view variable, std::uint64_t count) {
    for (std::uint64_t k = 0; k < count; ++k) {
        if (is_zero_node(e)) break;
        // k derivatives are already done here, so 200 are allowed and a 201st of a nonzero
        // expression is refused.
        if (k >= kMaxDiffCount)
            return unsupported_error("diff: more than " + std::to_string(kMaxDiffCount) + " derivatives");
        // Measures the expression about to be differentiated, so the last derivative returned may
        // itself be larger than the cap.
        if (sym_node_count(*e, kMaxDerivativeNodes + 1) > kMaxDerivativeNodes)
            return unsupported_error("diff: the derivative grows beyond " + std::to_string(kMaxDerivativeNodes) +
                                     " nodes");
        e = sym_diff(e, variable);
    }
    return e;
}

PyResult sym_apply_function(std::string_view name, const PyValue* args, std::size_t count) {
    // Only the first argument is read, here and for sqrt.
    if (auto code = sym_function_by_name(name)) {
        if (count == 0) return missing(name);
        auto e = value_to_sym_expr(args[0]);
        if (!e.ok()) return std::move(e).failure();
        return sym_value_new(sym_func(*code, e.value()));
    }
    if (name == "sqrt") {
        if (count == 0) return missing(name);
        auto e = value_to_sym_expr(args[0]);
        if (!e.ok()) return std::move(e).failure();
        return sym_value_new(sym_sqrt(e.value()));
    }
    if (name == "diff") return module_diff(args, count);
    if (name == "Poly") return module_poly(args, count);
    if (name == "prod") return module_prod(args, count);
    if (name == "sign" || name == "N" || name == "S") {
        if (count == 0) return missing(name);
        if (name == "sign") return module_sign(args[0]);
        if (name == "N") return module_n(args[0]);
        return module_s(args[0]);
    }
    return unsupported_error("sympy." + std::string(name));
}

// The receiver must hold a Sym, since it is read as one without a test. e refers into it, so no
// copy is made.
PyResult sym_call_method(const PyValue& receiver, std::string_view name, const PyValue* args, std::size_t count) {
    const SymRef& e = receiver.as_sym().expr;
    if (name == "has") {
        for (std::size_t i = 0; i < count; ++i) {
            // Arguments that are not Sym values are skipped, and has() without arguments is false.
            if (args[i].is(PyTag::Sym) && sym_has(*e, *args[i].as_sym().expr)) return PyValue::from_bool(true);
        }
        return PyValue::from_bool(false);
    }
    if (name == "subs") return sym_subs_method(e, args, count);
    if (name == "diff" || name == "evalf") {
        // Only diff passes its own arguments on; evalf drops them, so a requested number of digits
        // has no effect.
        std::vector<PyValue> all{receiver};
        if (name == "diff") all.insert(all.end(), args, args + count);
        return sym_apply_function(name == "diff" ? "diff" : "N", all.data(), all.size());
    }
    if (name == "expand") {
        // Nothing comes back when the expansion passes its bound, which is reported as an error
        // and not as a partial result.
        auto x = sym_expand_bounded(e);
        if (!x) return expand_cap_error();
        return sym_value_new(*x);
    }
    if (name == "as_expr") return receiver;
    if (name == "integrate") return sym_integrate(e, args, count);
    return unsupported_error("expression method ." + std::string(name));
}

}  // namespace qv

// Substitution of symbols, and exact integration of polynomials in one
// variable plus constant multiples of sin, cos and exp of a linear argument.
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/sym/build.hpp"
#include "qv-engine/src/sym/calculus.hpp"

namespace qv {

// ---------------------------------------------------------------------------
// Substitution
// ---------------------------------------------------------------------------

SymRef sym_subs_pairs(const SymRef& e, const std::vector<SubsPair>& pairs) {
    // The tree is rebuilt from the leaves up through the sym_ builders. A value put in for a
    // symbol is returned as it is and not searched again, so all pairs act at once: with x to y
    // and y to x, x**y becomes y**x and nothing is replaced twice.
    switch (e->kind) {
    case SymKind::Symbol:
        // If two pairs carry the same name, the earlier one wins.
        for (const SubsPair& p : pairs) {
            if (p.name == e->name) return p.value;
        }
        return e;
    case SymKind::Add:
    case SymKind::Mul: {
        std::vector<SymRef> parts;
        parts.reserve(e->args.size());
        for (const SymRef& a : e->args) parts.push_back(sym_subs_pairs(a, pairs));
        return e->kind == SymKind::Add ? sym_sum(std::move(parts)) : sym_product(std::move(parts));
    }
    case SymKind::Pow: {
        SymRef b = sym_subs_pairs(pow_base(e), pairs);
        SymRef x = sym_subs_pairs(pow_exponent(e), pairs);
        return sym_pow(b, x);
    }
    case SymKind::Func: return sym_func(e->func, sym_subs_pairs(func_arg(e), pairs));
    // The remaining kinds hold no symbol, so the node itself is shared and not copied.
    default: return e;
    }
}

// A variable may be given as a string or as an expression that is a lone symbol. Anything else, x
// + 1 for instance, is a type error.
PyResultOf<std::string> expect_symbol_name(const PyValue& v) {
    if (v.is(PyTag::Str)) return std::string(v.as_str());
    if (v.is(PyTag::Sym) && v.as_sym().expr->kind == SymKind::Symbol) return v.as_sym().expr->name;
    return type_error("a variable is expected");
}

// Two call shapes lead to one list of pairs: a single dict of variable to value, or a variable
// followed by its value. The first key or value that cannot be converted ends the call, before any
// substitution has been done.
PyResult sym_subs_method(const SymRef& e, const PyValue* args, std::size_t count) {
    if (count == 0) return type_error(".subs() missing an argument");
    std::vector<SubsPair> pairs;
    if (count == 1) {
        if (!args[0].is(PyTag::Dict)) return type_error("subs() arguments");
        std::vector<std::pair<PyValue, PyValue>> entries;
        {
            // The entries are copied inside this inner scope, so the read borrow on the dict has
            // ended by the time its keys and values are converted.
            PyDict& d = args[0].as_dict();
            ReadBorrow read(d.borrow);
            entries = d.entries;
        }
        for (const auto& [key, value] : entries) {
            auto name = expect_symbol_name(key);
            if (!name.ok()) return std::move(name).failure();
            auto x = value_to_sym_expr(value);
            if (!x.ok()) return std::move(x).failure();
            pairs.push_back({name.take(), x.take()});
        }
    } else {
        auto name = expect_symbol_name(args[0]);
        if (!name.ok()) return std::move(name).failure();
        auto x = value_to_sym_expr(args[1]);
        if (!x.ok()) return std::move(x).failure();
        pairs.push_back({name.take(), x.take()});
    }
    return sym_value_new(sym_subs_pairs(e, pairs));
}

// ---------------------------------------------------------------------------
// Polynomial coefficients
// ---------------------------------------------------------------------------

namespace {

// Multiplies two coefficient lists whose index is the power of the variable, so u[i]*v[j] adds to
// slot i + j. For {1, 2} and {3, 4} the result is {3, 10, 8}. Neither list may be empty, because
// the result's length is the sum of the sizes less one.
std::vector<SymRef> coeff_exprs_mul(const std::vector<SymRef>& u, const std::vector<SymRef>& v) {
    std::vector<SymRef> r(u.size() + v.size() - 1, sym_int(0));
    for (std::size_t i = 0; i < u.size(); ++i) {
        for (std::size_t j = 0; j < v.size(); ++j) r[i + j] = sym_sum({r[i + j], sym_product({u[i], v[j]})});
    }
    return r;
}

}  // namespace

// Returns the coefficients with the constant term first, or nullopt when e is not a polynomial in
// the variable. The coefficients are expressions themselves. The list is not trimmed, so its last
// entries can be zero and its size is only an upper bound on degree + 1.
std::optional<std::vector<SymRef>> poly_coeff_exprs(const SymRef& e, std::string_view variable) {
    // A part free of the variable is one constant coefficient whatever its kind, so sin(y) passes
    // as a polynomial in x. The switch below therefore sees only nodes that mention the variable.
    if (!mentions_symbol(*e, variable)) return std::vector<SymRef>{e};
    switch (e->kind) {
    case SymKind::Symbol: return std::vector<SymRef>{sym_int(0), sym_int(1)};
    case SymKind::Add: {
        std::vector<SymRef> acc{sym_int(0)};
        for (const SymRef& t : e->args) {
            auto c = poly_coeff_exprs(t, variable);
            if (!c) return std::nullopt;
            // The sum grows to the longest term seen so far. The new slots must be zero
            // expressions because the loop adds to them.
            if (c->size() > acc.size()) acc.resize(c->size(), sym_int(0));
            for (std::size_t i = 0; i < c->size(); ++i) acc[i] = sym_add(acc[i], (*c)[i]);
        }
        return acc;
    }
    case SymKind::Mul: {
        std::vector<SymRef> acc{sym_int(1)};
        for (const SymRef& f : e->args) {
            auto c = poly_coeff_exprs(f, variable);
            if (!c) return std::nullopt;
            acc = coeff_exprs_mul(acc, *c);
        }
        return acc;
    }
    case SymKind::Pow: {
        const SymRef& x = pow_exponent(e);
        // Only whole exponents from 0 to 512 are expanded. The is_integer_number test has to come
        // first since the others read x->number, and the upper limit bounds the loop below and
        // keeps get_si within a long.
        if (!is_integer_number(x) || sgn(x->number) < 0 || x->number > 512) return std::nullopt;
        auto b = poly_coeff_exprs(pow_base(e), variable);
        if (!b) return std::nullopt;
        std::vector<SymRef> acc{sym_int(1)};
        long n = x->number.get_num().get_si();
        // For (x + 1)**2 the list goes from {1} to {1, 1} to {1, 2, 1}; an exponent of 0 leaves
        // {1}.
        for (long i = 0; i < n; ++i) acc = coeff_exprs_mul(acc, *b);
        return acc;
    }
    default: return std::nullopt;
    }
}

// ---------------------------------------------------------------------------
// Integration
// ---------------------------------------------------------------------------

namespace {

PyError non_polynomial() { return unsupported_error("integrate of a non-polynomial"); }

// Turns each c[k]*x**k into c[k]/(k + 1)*x**(k + 1) and adds no constant of integration. The list
// {3, 4}, meaning 3 + 4*x, gives 3*x + 2*x**2.
SymRef poly_coeffs_integrate(const std::vector<SymRef>& c, std::string_view variable) {
    std::vector<SymRef> terms;
    SymRef x = sym_symbol(variable);
    for (std::size_t k = 0; k < c.size(); ++k) {
        long k1 = static_cast<long>(k) + 1;
        SymRef q = sym_product({c[k], sym_rational(1, static_cast<unsigned long>(k1))});
        terms.push_back(sym_product({q, sym_pow(x, sym_int(k1))}));
    }
    return sym_sum(std::move(terms));
}

// The antiderivative of one term that is not a polynomial: a constant times
// sin, cos or exp of a linear argument.
PyResultOf<SymRef> integrate_simple_term(const SymRef& t, std::string_view variable) {
    std::vector<SymRef> factors = t->kind == SymKind::Mul ? t->args : std::vector<SymRef>{t};
    std::vector<SymRef> dependent, constant;
    // Factors without the variable are constants here, even when they contain other symbols.
    for (const SymRef& f : factors) (mentions_symbol(*f, variable) ? dependent : constant).push_back(f);
    // Exactly one factor may depend on the variable. x*sin(x) has two and is refused, as it would
    // need integration by parts.
    if (dependent.size() != 1) return non_polynomial();
    SymRef k = sym_product(std::move(constant));
    const SymRef& d = dependent[0];
    SymFunction f;
    SymRef u;
    if (is_func(d, SymFunction::Sin) || is_func(d, SymFunction::Cos) || is_func(d, SymFunction::Exp)) {
        f = d->func;
        u = func_arg(d);
    } else if (d->kind == SymKind::Pow && pow_base(d)->kind == SymKind::E) {
        f = SymFunction::Exp;
        u = pow_exponent(d);
    } else {
        return non_polynomial();
    }
    // Expanding first lets higher powers cancel. The argument x*(x + 1) - x**2 would otherwise
    // give a list of three coefficients and fail the size test below, though it equals x.
    auto ue = sym_expand_bounded(u);
    if (!ue) return expand_cap_error();
    auto c = poly_coeff_exprs(*ue, variable);
    // Two coefficients with a non-zero second one mean the argument is linear. The second is the
    // divisor in the last step, so it must not be zero.
    if (!c || c->size() != 2 || is_zero_node((*c)[1])) return non_polynomial();
    SymRef g = f == SymFunction::Sin ? sym_neg(sym_func(SymFunction::Cos, u))
             : f == SymFunction::Cos ? sym_func(SymFunction::Sin, u)
                                     : sym_func(SymFunction::Exp, u);
    // Dividing by the slope undoes the chain rule. For 3*sin(2*x + 1), k is 3, g is -cos(2*x + 1)
    // and the slope is 2, which gives -3*cos(2*x + 1)/2.
    return sym_div(sym_product({k, g}), (*c)[1]);
}

}  // namespace

// Tries the whole expanded expression as a polynomial first. Failing that, it sorts the terms of
// the sum into polynomial ones, integrated together at the end, and others, integrated one at a
// time. One term that cannot be integrated fails the whole call.
PyResultOf<SymRef> sym_integrate_var(const SymRef& e, std::string_view variable) {
    auto m = sym_expand_bounded(e);
    if (!m) return expand_cap_error();
    if (auto c = poly_coeff_exprs(*m, variable)) return poly_coeffs_integrate(*c, variable);
    std::vector<SymRef> terms = (*m)->kind == SymKind::Add ? (*m)->args : std::vector<SymRef>{*m};
    std::vector<SymRef> polynomial, finished;
    for (const SymRef& t : terms) {
        if (poly_coeff_exprs(t, variable)) {
            polynomial.push_back(t);
            continue;
        }
        auto r = integrate_simple_term(t, variable);
        if (!r.ok()) return std::move(r).failure();
        finished.push_back(r.take());
    }
    if (!polynomial.empty()) {
        SymRef p = sym_sum(std::move(polynomial));
        auto c = poly_coeff_exprs(p, variable);
        if (!c) return non_polynomial();
        finished.push_back(poly_coeffs_integrate(*c, variable));
    }
    return sym_sum(std::move(finished));
}

// The arguments are applied from left to right, each to the result of the one before. A tuple of
// three is (variable, lower, upper) and gives a definite integral; any other argument has to name
// a variable. For x*y with x and then (y, 0, 1), the steps are x**2*y/2 and x**2/4.
PyResult sym_integrate(const SymRef& e, const PyValue* args, std::size_t count) {
    if (count == 0) return unsupported_error("integrate without a variable");
    SymRef running = e;
    for (std::size_t i = 0; i < count; ++i) {
        const PyValue& a = args[i];
        if (a.is(PyTag::Tuple) && a.as_tuple().items.size() == 3) {
            const auto& items = a.as_tuple().items;
            auto name = expect_symbol_name(items[0]);
            if (!name.ok()) return std::move(name).failure();
            auto lower = value_to_sym_expr(items[1]);
            if (!lower.ok()) return std::move(lower).failure();
            auto upper = value_to_sym_expr(items[2]);
            if (!upper.ok()) return std::move(upper).failure();
            auto f = sym_integrate_var(running, name.value());
            if (!f.ok()) return std::move(f).failure();
            // Both limits go into the same antiderivative, and the lower result is subtracted from
            // the upper one. The limits may be symbolic.
            SymRef at_upper = sym_subs_pairs(f.value(), {{name.value(), upper.value()}});
            SymRef at_lower = sym_subs_pairs(f.value(), {{name.value(), lower.value()}});
            running = sym_sum({at_upper, sym_neg(at_lower)});
        } else {
            auto name = expect_symbol_name(a);
            if (!name.ok()) return std::move(name).failure();
            auto f = sym_integrate_var(running, name.value());
            if (!f.ok()) return std::move(f).failure();
            running = f.take();
        }
    }
    // The last expansion comes after all integrals, so that products left by substituting the
    // limits are multiplied out.
    auto expanded = sym_expand_bounded(running);
    if (!expanded) return expand_cap_error();
    return sym_value_new(*expanded);
}

}  // namespace qv

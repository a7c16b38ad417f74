// Derivatives by the sum, product, power and chain rules, and expansion of
// products and small integer powers of sums. Both rebuild every level through
// the canonical builders, which fold numbers and merge like terms.
#include "qv-engine/src/sym/build.hpp"
#include "qv-engine/src/sym/calculus.hpp"

namespace qv {

namespace {

SymRef function_derivative(SymFunction f, const SymRef& u) {
    using F = SymFunction;
    SymRef one = sym_int(1);
    switch (f) {
    case F::Sin: return sym_func(F::Cos, u);
    case F::Cos: return sym_neg(sym_func(F::Sin, u));
    case F::Tan: return sym_add(one, sym_pow(sym_func(F::Tan, u), sym_int(2)));
    case F::Sec: return sym_mul(sym_func(F::Sec, u), sym_func(F::Tan, u));
    case F::Csc: return sym_neg(sym_mul(sym_func(F::Cot, u), sym_func(F::Csc, u)));
    case F::Cot: return sym_neg(sym_add(one, sym_pow(sym_func(F::Cot, u), sym_int(2))));
    case F::Asin: return sym_pow(sym_sub(one, sym_pow(u, sym_int(2))), sym_rational(-1, 2));
    case F::Acos: return sym_neg(sym_pow(sym_sub(one, sym_pow(u, sym_int(2))), sym_rational(-1, 2)));
    case F::Atan: return sym_pow(sym_add(one, sym_pow(u, sym_int(2))), sym_int(-1));
    case F::Sinh: return sym_func(F::Cosh, u);
    case F::Cosh: return sym_func(F::Sinh, u);
    case F::Tanh: return sym_sub(one, sym_pow(sym_func(F::Tanh, u), sym_int(2)));
    case F::Exp: return sym_func(F::Exp, u);
    case F::Log: return sym_pow(u, sym_int(-1));
    case F::Abs: return sym_mul(u, sym_pow(sym_func(F::Abs, u), sym_int(-1)));
    }
    return sym_nan();
}

// a times b distributed term by term, unless that forms too many products.
std::optional<SymRef> mul_expand(const SymRef& a, const SymRef& b) {
    std::vector<SymRef> ta = a->kind == SymKind::Add ? a->args : std::vector<SymRef>{a};
    std::vector<SymRef> tb = b->kind == SymKind::Add ? b->args : std::vector<SymRef>{b};
    if (!ta.empty() && tb.size() > kExpandTermCap / ta.size()) return std::nullopt;
    std::vector<SymRef> products;
    products.reserve(ta.size() * tb.size());
    for (const SymRef& s : ta) {
        for (const SymRef& t : tb) products.push_back(sym_product({s, t}));
    }
    return sym_sum(std::move(products));
}

}  // namespace

SymRef sym_diff(const SymRef& e, std::string_view variable) {
    switch (e->kind) {
    case SymKind::Number:
    case SymKind::Pi:
    case SymKind::E: return sym_int(0);
    case SymKind::Symbol: return sym_int(e->name == variable ? 1 : 0);
    case SymKind::ComplexInfinity:
    case SymKind::NaN: return sym_nan();
    case SymKind::Add: {
        std::vector<SymRef> terms;
        terms.reserve(e->args.size());
        for (const SymRef& t : e->args) terms.push_back(sym_diff(t, variable));
        return sym_sum(std::move(terms));
    }
    case SymKind::Mul: {
        std::vector<SymRef> terms;
        for (std::size_t j = 0; j < e->args.size(); ++j) {
            SymRef dj = sym_diff(e->args[j], variable);
            if (is_zero_node(dj)) continue;
            std::vector<SymRef> factors;
            factors.reserve(e->args.size());
            for (std::size_t i = 0; i < e->args.size(); ++i) {
                if (i != j) factors.push_back(e->args[i]);
            }
            factors.push_back(dj);
            terms.push_back(sym_product(std::move(factors)));
        }
        return sym_sum(std::move(terms));
    }
    case SymKind::Pow: {
        const SymRef& b = pow_base(e);
        const SymRef& x = pow_exponent(e);
        SymRef db = sym_diff(b, variable);
        SymRef dx = sym_diff(x, variable);
        if (is_zero_node(dx)) return sym_product({x, sym_pow(b, sym_sum({x, sym_neg(sym_int(1))})), db});
        SymRef p = sym_product({dx, sym_func(SymFunction::Log, b)});
        SymRef q = sym_div(sym_product({x, db}), b);
        return sym_product({sym_pow(b, x), sym_sum({p, q})});
    }
    case SymKind::Func: {
        SymRef du = sym_diff(func_arg(e), variable);
        if (is_zero_node(du)) return sym_int(0);
        return sym_product({function_derivative(e->func, func_arg(e)), du});
    }
    }
    return sym_nan();
}

std::optional<SymRef> sym_expand_bounded(const SymRef& e) {
    switch (e->kind) {
    case SymKind::Add: {
        std::vector<SymRef> terms;
        terms.reserve(e->args.size());
        for (const SymRef& t : e->args) {
            auto x = sym_expand_bounded(t);
            if (!x) return std::nullopt;
            terms.push_back(std::move(*x));
        }
        SymRef s = sym_sum(std::move(terms));
        return s;
    }
    case SymKind::Mul: {
        SymRef acc = sym_int(1);
        for (const SymRef& f : e->args) {
            auto x = sym_expand_bounded(f);
            if (!x) return std::nullopt;
            auto p = mul_expand(acc, *x);
            if (!p) return std::nullopt;
            acc = std::move(*p);
        }
        return acc;
    }
    case SymKind::Pow: {
        auto b = sym_expand_bounded(pow_base(e));
        if (!b) return std::nullopt;
        const SymRef& x = pow_exponent(e);
        if ((*b)->kind == SymKind::Add && is_integer_number(x) && sgn(x->number) > 0 && x->number <= 64) {
            SymRef acc = sym_int(1);
            long n = x->number.get_num().get_si();
            for (long i = 0; i < n; ++i) {
                auto p = mul_expand(acc, *b);
                if (!p) return std::nullopt;
                acc = std::move(*p);
            }
            return acc;
        }
        return sym_pow(*b, x);
    }
    case SymKind::Func: {
        auto a = sym_expand_bounded(func_arg(e));
        if (!a) return std::nullopt;
        return sym_func(e->func, *a);
    }
    default: return e;
    }
}

PyError expand_cap_error() {
    return unsupported_error("expand: more than " + std::to_string(kExpandTermCap) + " terms");
}

}  // namespace qv

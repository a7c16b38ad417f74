// Derivatives by the sum, product, power and chain rules, and expansion of
// products and small integer powers of sums. Both rebuild every level through
// the canonical builders, which fold numbers and merge like terms.
#include "qv-engine/src/sym/build.hpp"
#include "qv-engine/src/sym/calculus.hpp"

#include <algorithm>

namespace qv {

namespace {

// The derivative with respect to u itself, as if u were the variable. The chain rule's inner
// factor is not included; sym_diff multiplies it in.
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
    // This is u/|u|, the sign of a nonzero real u: u = -3 gives -3 * 1/3 = -1.
    case F::Abs: return sym_mul(u, sym_pow(sym_func(F::Abs, u), sym_int(-1)));
    }
    return sym_nan();
}

// a times b distributed term by term, unless that forms more products than
// the budget has left.
std::optional<SymRef> mul_expand(const SymRef& a, const SymRef& b, std::size_t& budget) {
    // Anything that is not a sum counts as one term, so x times y + z costs 1 * 2 = 2 products.
    std::vector<SymRef> ta = a->kind == SymKind::Add ? a->args : std::vector<SymRef>{a};
    std::vector<SymRef> tb = b->kind == SymKind::Add ? b->args : std::vector<SymRef>{b};
    // Dividing the budget tests the product of the sizes without computing it, so it cannot
    // overflow. With 10 left, 3 by 4 terms is refused because 4 > 10 / 3 = 3, while 3 by 3 passes
    // and leaves 1.
    if (!ta.empty() && tb.size() > budget / ta.size()) return std::nullopt;
    budget -= ta.size() * tb.size();
    std::vector<SymRef> products;
    products.reserve(ta.size() * tb.size());
    for (const SymRef& s : ta) {
        for (const SymRef& t : tb) products.push_back(sym_product({s, t}));
    }
    // Like terms merge only here, after each raw product has been charged to the budget.
    return sym_sum(std::move(products));
}

// The symbol of a term c*s or s; null for any other term.
const SymExpr* lone_symbol(const SymRef& term) {
    if (term->kind == SymKind::Symbol) return term.get();
    // The coefficient must be the first operand: 3*x yields x, while x*y yields null.
    if (term->kind == SymKind::Mul && term->args.size() == 2 && is_number(term->args[0]) &&
        term->args[1]->kind == SymKind::Symbol) {
        return term->args[1].get();
    }
    return nullptr;
}

// The products that raising `sum` to the n-th power forms, known before any
// is formed when its terms are multiples of distinct symbols and at most one
// number: the i-th power then has exactly C(i + m - 1, m - 1) terms. Nothing
// for other sums, whose terms may merge; a count above `most` is cut there.
std::optional<std::size_t> power_products(const SymRef& sum, long n, std::size_t most) {
    std::vector<std::string_view> names;
    bool number_seen = false;
    for (const SymRef& t : sum->args) {
        if (is_number(t)) {
            if (number_seen) return std::nullopt;
            number_seen = true;
        } else if (const SymExpr* s = lone_symbol(t)) {
            // A symbol seen twice could make terms of the power merge, and the closed formula for
            // the count would no longer hold.
            if (std::find(names.begin(), names.end(), s->name) != names.end()) return std::nullopt;
            names.push_back(s->name);
        } else {
            return std::nullopt;
        }
    }
    const std::size_t m = sum->args.size();
    std::size_t total = 0;
    mpz_class terms = 1;  // C(i + m - 1, m - 1), from i = 0
    for (long i = 0; i < n; ++i) {
        // Going from the i-th power to the next multiplies each of its terms by the m terms of the
        // sum. For m = 4 and n = 3 the steps are 4, 16 and 40, together 60.
        mpz_class step = terms * static_cast<unsigned long>(m);
        // The total never passes `most`, so the subtraction cannot wrap, and a step that gets past
        // this test is small enough for get_ui.
        if (step > most - total) return most + 1;
        total += step.get_ui();
        // Multiplying before dividing keeps the division exact: for m = 4 and i = 1, 4 * 5 / 2 =
        // 10.
        terms = terms * static_cast<unsigned long>(i + m) / static_cast<unsigned long>(i + 1);
    }
    return total;
}

// The expansion within the budget of products, which every distribution
// step draws from.
std::optional<SymRef> expand_within(const SymRef& e, std::size_t& budget) {
    switch (e->kind) {
    case SymKind::Add: {
        std::vector<SymRef> terms;
        terms.reserve(e->args.size());
        // All terms draw on the same budget, so one costly term can make a later one fail. What
        // was spent is not given back on failure.
        for (const SymRef& t : e->args) {
            auto x = expand_within(t, budget);
            if (!x) return std::nullopt;
            terms.push_back(std::move(*x));
        }
        return sym_sum(std::move(terms));
    }
    case SymKind::Mul: {
        // Starting from 1 means that the first factor is charged too: (x+1)*(y+1) costs 1*2 + 2*2
        // = 6 products.
        SymRef acc = sym_int(1);
        for (const SymRef& f : e->args) {
            auto x = expand_within(f, budget);
            if (!x) return std::nullopt;
            auto p = mul_expand(acc, *x, budget);
            if (!p) return std::nullopt;
            acc = std::move(*p);
        }
        return acc;
    }
    case SymKind::Pow: {
        auto b = expand_within(pow_base(e), budget);
        if (!b) return std::nullopt;
        const SymRef& x = pow_exponent(e);
        // The bound of 64 is tested before the exponent is converted to a long. A negative,
        // fractional or larger exponent, or a base that is not a sum, leaves a power whose base
        // alone is expanded.
        if ((*b)->kind == SymKind::Add && is_integer_number(x) && sgn(x->number) > 0 && x->number <= 64) {
            SymRef acc = sym_int(1);
            long n = x->number.get_num().get_si();
            // Refuses a hopeless power before any product is formed. With the full budget of
            // 20000, (x+y+z+t)**17 needs 19380 products and goes ahead, while the 18th power needs
            // 23940 and stops here. Without an estimate, the loop below still stops once
            // mul_expand runs out of budget.
            if (std::optional<std::size_t> need = power_products(*b, n, budget); need && *need > budget) {
                return std::nullopt;
            }
            for (long i = 0; i < n; ++i) {
                auto p = mul_expand(acc, *b, budget);
                if (!p) return std::nullopt;
                acc = std::move(*p);
            }
            return acc;
        }
        return sym_pow(*b, x);
    }
    case SymKind::Func: {
        auto a = expand_within(func_arg(e), budget);
        if (!a) return std::nullopt;
        // Only the argument is expanded; the function is applied again through its builder, so its
        // exact-value rules see the new argument.
        return sym_func(e->func, *a);
    }
    default: return e;
    }
}

}  // namespace

// Recurses over the tree and treats every symbol with another name as a constant. Undefined nodes
// differentiate to nan, not to 0.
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
            // Factors free of the variable add nothing to the sum, so their products are not
            // built.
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
        // An exponent free of the variable takes the plain power rule, which keeps log(b) out of
        // the result: x**3 gives 3 * x**2 * 1.
        if (is_zero_node(dx)) return sym_product({x, sym_pow(b, sym_sum({x, sym_neg(sym_int(1))})), db});
        // The general rule is b**x * (dx*log(b) + x*db/b). For 2**x, dx is 1 and db is 0, which
        // leaves 2**x * log(2).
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
    // Each call starts with a full budget, shared by the whole recursion below it.
    std::size_t budget = kExpandProductCap;
    return expand_within(e, budget);
}

PyError expand_cap_error() {
    return unsupported_error("expand: the expansion forms more than " + std::to_string(kExpandProductCap) +
                             " products of terms");
}

}  // namespace qv

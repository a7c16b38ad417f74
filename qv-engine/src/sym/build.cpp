/*
 * Builds symbolic expressions in a simplified form, with exact rational arithmetic for the
 * numbers. Sums merge like terms, products merge exponents of equal bases, powers fold exact
 * roots, and functions replace special arguments by exact values. These builders call one another,
 * so a result is simplified again at each level; the direct make_*_node calls are where that
 * recursion ends. Undefined results become NaN or complex infinity nodes instead of errors, and a
 * power too large to compute stays unevaluated. Several rules rely on the numeric coefficient
 * being the first factor of a product.
 */
#include "qv-engine/src/sym/build.hpp"

#include "qv-engine/src/py/value.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace qv {

namespace {

// Shorthand for the neutral elements that the builders return for empty sums and empty products.
SymRef zero() { return sym_int(0); }
SymRef one() { return sym_int(1); }

// Gives the arguments of a sum or product one fixed order, so that the same terms supplied in
// another order lead to the same node.
void sort_nodes(std::vector<SymRef>& v) {
    std::stable_sort(v.begin(), v.end(), [](const SymRef& a, const SymRef& b) { return compare_nodes(a, b) < 0; });
}

// GMP reports a size of 1 for zero, hence the separate case. The sign does not count towards the
// size.
std::size_t bit_length(const mpz_class& n) { return sgn(n) == 0 ? 0 : mpz_sizeinbase(n.get_mpz_t(), 2); }

// b**n for an integer n that fits in 64 bits, unless the exact result would
// pass the runtime's integer size rule.
std::optional<mpq_class> bounded_rational_pow(const mpq_class& b, long n) {
    mpz_class num = b.get_num(), den = b.get_den();
    // A negative power inverts the fraction first, so b must not be zero here. The denominator
    // must end up positive: (-2/3)**-1 becomes 3/-2 and then -3/2.
    if (n < 0) {
        std::swap(num, den);
        if (sgn(den) < 0) {
            num = -num;
            den = -den;
        }
    }
    // Negates in unsigned arithmetic because the smallest signed value has no positive
    // counterpart.
    unsigned long k = n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
    // |num| = 1 and den = 1: the power is +-1 whatever k is.
    if (abs(num) == 1 && den == 1) return mpq_class(sgn(num) < 0 && (k & 1) ? -1 : 1);
    std::size_t bits = std::max(bit_length(abs(num)), bit_length(den));
    // Estimates the result as k times the longer of the two parts and refuses before computing, so
    // a huge power costs no memory. The estimate is cautious: 2 counts as 2 bits per step.
    if (bits > 0 && k > kMaxIntBits / bits) return std::nullopt;
    mpz_class rn, rd;
    mpz_pow_ui(rn.get_mpz_t(), num.get_mpz_t(), k);
    mpz_pow_ui(rd.get_mpz_t(), den.get_mpz_t(), k);
    mpq_class r(rn, rd);
    r.canonicalize();
    return r;
}

}  // namespace

// Reduces to lowest terms, 2/4 to 1/2, because GMP's rational comparisons expect the canonical
// form. The denominator must not be zero.
SymRef sym_rational(long n, unsigned long d) {
    mpq_class q(n, d);
    q.canonicalize();
    return sym_number(std::move(q));
}

SymRef sym_rational_q(const mpq_class& q) { return sym_number(q); }

// ---------------------------------------------------------------------------
// Sums
// ---------------------------------------------------------------------------

SymRef coefficient_times(const mpq_class& c, const SymRef& t) {
    // Drops the term whatever t is, so callers have to deal with infinities and NaN beforehand, as
    // sym_sum does.
    if (sgn(c) == 0) return zero();
    if (is_one_number(t)) return sym_number(c);
    if (c == 1) return t;
    if (t->kind == SymKind::Add) {
        std::vector<SymRef> terms;
        terms.reserve(t->args.size());
        // A number is spread over a sum: 2 times (x + 1) becomes 2x + 2. Going through sym_product
        // merges the number with a coefficient that the term already has.
        for (const SymRef& term : t->args) terms.push_back(sym_product({sym_number(c), term}));
        return sym_sum(std::move(terms));
    }
    // Joins the factors without merging, so t must not bring a numeric factor of its own. The
    // coefficient goes first, where pi_multiple looks for it.
    std::vector<SymRef> factors{sym_number(c)};
    if (t->kind == SymKind::Mul) {
        factors.insert(factors.end(), t->args.begin(), t->args.end());
    } else {
        factors.push_back(t);
    }
    return make_mul_node(std::move(factors));
}

SymRef sym_sum(std::vector<SymRef> list) {
    std::vector<SymRef> flat;
    flat.reserve(list.size());
    for (SymRef& e : list) {
        // Splices nested sums into one list, so that like terms can meet even if they come from
        // different operands.
        if (e->kind == SymKind::Add) {
            flat.insert(flat.end(), e->args.begin(), e->args.end());
        } else {
            flat.push_back(std::move(e));
        }
    }
    int infinities = 0;
    for (const SymRef& e : flat) {
        if (e->kind == SymKind::NaN) return sym_nan();
        if (e->kind == SymKind::ComplexInfinity) ++infinities;
    }
    // Two infinities have no defined sum, while one infinity absorbs the finite terms. Settling
    // this first keeps them out of the merging below.
    if (infinities >= 2) return sym_nan();
    if (infinities == 1) return sym_zoo();

    mpq_class constant(0);
    std::map<SymRef, mpq_class, SymLess> merged;
    for (const SymRef& e : flat) {
        if (is_number(e)) {
            constant += e->number;
            continue;
        }
        // Splits each term into number and rest and adds up the numbers per rest: 2x + 3x meets
        // under x with coefficient 5.
        auto [c, rest] = split_coefficient(e);
        auto [it, inserted] = merged.try_emplace(rest, c);
        if (!inserted) it->second += c;
    }
    std::vector<SymRef> terms;
    if (sgn(constant) != 0) terms.push_back(sym_number(constant));
    for (const auto& [rest, c] : merged) {
        // Cancelled terms vanish here, so x - x leaves an empty list and the result is zero.
        if (sgn(c) != 0) terms.push_back(coefficient_times(c, rest));
    }
    if (terms.empty()) return zero();
    if (terms.size() == 1) return terms[0];
    // The map ordered the rests without their coefficients and the constant was put in front, so
    // the finished terms need their own sorting.
    sort_nodes(terms);
    return make_add_node(std::move(terms));
}

// ---------------------------------------------------------------------------
// Products
// ---------------------------------------------------------------------------

SymRef sym_product(std::vector<SymRef> list) {
    std::vector<SymRef> flat;
    flat.reserve(list.size());
    for (SymRef& e : list) {
        if (e->kind == SymKind::Mul) {
            flat.insert(flat.end(), e->args.begin(), e->args.end());
        } else {
            flat.push_back(std::move(e));
        }
    }
    bool has_zero = false, has_infinity = false;
    for (const SymRef& e : flat) {
        if (e->kind == SymKind::NaN) return sym_nan();
        if (e->kind == SymKind::ComplexInfinity) has_infinity = true;
        if (is_zero_node(e)) has_zero = true;
    }
    // Zero times infinity is undefined, so both facts must be known before either answer is given.
    // NaN has already returned from the loop.
    if (has_infinity) return has_zero ? sym_nan() : sym_zoo();
    if (has_zero) return zero();

    mpq_class coefficient(1);
    // Gathers the exponents per base: x * x**2 files 1 and 2 under x, and their sum gives x**3.
    std::map<SymRef, std::vector<SymRef>, SymLess> bases;
    for (const SymRef& e : flat) {
        if (is_number(e)) {
            coefficient *= e->number;
        } else if (e->kind == SymKind::Pow) {
            bases[pow_base(e)].push_back(pow_exponent(e));
        } else if (is_func(e, SymFunction::Exp)) {
            // Exponentials are filed under the base e, so exp(a) * exp(b) becomes exp(a + b) and
            // exp(x) * exp(-x) becomes 1.
            bases[sym_e()].push_back(func_arg(e));
        } else {
            bases[e].push_back(one());
        }
    }
    std::vector<SymRef> out;
    for (auto& [base, exponents] : bases) {
        // A merged power can collapse into a number or a product. Three factors 2**(1/2) give
        // 2**(3/2), which is 2 * 2**(1/2): the 2 joins the coefficient and the root stays a
        // factor.
        SymRef p = sym_pow(base, sym_sum(std::move(exponents)));
        if (is_number(p)) {
            coefficient *= p->number;
        } else if (p->kind == SymKind::Mul) {
            for (const SymRef& f : p->args) {
                if (is_number(f)) {
                    coefficient *= f->number;
                } else {
                    out.push_back(f);
                }
            }
        } else if (p->kind == SymKind::ComplexInfinity) {
            return sym_zoo();
        } else {
            out.push_back(std::move(p));
        }
    }
    if (sgn(coefficient) == 0) return zero();
    sort_nodes(out);
    if (out.empty()) return sym_number(coefficient);
    if (out.size() == 1) {
        const SymRef& f = out[0];
        if (coefficient == 1) return f;
        // A number is spread over a sum only when the sum is the sole other factor: 3 * (x + 1)
        // becomes 3x + 3, but 3 * y * (x + 1) stays a product.
        if (f->kind == SymKind::Add) {
            std::vector<SymRef> terms;
            terms.reserve(f->args.size());
            for (const SymRef& t : f->args) terms.push_back(sym_product({sym_number(coefficient), t}));
            return sym_sum(std::move(terms));
        }
        return make_mul_node({sym_number(coefficient), f});
    }
    // Inserted after sorting so that the number is the first argument. A coefficient of 1 is left
    // out.
    if (coefficient != 1) out.insert(out.begin(), sym_number(coefficient));
    return make_mul_node(std::move(out));
}

SymRef sym_add(const SymRef& a, const SymRef& b) { return sym_sum({a, b}); }
SymRef sym_sub(const SymRef& a, const SymRef& b) { return sym_sum({a, sym_neg(b)}); }
SymRef sym_mul(const SymRef& a, const SymRef& b) { return sym_product({a, b}); }
SymRef sym_neg(const SymRef& a) { return sym_product({sym_int(-1), a}); }
// Division by zero needs no test here: the inverse of zero is complex infinity, so 1/0 gives
// infinity and 0/0 gives NaN through sym_product.
SymRef sym_div(const SymRef& a, const SymRef& b) { return sym_product({a, sym_pow(b, sym_int(-1))}); }
SymRef sym_sqrt(const SymRef& a) { return sym_pow(a, sym_rational(1, 2)); }
SymRef sym_mul_list(const std::vector<SymRef>& factors) { return sym_product(factors); }
SymRef sym_add_list(const std::vector<SymRef>& terms) { return sym_sum(terms); }
SymRef sym_rational(const mpz_class& numerator, const mpz_class& denominator) {
    mpq_class q(numerator, denominator);
    q.canonicalize();
    return sym_number(std::move(q));
}
SymRef sym_complex_infinity() { return sym_zoo(); }
bool sym_is_number(const SymExpr& e) { return e.kind == SymKind::Number; }
// Meaningful only if sym_is_number holds for the node; there is no check here.
const mpq_class& sym_number_value(const SymExpr& e) { return e.number; }

// ---------------------------------------------------------------------------
// Powers
// ---------------------------------------------------------------------------

std::pair<mpz_class, mpz_class> perfect_power_split(mpz_class n, unsigned long q) {
    // Splits a positive n into a and m with n = a**q * m, for q of at least 2. For 72 and q = 2,
    // the factor 2 occurs three times, giving a = 2 and leaving 18; then 3 occurs twice, giving a
    // = 6 and m = 2, and 36 * 2 = 72.
    mpz_class a = 1;
    for (unsigned long d = 2; d <= 99999; ++d) {
        // Once d squared exceeds n, no q-th power of d or of a larger number can divide n, so the
        // search may end.
        if (mpz_cmp_ui(n.get_mpz_t(), d * d) < 0) break;
        if (!mpz_divisible_ui_p(n.get_mpz_t(), d)) continue;
        // All factors d at once: their count k gives d**(k div q) to a, and
        // d**(k mod q) stays with n.
        mpz_class dz = d;
        mp_bitcnt_t k = mpz_remove(n.get_mpz_t(), n.get_mpz_t(), dz.get_mpz_t());
        if (k >= q) {
            mpz_class dq;
            mpz_ui_pow_ui(dq.get_mpz_t(), d, k / q);
            a *= dq;
        }
        // Puts the unused factors back so that the identity holds. A composite d may then divide n
        // again, but too few times to reach q, so it changes nothing.
        if (k % q != 0) {
            mpz_class back;
            mpz_ui_pow_ui(back.get_mpz_t(), d, k % q);
            n *= back;
        }
    }
    // Catches a q-th power of a base beyond the trial limit, such as 100003 squared. mpz_root
    // returns nonzero only for an exact root.
    if (n > 1) {
        mpz_class t;
        if (mpz_root(t.get_mpz_t(), n.get_mpz_t(), q) != 0) {
            a *= t;
            n = 1;
        }
    }
    return {a, n};
}

std::optional<SymRef> number_pow(const mpq_class& b, const mpq_class& e) {
    // An empty result means "not folded", and sym_pow then keeps a power node. It covers exponents
    // beyond 64 bits, results over the size limit, and fractional powers of negative numbers.
    if (e.get_den() == 1) {
        if (!bigint_fits_i64(e.get_num())) return std::nullopt;
        long n = e.get_num().get_si();
        if (sgn(b) == 0) return n > 0 ? zero() : sym_zoo();
        auto r = bounded_rational_pow(b, n);
        if (!r) return std::nullopt;
        return sym_number(std::move(*r));
    }
    if (sgn(b) < 0) return std::nullopt;
    if (sgn(b) == 0) return sgn(e) > 0 ? zero() : sym_zoo();
    const mpz_class& p = e.get_num();
    const mpz_class& q = e.get_den();
    // Keeps q, and with it the smaller remainder r, within the unsigned long that the root
    // functions take.
    if (q >= mpz_class(1UL << 32)) return std::nullopt;
    mpz_class k;
    // Splits the exponent into a whole part and a fraction between 0 and 1, rounding down: -1/2
    // becomes -1 + 1/2. The whole part is computed exactly and only the fraction needs roots.
    mpz_fdiv_q(k.get_mpz_t(), p.get_mpz_t(), q.get_mpz_t());
    mpz_class r = p - k * q;
    if (!bigint_fits_i64(k)) return std::nullopt;
    auto c = bounded_rational_pow(b, k.get_si());
    if (!c) return std::nullopt;
    unsigned long qi = q.get_ui();
    unsigned long ri = r.get_ui();
    // Numerator and denominator are split separately. For 8**(1/2) the numerator gives a = 2 and m
    // = 2, so 2 moves into the coefficient and 2**(1/2) remains.
    auto [a, m] = perfect_power_split(b.get_num(), qi);
    auto [a2, m2] = perfect_power_split(b.get_den(), qi);
    mpq_class ratio(a, a2);
    ratio.canonicalize();
    auto ratio_r = bounded_rational_pow(ratio, static_cast<long>(ri));
    if (!ratio_r) return std::nullopt;
    *c *= *ratio_r;
    std::vector<SymRef> factors;
    // Builds the nodes directly, because sym_pow would call back into this function with the same
    // kind of root and not end. The denominator's root gets the negative exponent, so (1/2)**(1/2)
    // becomes 2**(-1/2).
    if (m != 1) factors.push_back(make_pow_node(sym_number(mpq_class(m)), sym_rational_q(mpq_class(r, q))));
    if (m2 != 1) factors.push_back(make_pow_node(sym_number(mpq_class(m2)), sym_rational_q(mpq_class(-r, q))));
    if (factors.empty()) return sym_number(*c);
    if (factors.size() == 1) return coefficient_times(*c, factors[0]);
    return coefficient_times(*c, make_mul_node(std::move(factors)));
}

SymRef sym_pow(const SymRef& b, const SymRef& e) {
    // The order of these tests decides the corner cases: NaN beats everything, then a zero
    // exponent gives 1 even for base zero or infinity, and base 1 gives 1 for the remaining
    // exponents.
    if (b->kind == SymKind::NaN || e->kind == SymKind::NaN) return sym_nan();
    if (is_zero_node(e)) return one();
    if (is_one_number(e)) return b;
    if (is_one_number(b)) return one();
    // Powers of e are kept as Exp calls, the form in which sym_product and sym_func recognise
    // them.
    if (b->kind == SymKind::E) return sym_func(SymFunction::Exp, e);
    if (b->kind == SymKind::ComplexInfinity) {
        if (!is_number(e)) return sym_nan();
        return sgn(e->number) < 0 ? zero() : sym_zoo();
    }
    if (!is_number(e)) return make_pow_node(b, e);
    const mpq_class& en = e->number;
    bool integer = en.get_den() == 1;
    // An even power makes the absolute value redundant for real arguments: |x|**2 becomes x**2.
    if (is_func(b, SymFunction::Abs) && integer && mpz_even_p(en.get_num().get_mpz_t())) return sym_pow(func_arg(b), e);
    // The square root of an even power is not simply the base, which may be negative:
    // (x**2)**(1/2) becomes |x|. For x**4 it gives |x|**2, which the rule above turns into x**2.
    if (b->kind == SymKind::Pow && en == mpq_class(1, 2) && is_integer_number(pow_exponent(b)) &&
        sgn(pow_exponent(b)->number) > 0 && mpz_even_p(pow_exponent(b)->number.get_num().get_mpz_t()) &&
        !is_constant_expr(*pow_base(b))) {
        return sym_pow(sym_func(SymFunction::Abs, pow_base(b)), sym_number(pow_exponent(b)->number / 2));
    }
    if (is_number(b)) {
        if (auto r = number_pow(b->number, en)) return *r;
        // Reached when the exponent of zero is too large for number_pow. The result needs no
        // computing, only the exponent's sign.
        if (sgn(b->number) == 0) return sgn(en) < 0 ? sym_zoo() : zero();
    }
    // These rules hold for integer exponents only. With 1/2, splitting (-1 * -1) would give i * i
    // = -1 instead of 1.
    if (integer) {
        if (is_func(b, SymFunction::Exp)) return sym_func(SymFunction::Exp, sym_mul(func_arg(b), e));
        if (b->kind == SymKind::Pow) return sym_pow(pow_base(b), sym_mul(pow_exponent(b), e));
        if (b->kind == SymKind::Mul) {
            std::vector<SymRef> powers;
            powers.reserve(b->args.size());
            for (const SymRef& f : b->args) powers.push_back(sym_pow(f, e));
            return sym_product(std::move(powers));
        }
    }
    return make_pow_node(b, e);
}

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

std::optional<SymRef> exact_sin_pi_multiple(const mpq_class& k) {
    // Computes sin(k * pi) by reducing k to the range from 0 up to 2, then to a first-quadrant
    // angle with a sign. For k = 7/6, removing one half turn leaves 1/6 with sign -1, so the
    // result is -1/2.
    mpq_class half_k = k / 2;
    mpz_class fl;
    // Rounds down, so a negative k also lands in the range: -1/6 becomes 11/6.
    mpz_fdiv_q(fl.get_mpz_t(), half_k.get_num_mpz_t(), half_k.get_den_mpz_t());
    mpq_class r = k - 2 * mpq_class(fl);
    long sign = 1;
    if (r >= 1) {
        r -= 1;
        sign = -1;
    }
    // Uses sin(pi - x) = sin(x), which leaves five angles to tabulate.
    if (r > mpq_class(1, 2)) r = 1 - r;
    SymRef value;
    if (sgn(r) == 0) {
        value = zero();
    } else if (r == mpq_class(1, 6)) {
        value = sym_rational(1, 2);
    } else if (r == mpq_class(1, 4)) {
        value = sym_product({sym_pow(sym_int(2), sym_rational(1, 2)), sym_rational(1, 2)});
    } else if (r == mpq_class(1, 3)) {
        value = sym_product({sym_pow(sym_int(3), sym_rational(1, 2)), sym_rational(1, 2)});
    } else if (r == mpq_class(1, 2)) {
        value = one();
    } else {
        // Other angles, such as 1/5, are not tabulated, and the caller keeps the function call.
        return std::nullopt;
    }
    return sym_product({sym_int(sign), value});
}

namespace {

std::optional<mpq_class> pi_multiple(const SymRef& a) {
    if (a->kind == SymKind::Pi) return mpq_class(1);
    // Relies on the coefficient being the first factor. Zero also counts as a multiple of pi, so
    // sin(0) and cos(0) come from the same table.
    if (a->kind == SymKind::Mul && a->args.size() == 2 && is_number(a->args[0]) && a->args[1]->kind == SymKind::Pi)
        return a->args[0]->number;
    if (is_zero_node(a)) return mpq_class(0);
    return std::nullopt;
}

SymRef parity(SymFunction f, const SymRef& a, bool even) {
    // Moves a negative sign out of the argument, so sin(-x) becomes -sin(x) and cos(-x) becomes
    // cos(x). Both signs then share one node and can merge in sums.
    if (auto n = negated_if_negative(a)) {
        SymRef fn = sym_func(f, *n);
        return even ? fn : sym_neg(fn);
    }
    return make_func_node(f, a);
}

}  // namespace

SymRef sym_func(SymFunction f, const SymRef& a) {
    using F = SymFunction;
    // Infinity has no direction here, so only the logarithm and the absolute value have a result
    // for it; the other functions give NaN.
    if (a->kind == SymKind::ComplexInfinity) return (f == F::Log || f == F::Abs) ? sym_zoo() : sym_nan();
    if (a->kind == SymKind::NaN) return sym_nan();
    std::optional<mpq_class> k = pi_multiple(a);
    switch (f) {
    case F::Sin: case F::Cos: case F::Tan: case F::Sec: case F::Csc: case F::Cot: {
        if (k) {
            auto s = exact_sin_pi_multiple(*k);
            // The cosine is read from the sine table through cos(x) = sin(x + pi/2). The other
            // four functions are quotients of these two, with infinity where the divisor is zero,
            // as for tan at k = 1/2.
            auto c = exact_sin_pi_multiple(*k + mpq_class(1, 2));
            if (s && c) {
                bool c0 = is_zero_node(*c), s0 = is_zero_node(*s);
                switch (f) {
                case F::Sin: return *s;
                case F::Cos: return *c;
                case F::Tan: return c0 ? sym_zoo() : sym_div(*s, *c);
                case F::Sec: return c0 ? sym_zoo() : sym_div(one(), *c);
                case F::Csc: return s0 ? sym_zoo() : sym_div(one(), *s);
                default: return s0 ? sym_zoo() : sym_div(*c, *s);
                }
            }
        }
        return parity(f, a, f == F::Cos || f == F::Sec);
    }
    case F::Asin: case F::Atan: case F::Sinh: case F::Tanh:
        if (is_zero_node(a)) return zero();
        if (f == F::Atan || f == F::Asin) {
            // Shared by both inverse functions: atan(1) is pi/4 and asin(1) is pi/2, negated for
            // -1.
            SymRef base = sym_div(sym_pi(), sym_int(f == F::Atan ? 4 : 2));
            if (is_one_number(a)) return base;
            if (is_number_value(a, -1)) return sym_neg(base);
        }
        return parity(f, a, false);
    case F::Acos:
        if (is_number(a)) {
            if (is_zero_node(a)) return sym_div(sym_pi(), sym_int(2));
            if (is_one_number(a)) return zero();
            if (is_number_value(a, -1)) return sym_pi();
        }
        // The arc cosine is neither even nor odd, so a negative argument stays inside.
        return make_func_node(f, a);
    case F::Cosh:
        if (is_zero_node(a)) return one();
        return parity(f, a, true);
    case F::Exp:
        if (is_zero_node(a)) return one();
        if (is_one_number(a)) return sym_e();
        // Log and Exp undo each other here and in the Log case, so a nested pair returns the inner
        // argument instead of growing the tree.
        if (is_func(a, F::Log)) return func_arg(a);
        return make_func_node(f, a);
    case F::Log:
        if (is_one_number(a)) return zero();
        if (is_zero_node(a)) return sym_zoo();
        if (a->kind == SymKind::E) return one();
        if (is_func(a, F::Exp)) return func_arg(a);
        return make_func_node(f, a);
    case F::Abs:
        if (is_number(a)) return sym_number(abs(a->number));
        if (auto n = negated_if_negative(a)) return sym_func(F::Abs, *n);
        // An even power is not negative for a real base, so it is its own absolute value.
        if (a->kind == SymKind::Pow && is_integer_number(pow_exponent(a)) &&
            mpz_even_p(pow_exponent(a)->number.get_num().get_mpz_t()))
            return a;
        if (is_func(a, F::Abs)) return a;
        return make_func_node(f, a);
    }
    return make_func_node(f, a);
}

}  // namespace qv

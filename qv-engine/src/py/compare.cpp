/*
 * Decides equality, order and truth for engine values, and converts them to doubles, exact
 * rationals, symbolic numbers or item vectors. Equality answers with a plain bool and counts a
 * failed conversion as unequal, while ordering reports an error for NaN or for kinds that have no
 * order. Both try the kinds in a fixed sequence, and moving a test changes which arithmetic a
 * mixed pair meets in. Sequences recurse item by item through the same functions. Lists, sets and
 * dicts are read under a ReadBorrow, whereas tuples need none.
 */
#include "qv-engine/src/py/compare.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv {

namespace {

// Takes the sign alone, because memcmp and the GMP and MPFR comparisons may return any negative or
// positive int, not just -1 and 1.
PyOrder order_of(int c) {
    return c < 0 ? PyOrder::Less : (c > 0 ? PyOrder::Greater : PyOrder::Equal);
}

// Fraction, Mpf and Sym are left out because value_eq and value_cmp have dealt with them before
// they come to this test.
bool is_plain_real(PyTag t) {
    return t == PyTag::Bool || t == PyTag::Int || t == PyTag::BigInt || t == PyTag::Float;
}

// Pairs that can be compared as int64 without a conversion. A Bool counts as 0 or 1, so True
// equals 1.
bool both_small_int(const PyValue& a, const PyValue& b) { return a.is_small_int() && b.is_small_int(); }

bool either(const PyValue& a, const PyValue& b, PyTag t) { return a.is(t) || b.is(t); }

// Items equal position by position.
bool items_eq(const std::vector<PyValue>& a, const std::vector<PyValue>& b) {
    // Besides being a quick answer, this keeps b[i] in range in the loop below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!value_eq(a[i], b[i])) return false;
    return true;
}

bool poly_eq(const Poly& a, const Poly& b) {
    if (a.generator != b.generator || a.coeffs != b.coeffs) return false;
    // A polynomial with symbolic coefficients never equals one without them. After this test,
    // checking one side for presence is enough before both are dereferenced.
    if (a.sym_coeffs.has_value() != b.sym_coeffs.has_value()) return false;
    if (!a.sym_coeffs) return true;
    const auto& xs = *a.sym_coeffs;
    const auto& ys = *b.sym_coeffs;
    if (xs.size() != ys.size()) return false;
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (!sym_expr_eq(*xs[i], *ys[i])) return false;
    return true;
}

// Same size, and every element of xs has an element of ys that `same` accepts.
template <class T, class Same>
bool same_unordered(const std::vector<T>& xs, const std::vector<T>& ys, Same same) {
    // One direction of search is enough as long as xs holds no two equal elements: its n elements
    // then pair off with all n of ys. The cost is up to n * n calls of `same`.
    if (xs.size() != ys.size()) return false;
    for (const T& x : xs) {
        if (std::none_of(ys.begin(), ys.end(), [&](const T& y) { return same(x, y); })) return false;
    }
    return true;
}

// Entry order does not matter: each key and value pair of a must match some pair of b. Both
// borrows are held through the nested value_eq calls.
bool dict_eq(const PyValue& a, const PyValue& b) {
    PyDict& da = a.as_dict();
    PyDict& db = b.as_dict();
    ReadBorrow ra(da.borrow);
    ReadBorrow rb(db.borrow);
    return same_unordered(da.entries, db.entries, [](const auto& x, const auto& y) {
        return value_eq(x.first, y.first) && value_eq(x.second, y.second);
    });
}

// A to_float that fails counts as NaN inside equality.
double float_or_nan(const PyValue& v) {
    // NaN is unequal to everything, itself included, so a failed conversion makes the pair unequal
    // instead of raising an error.
    auto r = to_float(v);
    return r.ok() ? r.value() : std::nan("");
}

// The exact rational of one side of value_cmp_exact: nothing for a NaN.
PyResultOf<std::optional<mpq_class>> exact_side(const PyValue& v) {
    if (v.is(PyTag::Float)) {
        double x = v.as_float();
        // An empty optional means "unordered" and is not a failure. An infinity must not reach the
        // next step, where fraction_from_float would report overflow; value_cmp_exact settles it
        // beforehand.
        if (std::isnan(x)) return std::optional<mpq_class>{};
        auto q = fraction_from_float(x);
        if (!q.ok()) return std::move(q).failure();
        return std::optional<mpq_class>(q.take());
    }
    if (auto q = value_to_exact_rational(v)) return std::optional<mpq_class>(std::move(*q));
    return type_error("unsupported operand for <");
}

// Bytes in order; a prefix comes first.
PyOrder bytes_order(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    // memcmp compares bytes as unsigned values, which for UTF-8 gives the same order as the code
    // points. It is skipped for n = 0, where data() may be null.
    int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0) return order_of(c);
    return order_of(a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0));
}

PyResultOf<PyOrder> sequence_order(const PyValue& a, const PyValue& b) {
    auto xs = value_iter_to_vec(a);
    if (!xs.ok()) return std::move(xs).failure();
    auto ys = value_iter_to_vec(b);
    if (!ys.ok()) return std::move(ys).failure();
    const auto& x = xs.value();
    const auto& y = ys.value();
    std::size_t n = x.size() < y.size() ? x.size() : y.size();
    // The first position that is not equal decides. Testing equality first lets equal items
    // without an order pass, so (None, 1) and (None, 2) are ordered by their second items.
    for (std::size_t i = 0; i < n; ++i)
        if (!value_eq(x[i], y[i])) return value_cmp(x[i], y[i]);
    // With the common part equal, the shorter sequence comes first.
    return order_of(x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0));
}

// Code points of valid UTF-8: the lead byte gives the length.
std::size_t utf8_length_at(std::string_view s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 0xC3 shifted right by 5 is 6, so two bytes. A
    // byte that fits no lead pattern counts as one, so the caller's loop always advances.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    // Cuts the length at the end of the text, so the caller's substr and index stay in range.
    return i + n <= s.size() ? n : s.size() - i;
}

}  // namespace

// ---------------------------------------------------------------------------
// Equality
// ---------------------------------------------------------------------------

bool value_eq(const PyValue& a, const PyValue& b) {
    // Same-kind cases settled by the kind of a.
    switch (a.tag()) {
    case PyTag::None:
        return b.is_none();
    case PyTag::Str:
        // Kinds that differ break out to the mixed rules below instead of returning false, because
        // b may still be an Mpf or a Sym with a rule of its own.
        if (b.is(PyTag::Str)) return a.as_str() == b.as_str();
        break;
    case PyTag::List:
        if (b.is(PyTag::List)) {
            PyList& la = a.as_list();
            PyList& lb = b.as_list();
            ReadBorrow ra(la.borrow);
            ReadBorrow rb(lb.borrow);
            return items_eq(la.items, lb.items);
        }
        break;
    case PyTag::Tuple:
        if (b.is(PyTag::Tuple)) return items_eq(a.as_tuple().items, b.as_tuple().items);
        break;
    case PyTag::Set:
        if (b.is(PyTag::Set)) {
            PySet& sa = a.as_set();
            PySet& sb = b.as_set();
            ReadBorrow ra(sa.borrow);
            ReadBorrow rb(sb.borrow);
            return same_unordered(sa.members, sb.members,
                                  [](const PyValue& x, const PyValue& y) { return value_eq(x, y); });
        }
        break;
    case PyTag::Poly:
        if (b.is(PyTag::Poly)) return poly_eq(a.as_poly().value, b.as_poly().value);
        break;
    case PyTag::Mpf:
        // An Mpf on the left settles the matter whatever b is. An empty result, from a NaN or a
        // value that cannot be converted, does not compare equal to Equal and so gives false.
        return mpf_compare(a, b) == PyOrder::Equal;
    default:
        break;
    }

    // Mixed kinds and the kinds not settled above, in this order.
    if (b.is(PyTag::Mpf)) return mpf_compare(a, b) == PyOrder::Equal;
    // A Poly paired with another kind is unequal; two Polys were settled above.
    if (either(a, b, PyTag::Poly)) return false;
    // Both sides become symbolic. A Float is converted to its exact binary value, so 0.5 matches
    // the number 1/2 but 0.1 does not match 1/10.
    if (either(a, b, PyTag::Sym)) {
        SymRef x = value_to_rational(a);
        SymRef y = value_to_rational(b);
        if (!x || !y) return false;
        return sym_expr_eq(*x, *y);
    }
    if (a.is(PyTag::Dict) && b.is(PyTag::Dict)) return dict_eq(a, b);
    if (either(a, b, PyTag::Complex)) {
        auto x = value_to_complex(a);
        auto y = value_to_complex(b);
        // If either side has no complex form, for example a BigInt beyond the double range, the
        // pair goes on to the tests below and ends up unequal.
        if (x && y) return x->real() == y->real() && x->imag() == y->imag();
    }
    // Compared as rationals because doubles would merge neighbours: 2^64 + 1 and the Float 2^64
    // differ here, though both are the same double.
    if (either(a, b, PyTag::BigInt) || either(a, b, PyTag::Fraction)) {
        auto r = value_cmp_exact(a, b);
        return r.ok() && r.value() == PyOrder::Equal;
    }
    if (is_plain_real(a.tag()) && is_plain_real(b.tag())) {
        // Integers are compared as integers, since 2^53 and 2^53 + 1 would become the same double.
        // An Int and a Float do meet as doubles on the next line.
        if (both_small_int(a, b)) return a.as_small_int() == b.as_small_int();
        return float_or_nan(a) == float_or_nan(b);
    }
    // Pairs with no rule above, such as a Str and a List or two Functions, are unequal.
    return false;
}

// ---------------------------------------------------------------------------
// Order
// ---------------------------------------------------------------------------

PyResultOf<PyOrder> value_cmp(const PyValue& a, const PyValue& b) {
    // Two floats are the common case (sorting coordinates, distances); NaN
    // takes the general path below for its error.
    if (a.is(PyTag::Float) && b.is(PyTag::Float)) [[likely]] {
        double fx = a.as_float();
        double fy = b.as_float();
        if (fx < fy) return PyOrder::Less;
        if (fx > fy) return PyOrder::Greater;
        if (fx == fy) return PyOrder::Equal;
    }
    // Comparing before any conversion keeps large integers apart that would round to the same
    // double.
    if (both_small_int(a, b)) {
        std::int64_t x = a.as_small_int();
        std::int64_t y = b.as_small_int();
        return order_of(x < y ? -1 : (x > y ? 1 : 0));
    }
    // Comes before the exact and double paths so that an Mpf is not reduced to a double. An empty
    // order means a NaN or a side with no Mpf form, which is an error here though it is merely
    // "unequal" in value_eq.
    if (either(a, b, PyTag::Mpf)) {
        PyPartialOrder o = mpf_compare(a, b);
        if (!o) return unsupported_error("nan or not a number");
        return *o;
    }
    // A pair with a Sym skips this block and is ordered by the double values below, even if the
    // other side is a BigInt or a Fraction.
    if (!either(a, b, PyTag::Sym)) {
        if (either(a, b, PyTag::BigInt) || either(a, b, PyTag::Fraction)) {
            auto r = value_cmp_exact(a, b);
            if (!r.ok()) return std::move(r).failure();
            // An empty order here means that one side is a NaN.
            if (!r.value()) return unsupported_error("nan");
            return *r.value();
        }
        if (!(is_plain_real(a.tag()) && is_plain_real(b.tag()))) {
            if (a.is(PyTag::Str) && b.is(PyTag::Str)) return bytes_order(a.as_str(), b.as_str());
            // A List and a Tuple have no order between them; both sides must be of the same kind.
            if ((a.is(PyTag::List) && b.is(PyTag::List)) || (a.is(PyTag::Tuple) && b.is(PyTag::Tuple)))
                return sequence_order(a, b);
            return type_error("'<' not supported");
        }
    }
    // What arrives here is a mix of Bool, Int and Float, a pair of Floats with a NaN, or a pair
    // with a Sym. A Sym against a Str fails with to_float's type error.
    auto x = to_float(a);
    if (!x.ok()) return std::move(x).failure();
    auto y = to_float(b);
    if (!y.ok()) return std::move(y).failure();
    double fx = x.value();
    double fy = y.value();
    if (std::isnan(fx) || std::isnan(fy)) return unsupported_error("nan");
    return order_of(fx < fy ? -1 : (fx > fy ? 1 : 0));
}

// There are three outcomes: a failure for a kind without an exact rational, an empty order for a
// NaN, or the exact order. value_eq and value_cmp call it with at least one BigInt or Fraction, so
// at most one side is infinite, and that side must be settled before exact_side, as infinity has
// no rational.
PyResultOf<PyPartialOrder> value_cmp_exact(const PyValue& a, const PyValue& b) {
    // An infinite side decides whatever the other side is.
    if (b.is(PyTag::Float) && std::isinf(b.as_float()))
        return PyPartialOrder(b.as_float() > 0 ? PyOrder::Less : PyOrder::Greater);
    if (a.is(PyTag::Float) && std::isinf(a.as_float()))
        return PyPartialOrder(a.as_float() > 0 ? PyOrder::Greater : PyOrder::Less);
    auto x = exact_side(a);
    if (!x.ok()) return std::move(x).failure();
    if (!x.value()) return PyPartialOrder{};
    auto y = exact_side(b);
    if (!y.ok()) return std::move(y).failure();
    if (!y.value()) return PyPartialOrder{};
    return PyPartialOrder(order_of(cmp(*x.value(), *y.value())));
}

PyPartialOrder mpf_compare(const PyValue& a, const PyValue& b) {
    auto x = value_to_bigfloat(a);
    if (!x) return std::nullopt;
    auto y = value_to_bigfloat(b);
    if (!y) return std::nullopt;
    // mpfr_cmp returns 0 when an operand is NaN, which would read as Equal without this test.
    if (mpfr_nan_p(x->get()) || mpfr_nan_p(y->get())) return std::nullopt;
    return order_of(mpfr_cmp(x->get(), y->get()));
}

// ---------------------------------------------------------------------------
// Truth
// ---------------------------------------------------------------------------

bool value_truthy(const PyValue& v) {
    switch (v.tag()) {
    case PyTag::None: return false;
    case PyTag::Bool: return v.as_bool();
    case PyTag::Int: return v.as_int() != 0;
    // Holds as long as zero is kept as an Int and never as a BigInt.
    case PyTag::BigInt: return true;
    // NaN counts as true because it differs from 0.0, while -0.0 counts as false.
    case PyTag::Float: return v.as_float() != 0.0;
    case PyTag::Complex: return v.complex_re() != 0.0 || v.complex_im() != 0.0;
    case PyTag::Fraction: return sgn(v.as_fraction()) != 0;
    case PyTag::Str: return v.str_byte_length() != 0;
    case PyTag::List: {
        PyList& l = v.as_list();
        ReadBorrow read(l.borrow);
        return !l.items.empty();
    }
    case PyTag::Tuple: return !v.as_tuple().items.empty();
    case PyTag::Dict: {
        PyDict& d = v.as_dict();
        ReadBorrow read(d.borrow);
        return !d.entries.empty();
    }
    case PyTag::Set: {
        PySet& s = v.as_set();
        ReadBorrow read(s.borrow);
        return !s.members.empty();
    }
    case PyTag::Poly: {
        // A polynomial with symbolic coefficients keeps them apart from the
        // exact list, which is then empty.
        const Poly& p = v.as_poly().value;
        return !p.coeffs.empty() || (p.sym_coeffs && !p.sym_coeffs->empty());
    }
    case PyTag::Sym: {
        const SymExpr& e = *v.as_sym().expr;
        // Only an expression that already is the number zero is false. Other expressions are true
        // without being evaluated.
        return !(sym_is_number(e) && sgn(sym_number_value(e)) == 0);
    }
    case PyTag::Mpf: return !mpf_is_zero(v.as_mpf().value);
    case PyTag::Function:
    case PyTag::Pattern:
    case PyTag::Match:
    case PyTag::NoValue:
        return true;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

// Nearest double of n / d (d > 0), ties to even, subnormals rounded once.
static double quotient_to_f64_nearest(const mpz_class& n, const mpz_class& d) {
    // Zero has no leading bit to scale by, so it is answered before the bit lengths are used.
    if (sgn(n) == 0) return 0.0;
    mpz_class num = abs(n);
    long bn = static_cast<long>(mpz_sizeinbase(num.get_mpz_t(), 2));
    long bd = static_cast<long>(mpz_sizeinbase(d.get_mpz_t(), 2));
    // num / d lies in (2^(bn-bd-1), 2^(bn-bd+1)): scaled by 2^-e it has 53 or
    // 54 integer bits.
    long e = bn - bd - 53;
    mpz_class q, r, den;
    // Leaves q, r and den such that num / d = (q + r / den) * 2^exp. It starts from untouched
    // copies of num and d, so it can be run again with another exponent.
    auto divide = [&](long exp) {
        mpz_class top = num;
        den = d;
        if (exp < 0)
            mpz_mul_2exp(top.get_mpz_t(), top.get_mpz_t(), static_cast<mp_bitcnt_t>(-exp));
        else
            mpz_mul_2exp(den.get_mpz_t(), den.get_mpz_t(), static_cast<mp_bitcnt_t>(exp));
        mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), top.get_mpz_t(), den.get_mpz_t());
    };
    // 2^-1074 is the smallest subnormal step. Clamping leaves q fewer bits, so the rounding below
    // happens at the final position and ldexp has nothing left to round.
    if (e < -1074) e = -1074;
    divide(e);
    // Dividing again, instead of shifting q right, keeps the remainder exact for the half test.
    // For 3/1, e = -52 gives a q of 54 bits, and e = -51 brings it to 53.
    if (mpz_sizeinbase(q.get_mpz_t(), 2) > 53) {
        ++e;
        divide(e);
    }
    // Round half to even on the remainder.
    mpz_class twice = r * 2;
    int c = cmp(twice, den);
    if (c > 0 || (c == 0 && mpz_odd_p(q.get_mpz_t()))) q += 1;
    // With e this large the value is far beyond the double range, and returning here keeps a huge
    // e out of the cast to int. Smaller overflows become infinite in ldexp.
    if (e > 1024) return sgn(n) < 0 ? -HUGE_VAL : HUGE_VAL;
    double m = q.get_d();  // at most 2^53: exact
    double x = std::ldexp(m, static_cast<int>(e));
    return sgn(n) < 0 ? -x : x;
}

double bigint_to_f64_nearest(const mpz_class& n) { return quotient_to_f64_nearest(n, mpz_class(1)); }

// The shared routine needs a positive denominator, which a canonical mpq_class has.
double rational_to_f64_nearest(const mpq_class& q) {
    return quotient_to_f64_nearest(q.get_num(), q.get_den());
}

PyResultOf<double> to_float(const PyValue& v) {
    switch (v.tag()) {
    case PyTag::Bool: return v.as_bool() ? 1.0 : 0.0;
    case PyTag::Int: return static_cast<double>(v.as_int());
    case PyTag::BigInt: {
        double x = bigint_to_f64_nearest(v.as_bigint());
        // The nearest double of a large BigInt can be infinite, which is reported as overflow and
        // not passed on as a value.
        if (std::isinf(x)) return overflow_error();
        return x;
    }
    case PyTag::Float: return v.as_float();
    case PyTag::Fraction: return rational_to_f64_nearest(v.as_fraction());
    case PyTag::Sym: {
        auto x = sym_eval_f64(*v.as_sym().expr);
        if (!x) return type_error("Cannot convert expression to float");
        return *x;
    }
    case PyTag::Mpf: return bigfloat_to_f64(v.as_mpf().value.number);
    // Str and Complex end here too, which is why builtin_float reads text by itself.
    default: return type_error("a number is required");
    }
}

std::optional<std::complex<double>> value_to_complex(const PyValue& v) {
    switch (v.tag()) {
    case PyTag::Complex:
        return v.as_complex();
    case PyTag::Bool:
    case PyTag::Int:
    case PyTag::BigInt:
    case PyTag::Float:
    case PyTag::Fraction:
    case PyTag::Mpf:
    case PyTag::Sym: {
        auto x = to_float(v);
        // The error is dropped: a BigInt too large for a double simply has no complex form, and
        // the caller sees an empty result.
        if (!x.ok()) return std::nullopt;
        return std::complex<double>(x.value(), 0.0);
    }
    default:
        return std::nullopt;
    }
}

SymRef value_to_rational(const PyValue& v) {
    switch (v.tag()) {
    case PyTag::Bool:
    case PyTag::Int:
    case PyTag::BigInt:
        return sym_rational(*value_to_bigint(v), mpz_class(1));
    case PyTag::Float: {
        double x = v.as_float();
        // A null result tells the caller there is no rational. The test also guarantees that
        // fraction_from_float succeeds, so its value is used below without a check.
        if (!std::isfinite(x)) return nullptr;
        auto q = fraction_from_float(x);
        return sym_rational(q.value().get_num(), q.value().get_den());
    }
    case PyTag::Fraction:
        return sym_rational(v.as_fraction().get_num(), v.as_fraction().get_den());
    case PyTag::Sym:
        // Returned as it is, so the result may be an expression that is not a number at all.
        return v.as_sym().expr;
    default:
        return nullptr;
    }
}

std::optional<mpq_class> value_to_exact_rational(const PyValue& v) {
    switch (v.tag()) {
    case PyTag::Bool:
    case PyTag::Int:
        return mpq_class(bigint_from_i64(v.as_small_int()));
    case PyTag::BigInt:
        return mpq_class(v.as_bigint());
    case PyTag::Fraction:
        return v.as_fraction();
    // A Float lands here although it has an exact rational; exact_side converts it separately
    // because of NaN.
    default:
        return std::nullopt;
    }
}

PyResultOf<mpq_class> fraction_from_float(double x) {
    if (std::isnan(x)) return value_error("cannot convert NaN to integer ratio");
    if (std::isinf(x)) return overflow_error();
    if (x == 0.0) return mpq_class(0);
    int exp = 0;
    // For 0.75, m is 0.75 and exp is 0. The significand is 3 * 2^51, exp becomes -53, and 3 * 2^51
    // over 2^53 reduces to 3/4.
    double m = std::frexp(std::fabs(x), &exp);  // |x| = m * 2^exp, m in [0.5, 1)
    // 53-bit significand: exact.
    auto significand = static_cast<std::int64_t>(std::ldexp(m, 53));
    exp -= 53;
    mpq_class q(bigint_from_i64(significand));
    if (exp >= 0)
        mpz_mul_2exp(q.get_num_mpz_t(), q.get_num_mpz_t(), static_cast<mp_bitcnt_t>(exp));
    else
        mpz_mul_2exp(q.get_den_mpz_t(), q.get_den_mpz_t(), static_cast<mp_bitcnt_t>(-exp));
    // The shifts changed numerator and denominator directly, and GMP's rational functions expect
    // lowest terms, so this must come before q is used.
    q.canonicalize();
    if (x < 0) q = -q;
    return q;
}

// Gives a snapshot: any borrow ends on return, so callers can run functions or change the source
// while they walk the items.
PyResultOf<std::vector<PyValue>> value_iter_to_vec(const PyValue& v) {
    std::vector<PyValue> out;
    switch (v.tag()) {
    case PyTag::Str: {
        std::string_view s = v.as_str();
        // A Str is split into one new Str per code point, so "é" in its two-byte form gives one
        // item.
        for (std::size_t i = 0; i < s.size();) {
            std::size_t n = utf8_length_at(s, i);
            out.push_back(str_value_new(s.substr(i, n)));
            i += n;
        }
        return out;
    }
    case PyTag::List: {
        PyList& l = v.as_list();
        ReadBorrow read(l.borrow);
        out = l.items;
        return out;
    }
    case PyTag::Set: {
        PySet& s = v.as_set();
        ReadBorrow read(s.borrow);
        out = s.members;
        return out;
    }
    case PyTag::Tuple:
        out = v.as_tuple().items;
        return out;
    case PyTag::Dict: {
        PyDict& d = v.as_dict();
        ReadBorrow read(d.borrow);
        out.reserve(d.entries.size());
        // Iterating a Dict gives its keys in entry order, without the values.
        for (const auto& entry : d.entries) out.push_back(entry.first);
        return out;
    }
    default:
        return type_error("object is not iterable");
    }
}

}  // namespace qv

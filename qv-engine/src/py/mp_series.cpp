/*
 * Computes exp, sin and cos by argument reduction and Taylor series on fixed-point integers, and
 * turns to MPFR when the series path does not apply or gives up. A number becomes an integer
 * scaled by 2^w, a multiple of ln 2 or pi/2 is subtracted, the series runs, and mp_fixed_to_number
 * rounds the sum to p bits. The series are templates over two sets of operations, one on 256-bit
 * sign-magnitude values and one on GMP integers, which round alike. An empty optional from an
 * inner step means the series gave up, and mp_exp, mp_sin and mp_cos answer it with the MPFR
 * function.
 */
#include "qv-engine/src/py/mp_series.hpp"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace qv {

// ---------------------------------------------------------------------------
// Fixed256
// ---------------------------------------------------------------------------

namespace {

using u128 = unsigned __int128;

bool fixed256_is_zero(const Fixed256& a) { return (a.m[0] | a.m[1] | a.m[2] | a.m[3]) == 0; }

// -1, 0, 1 as |a| is below, equal to or above |b|.
int magnitude_compare(const Fixed256& a, const Fixed256& b) {
    // Starts at the top word, since the first difference from there decides.
    for (int i = 3; i >= 0; --i) {
        if (a.m[i] != b.m[i]) return a.m[i] < b.m[i] ? -1 : 1;
    }
    return 0;
}

// a + b on magnitudes; false on a carry out of the top word.
bool magnitude_add(std::array<std::uint64_t, 4>& out, const std::array<std::uint64_t, 4>& a,
                   const std::array<std::uint64_t, 4>& b) {
    std::uint64_t carry = 0;
    for (int i = 0; i < 4; ++i) {
        // Two 64-bit words plus a carry of 1 fit easily in 128 bits, so the high half is exactly
        // the next carry.
        u128 t = static_cast<u128>(a[i]) + b[i] + carry;
        out[i] = static_cast<std::uint64_t>(t);
        carry = static_cast<std::uint64_t>(t >> 64);
    }
    return carry == 0;
}

// a - b on magnitudes with |a| >= |b|.
void magnitude_sub(std::array<std::uint64_t, 4>& out, const std::array<std::uint64_t, 4>& a,
                   const std::array<std::uint64_t, 4>& b) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint64_t ai = a[i], bi = b[i];
        std::uint64_t d = ai - bi - borrow;
        // With equal words a borrow still propagates if one came in, because the word then falls
        // to -1.
        borrow = (ai < bi || (ai == bi && borrow != 0)) ? 1 : 0;
        out[i] = d;
    }
}

// a + b; false when the magnitude outgrows 256 bits.
bool fixed256_add_checked(Fixed256& out, const Fixed256& a, const Fixed256& b) {
    // The result is built apart and stored last: the series pass the same object as input and
    // output, and on overflow it must stay untouched.
    Fixed256 r;
    if (a.negative == b.negative) {
        if (!magnitude_add(r.m, a.m, b.m)) return false;
        r.negative = a.negative;
    } else if (magnitude_compare(a, b) >= 0) {
        magnitude_sub(r.m, a.m, b.m);
        r.negative = a.negative;
    } else {
        magnitude_sub(r.m, b.m, a.m);
        r.negative = b.negative;
    }
    // Zero is kept non-negative throughout, so opposite numbers that cancel must lose their sign
    // here.
    if (fixed256_is_zero(r)) r.negative = false;
    out = r;
    return true;
}

// (hi 2^64 + lo) / d and its remainder, for hi < d.
inline std::uint64_t div_128_by_64(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t& rem) {
#if defined(__x86_64__)
    std::uint64_t q;
    // divq raises a processor fault if the quotient exceeds 64 bits, which is why hi < d is a hard
    // precondition.
    __asm__("divq %4" : "=a"(q), "=d"(rem) : "a"(lo), "d"(hi), "rm"(d));
    return q;
#else
    u128 cur = (static_cast<u128>(hi) << 64) | lo;
    rem = static_cast<std::uint64_t>(cur % d);
    return static_cast<std::uint64_t>(cur / d);
#endif
}

// The magnitude divided by d (truncated), the sign kept unless it is zero.
void fixed256_div_small(Fixed256& a, std::uint64_t d) {
    std::uint64_t rem = 0;
    // Long division from the top word down. The remainder starts at 0 and stays below d, which
    // meets the precondition of div_128_by_64; d itself must not be 0.
    for (int i = 3; i >= 0; --i) a.m[i] = div_128_by_64(rem, a.m[i], d, rem);
    if (fixed256_is_zero(a)) a.negative = false;
}

// Words in use: the index of the top non-zero word plus one.
int used_words(const Fixed256& a) {
    int n = 4;
    while (n > 0 && a.m[n - 1] == 0) --n;
    return n;
}

}  // namespace

namespace {

// floor(a * b / 2^w) into out; false when the magnitude outgrows 256 bits.
bool fixed256_mul_shift_into(Fixed256& out, const Fixed256& a, const Fixed256& b, unsigned w) {
    // Skipping leading zero words shortens the product, which matters because the series terms
    // shrink quickly.
    int na = used_words(a), nb = used_words(b);
    if (na == 0 || nb == 0) {
        out = Fixed256{};
        return true;
    }
    int np = na + nb;
    // Two four-word factors fill eight words; the ninth is room for the zero guard set below.
    std::uint64_t prod[9];
    for (int k = 0; k < np; ++k) prod[k] = 0;
    for (int i = 0; i < na; ++i) {
        std::uint64_t carry = 0;
        std::uint64_t ai = a.m[i];
        for (int j = 0; j < nb; ++j) {
            // Cannot overflow: (2^64 - 1)^2 plus two words of 2^64 - 1 is exactly 2^128 - 1.
            u128 t = static_cast<u128>(ai) * b.m[j] + prod[i + j] + carry;
            prod[i + j] = static_cast<std::uint64_t>(t);
            carry = static_cast<std::uint64_t>(t >> 64);
        }
        // Earlier rows have not reached this word, so it is assigned, not added to.
        prod[i + nb] = carry;
    }
    // The shift below reads prod[k + 1], which for the last word is this guard.
    prod[np] = 0;
    int ws = static_cast<int>(w / 64);
    unsigned bs = w % 64;
    bool negative = a.negative != b.negative;
    // Bits shifted out matter only for the floor of a negative product.
    bool sticky = false;
    // Magnitudes truncate toward zero, but the floor of a negative value lies further from it. For
    // -5 shifted by one bit the magnitude gives 2, a set bit was lost, and the result has to be
    // -3.
    if (negative) {
        for (int i = 0; i < ws && i < np && !sticky; ++i) sticky = prod[i] != 0;
        if (!sticky && bs != 0 && ws < np) sticky = (prod[ws] & ((std::uint64_t{1} << bs) - 1)) != 0;
    }
    Fixed256 r;
    for (int i = 0; i < 4; ++i) {
        int k = i + ws;
        if (k >= np) break;
        std::uint64_t lo = prod[k] >> bs;
        // A shift by 64 is undefined, so the word-aligned case takes nothing from the next word.
        std::uint64_t hi = (bs != 0) ? prod[k + 1] << (64 - bs) : 0;
        r.m[i] = lo | hi;
    }
    // Anything above the fourth result word is an overflow.
    for (int k = ws + 4; k < np; ++k) {
        // The low bs bits of this word already went into the fourth result word, so only the rest
        // counts as overflow.
        std::uint64_t part = (k == ws + 4) ? prod[k] >> bs : prod[k];
        if (part != 0) return false;
    }
    if (negative && sticky) {
        std::uint64_t carry = 1;
        for (int i = 0; i < 4 && carry != 0; ++i) {
            r.m[i] += carry;
            // After adding 1 a word is 0 exactly when it wrapped, and only then does the carry
            // continue.
            carry = r.m[i] == 0 ? 1 : 0;
        }
        if (carry != 0) return false;
    }
    r.negative = negative && !fixed256_is_zero(r);
    // Stored after the last read of a and b, which lets callers multiply in place.
    out = r;
    return true;
}

}  // namespace

std::optional<Fixed256> fixed256_mul_shift(const Fixed256& a, const Fixed256& b, unsigned w) {
    Fixed256 r;
    if (!fixed256_mul_shift_into(r, a, b, w)) return std::nullopt;
    return r;
}

Fixed256 fixed256_add(const Fixed256& a, const Fixed256& b) {
    Fixed256 r;
    fixed256_add_checked(r, a, b);
    return r;
}

std::optional<Fixed256> fixed256_from_bigint(const mpz_class& v) {
    std::size_t n = mpz_size(v.get_mpz_t());
    // Counts magnitude words only; the sign is carried separately.
    if (n > 4) return std::nullopt;
    Fixed256 r;
    for (std::size_t i = 0; i < n; ++i) r.m[i] = mpz_getlimbn(v.get_mpz_t(), static_cast<mp_size_t>(i));
    r.negative = sgn(v) < 0;
    return r;
}

mpz_class fixed256_to_bigint(const Fixed256& v) {
    mpz_class r;
    // Order -1 means least significant word first, matching the layout of m; the two zeros stand
    // for native byte order and no unused bits.
    mpz_import(r.get_mpz_t(), 4, -1, sizeof(std::uint64_t), 0, 0, v.m.data());
    if (v.negative) r = -r;
    return r;
}

// ---------------------------------------------------------------------------
// Conversions between numbers and fixed point
// ---------------------------------------------------------------------------

std::optional<MpFixed> mp_number_to_fixed(const BigFloat& x, std::uint64_t w) {
    if (x.is_nan() || x.is_inf()) return std::nullopt;
    MpFixed v;
    if (x.is_zero()) return v;
    mpfr_exp_t e = mpfr_get_z_2exp(v.get_mpz_t(), x.get());  // x = v 2^e exactly
    // For 1.5 held in one word, v is 3 x 2^62 and e is -63. With w = 101 the shift is 38, giving 3
    // x 2^100, which is 1.5 x 2^101.
    long shift = static_cast<long>(e) + static_cast<long>(w);
    if (shift >= 0) {
        mpz_mul_2exp(v.get_mpz_t(), v.get_mpz_t(), static_cast<mp_bitcnt_t>(shift));
    } else {
        // Surplus bits are cut toward zero, so the error is below one unit of 2^-w for either
        // sign.
        mpz_tdiv_q_2exp(v.get_mpz_t(), v.get_mpz_t(), static_cast<mp_bitcnt_t>(-shift));
    }
    return v;
}

std::optional<BigFloat> mp_fixed_to_number(const MpFixed& v, std::uint64_t w, std::int64_t k, std::uint64_t p) {
    if (sgn(v) == 0) return p >= 64 ? mp_zero(p) : mp_nan(p);
    std::int64_t words = static_cast<std::int64_t>(mpz_size(v.get_mpz_t()));
    // Counting whole words gives an upper estimate of the exponent of V x 2^(k - w); results
    // outside a wide margin are left to the caller's fallback.
    std::int64_t exponent = k + 64 * words - static_cast<std::int64_t>(w);
    if (std::llabs(exponent) > (std::int64_t{1} << 28)) return std::nullopt;
    // Round |V| to p bits ourselves, so the facility's conversion is exact.
    mpz_class m = abs(v);
    std::uint64_t bits = mpz_sizeinbase(m.get_mpz_t(), 2);
    std::int64_t scale = k - static_cast<std::int64_t>(w);
    if (bits > p) {
        mp_bitcnt_t drop = static_cast<mp_bitcnt_t>(bits - p);
        bool round_bit = mpz_tstbit(m.get_mpz_t(), drop - 1) != 0;
        // The lowest set bit lies below the rounding bit exactly when some bit under it is set.
        // With drop = 1 there is nothing below it.
        bool sticky = drop >= 2 && mpz_scan1(m.get_mpz_t(), 0) < drop - 1;
        mpz_tdiv_q_2exp(m.get_mpz_t(), m.get_mpz_t(), drop);
        // For V = 11 and p = 2, two bits drop, the rounding bit and the sticky bit are set, and 2
        // becomes 3, so the value is 3 x 4 = 12. A carry to 2^p is harmless because that is a
        // single bit.
        if (round_bit && (sticky || mpz_odd_p(m.get_mpz_t()))) m += 1;
        scale += static_cast<std::int64_t>(drop);
    }
    if (sgn(v) < 0) m = -m;
    BigFloat x(mp_facility_bits(p));
    // m now needs no more than p bits and x holds at least that many, so no second rounding
    // happens.
    mpfr_set_z_2exp(x.get(), m.get_mpz_t(), static_cast<mpfr_exp_t>(scale), MPFR_RNDN);
    return x;
}

// ---------------------------------------------------------------------------
// Series on either kind of integer
// ---------------------------------------------------------------------------

namespace {

// A bound on the loops: a series whose terms have not reached zero by then counts as failed.
constexpr unsigned kMaxTerms = 399;

// The unbounded operations. mul_shift and add return true in every case so that the templates can
// test both kinds alike.
struct BigOps {
    using T = mpz_class;
    static T one(unsigned w) {
        T r;
        mpz_setbit(r.get_mpz_t(), w);
        return r;
    }
    static bool mul_shift(T& out, const T& a, const T& b, unsigned w) {
        mpz_mul(out.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        // Floors, as the 256-bit product does, while div truncates in both versions. Changing one
        // side alone would make the two paths give different last bits.
        mpz_fdiv_q_2exp(out.get_mpz_t(), out.get_mpz_t(), w);
        return true;
    }
    static void div(T& a, std::uint64_t d) { mpz_tdiv_q_ui(a.get_mpz_t(), a.get_mpz_t(), d); }
    static void neg(T& a) { mpz_neg(a.get_mpz_t(), a.get_mpz_t()); }
    static bool add(T& s, const T& t) {
        mpz_add(s.get_mpz_t(), s.get_mpz_t(), t.get_mpz_t());
        return true;
    }
    static bool is_zero(const T& a) { return sgn(a) == 0; }
};

// The 256-bit operations; false from mul_shift or add means overflow and abandons the series.
struct SmallOps {
    using T = Fixed256;
    static T one(unsigned w) {
        T r;
        // Requires w below 256. The largest w that exp uses here is 250, which sets bit 58 of word
        // 3.
        r.m[w / 64] = std::uint64_t{1} << (w % 64);
        return r;
    }
    static bool mul_shift(T& out, const T& a, const T& b, unsigned w) {
        return fixed256_mul_shift_into(out, a, b, w);
    }
    static void div(T& a, std::uint64_t d) { fixed256_div_small(a, d); }
    static void neg(T& a) {
        // Leaves zero alone to keep the rule that zero is not negative.
        if (!fixed256_is_zero(a)) a.negative = !a.negative;
    }
    static bool add(T& s, const T& t) { return fixed256_add_checked(s, s, t); }
    static bool is_zero(const T& a) { return fixed256_is_zero(a); }
};

// exp(r 2^10) from exp(r) by the Taylor series and ten squarings.
template <class Ops>
std::optional<typename Ops::T> exp_series(const typename Ops::T& r, unsigned w) {
    using T = typename Ops::T;
    T s = Ops::one(w);
    T t = s;
    bool ended = false;
    for (unsigned i = 1; i <= kMaxTerms; ++i) {
        // Each term comes from the previous one as t x r / i, so no factorial or power is ever
        // stored.
        if (!Ops::mul_shift(t, t, r, w)) return std::nullopt;
        Ops::div(t, i);
        // A tiny negative product floors to -1 instead of 0, but the truncating division by an i
        // of 2 or more takes it to 0, so the loop still ends.
        if (Ops::is_zero(t)) {
            ended = true;
            break;
        }
        if (!Ops::add(s, t)) return std::nullopt;
    }
    if (!ended) return std::nullopt;
    // Undoes the division by 2^10 made by the caller: squaring ten times raises to the power 1024.
    // It also magnifies the error of the sum, which the guard bits in w absorb.
    for (int i = 0; i < 10; ++i) {
        if (!Ops::mul_shift(s, s, s, w)) return std::nullopt;
    }
    return s;
}

// sin r or cos r by their Taylor series in r^2.
template <class Ops>
std::optional<typename Ops::T> sincos_series(const typename Ops::T& r, unsigned w, bool cosine) {
    using T = typename Ops::T;
    T r2;
    if (!Ops::mul_shift(r2, r, r, w)) return std::nullopt;
    // The first term is 1 for the cosine and r for the sine; the later terms follow from it by the
    // same recurrence.
    T s = cosine ? Ops::one(w) : r;
    T t = s;
    bool ended = false;
    for (std::uint64_t j = 1; j <= kMaxTerms; ++j) {
        if (!Ops::mul_shift(t, t, r2, w)) return std::nullopt;
        // Successive divisors are 1x2, 3x4, 5x6 for the cosine and 2x3, 4x5, 6x7 for the sine.
        Ops::div(t, cosine ? (2 * j - 1) * (2 * j) : (2 * j) * (2 * j + 1));
        // r2 is not negative, so this step alone alternates the signs.
        Ops::neg(t);
        if (Ops::is_zero(t)) {
            ended = true;
            break;
        }
        if (!Ops::add(s, t)) return std::nullopt;
    }
    if (!ended) return std::nullopt;
    return s;
}

// A double taken to the nearest integer, halves away from zero, saturating.
std::int64_t nearest_i64(double d) {
    double r = std::round(d);
    if (std::isnan(r)) return 0;
    // The bound is 2^63, one above INT64_MAX, and the cast would be undefined from there on; -2^63
    // itself still fits.
    if (r >= 9223372036854775808.0) return INT64_MAX;
    if (r < -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(r);
}

std::uint64_t bit_length(const mpz_class& v) {
    // mpz_sizeinbase reports 1 for zero, but the cancellation test needs 0.
    return sgn(v) == 0 ? 0 : mpz_sizeinbase(v.get_mpz_t(), 2);
}

template <class Fn>
BigFloat facility_function(const BigFloat& x, std::uint64_t p, Fn fn) {
    BigFloat r(mp_facility_bits(p));
    fn(r.get(), x.get(), MPFR_RNDN);
    // MPFR works at whole words, for instance 128 bits for p = 100, so the result still has to be
    // cut to p.
    mp_round_in_place(r, p);
    return r;
}

std::optional<BigFloat> exp_by_series(const BigFloat& x, double d, std::uint64_t p, MpConstants& constants,
                                      MpSeriesPath path) {
    // 48 guard bits cover the truncated terms and the error growth in the ten squarings.
    std::uint64_t w = p + 48;
    std::optional<MpFixed> X = mp_number_to_fixed(x, w);
    if (!X) return std::nullopt;
    // A double is precise enough to choose k; a neighbouring k would only make r a little larger.
    // For x = 10 the ratio is 14.43, so k is 14 and r is about 0.296.
    std::int64_t k = nearest_i64(d / 0.6931471805599453);
    std::optional<MpFixed> L = mp_fixed_constant(MpFixedKind::ln2, w, constants);
    if (!L) return std::nullopt;
    MpFixed r = *L * k;
    // The constant carries 32 extra bits, so its error times k, at most about 2^21, stays below
    // one unit of 2^-w. They are dropped after the multiplication for that reason.
    mpz_fdiv_q_2exp(r.get_mpz_t(), r.get_mpz_t(), 32);
    r = *X - r;
    // Dividing by 1024 leaves an argument below about 0.00034, so that few terms are needed.
    mpz_fdiv_q_2exp(r.get_mpz_t(), r.get_mpz_t(), 10);

    MpFixed s;
    std::optional<Fixed256> small;
    // p below 203 keeps w at 250 or less, leaving six bits above the point in 256. Any other path
    // value forces the GMP integers.
    if (path == MpSeriesPath::automatic && p < 203) small = fixed256_from_bigint(r);
    if (small) {
        auto s256 = exp_series<SmallOps>(*small, static_cast<unsigned>(w));
        if (!s256) return std::nullopt;
        s = fixed256_to_bigint(*s256);
    } else {
        auto big = exp_series<BigOps>(r, static_cast<unsigned>(w));
        if (!big) return std::nullopt;
        s = std::move(*big);
    }
    // The factor 2^k taken out by the reduction goes straight into the exponent.
    return mp_fixed_to_number(s, w, k, p);
}

}  // namespace

// ---------------------------------------------------------------------------
// exp, sin, cos
// ---------------------------------------------------------------------------

BigFloat mp_exp(const BigFloat& x, std::uint64_t p, MpConstants& constants, MpSeriesPath path) {
    if (p <= 1024 && x.is_regular()) {
        double d = bigfloat_to_f64(x);
        // The bound keeps k small enough for the 32 extra bits of ln 2; a larger argument goes to
        // MPFR.
        if (std::fabs(d) < 1e6) {
            if (auto r = exp_by_series(x, d, p, constants, path)) return std::move(*r);
        }
    }
    // MPFR gives NaN, +inf, +0 for NaN, +inf, -inf, and infinity on overflow.
    return facility_function(x, p, mpfr_exp);
}

std::optional<MpFixed> mp_reduce_half_pi(const BigFloat& x, std::int64_t k, std::uint64_t w, bool big,
                                         MpConstants& constants) {
    std::optional<MpFixed> X = mp_number_to_fixed(x, w);
    if (!X) return std::nullopt;
    std::optional<MpFixed> C =
        mp_fixed_constant(big ? MpFixedKind::half_pi_wide : MpFixedKind::half_pi, w, constants);
    if (!C) return std::nullopt;
    MpFixed t = *C * k;
    // The shift has to match the extra bits of the constant chosen above, 96 for the wide one and
    // 32 for the other.
    mpz_fdiv_q_2exp(t.get_mpz_t(), t.get_mpz_t(), big ? 96 : 32);
    return *X - t;
}

std::optional<BigFloat> mp_sincos_core(const BigFloat& x, std::uint64_t p, int c, MpConstants& constants,
                                       MpSeriesPath path) {
    if (p > 1024 || !x.is_regular()) return std::nullopt;
    double d = bigfloat_to_f64(x);
    // Written so that an infinite double, from a number beyond the double range, is refused as
    // well.
    if (!(std::fabs(d) < 1e15)) return std::nullopt;
    std::int64_t k = nearest_i64(d / 1.5707963267948966);
    // Negates in unsigned arithmetic, where no value of k can overflow.
    std::uint64_t k_abs = k < 0 ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
    // Below 1e15, k can reach about 2^50. With 32 extra bits the constant's error would then grow
    // to some 2^18 units of 2^-w, so large k takes the constant with 96.
    bool big = k_abs >= (std::uint64_t{1} << 20);

    std::uint64_t w = p + 64;
    std::optional<MpFixed> R = mp_reduce_half_pi(x, k, w, big, constants);
    if (!R) return std::nullopt;
    // Near a multiple of pi/2 the reduced argument cancels: redo it wider.
    std::uint64_t b = bit_length(*R);
    // True when the reduced argument is below 2^-24, meaning that many leading bits cancelled and
    // too few correct ones remain.
    if (b + 24 < w) {
        std::uint64_t extra = p + 72 - b;
        if (extra > 2048) return std::nullopt;
        // Adds back the lost bits, rounded up to whole words. For p = 100 and b = 100, extra is 72
        // and w2 is 256.
        std::uint64_t w2 = 64 * ((p + extra + 127) / 64);
        R = mp_reduce_half_pi(x, k, w2, big, constants);
        if (!R) return std::nullopt;
        // Still too short after the wider pass: x is too close to a multiple of pi/2, and MPFR
        // takes over.
        if (bit_length(*R) + 24 < p + 64) return std::nullopt;
        w = w2;
    }

    // The quadrant, with c = 1 moving a cosine one step on. The mask also works for negative k,
    // where -1 gives 3. For sin 2, k and q are 1, so the result is cos(2 - pi/2), about 0.909.
    unsigned q = static_cast<unsigned>(((static_cast<std::uint64_t>(k) & 3) + static_cast<unsigned>(c)) & 3);
    bool cosine = (q & 1) != 0;
    MpFixed s;
    std::optional<Fixed256> small;
    // Tests w, not p, because the wider pass may have raised it.
    if (path == MpSeriesPath::automatic && w < 251) small = fixed256_from_bigint(*R);
    if (small) {
        auto s256 = sincos_series<SmallOps>(*small, static_cast<unsigned>(w), cosine);
        if (!s256) return std::nullopt;
        s = fixed256_to_bigint(*s256);
    } else {
        auto big_s = sincos_series<BigOps>(*R, static_cast<unsigned>(w), cosine);
        if (!big_s) return std::nullopt;
        s = std::move(*big_s);
    }
    // Quadrants 2 and 3 are half a turn away, which flips the sign. For cos 2, q is 2 and the
    // result is -sin(2 - pi/2), about -0.416.
    if (q >= 2) s = -s;
    return mp_fixed_to_number(s, w, 0, p);
}

BigFloat mp_sin(const BigFloat& x, std::uint64_t p, MpConstants& constants) {
    if (auto r = mp_sincos_core(x, p, 0, constants)) return std::move(*r);
    // Reached for zeros, NaN, infinities, huge arguments, p above 1024 and series that gave up.
    return facility_function(x, p, mpfr_sin);
}

BigFloat mp_cos(const BigFloat& x, std::uint64_t p, MpConstants& constants) {
    if (auto r = mp_sincos_core(x, p, 1, constants)) return std::move(*r);
    return facility_function(x, p, mpfr_cos);
}

}  // namespace qv

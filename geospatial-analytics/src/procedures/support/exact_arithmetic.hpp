// Error-free transformations of double arithmetic and the double-double
// numbers built on them.
//
// The build forbids contraction into fused multiply-add, so products are
// split the Veltkamp-Dekker way: exact as long as nothing overflows (operands
// below about 1e300) and no partial product underflows (operands whose
// product stays above about 1e-290).
#pragma once

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace geo {

// The correctly rounded square root, as std::sqrt, in one instruction where
// the machine has it: no library call for the domain-error bookkeeping that a
// negative argument would need (it gives NaN here as there).
inline double square_root(double x) {
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(x)));
#else
    return std::sqrt(x);
#endif
}

// Two doubles worked on side by side: each operation acts on both lanes, and
// each lane is rounded exactly as the same operation on one double. Where
// the machine has two-lane instructions a pair costs about what one double
// does.
using DoublePair = double __attribute__((vector_size(2 * sizeof(double))));

inline DoublePair square_root(DoublePair x) {
#if defined(__SSE2__)
    return _mm_sqrt_pd(x);
#else
    return DoublePair{std::sqrt(x[0]), std::sqrt(x[1])};
#endif
}

// a + b = sum + err exactly (Knuth's two-sum; any order of magnitudes).
struct ExactSum {
    double sum, err;
};
[[gnu::always_inline]] inline ExactSum two_sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a + b = sum + err exactly, given |a| >= |b| or a == 0.
[[gnu::always_inline]] inline ExactSum quick_two_sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// True when the processor has fused multiply-add instructions, for the
// callers that keep a target("fma") variant of their arithmetic.
bool processor_has_fused_multiply_add();

// a * b = prod + err exactly (within the ranges above). Fused: by one fused
// multiply-add, the same two numbers, for code compiled for a machine that
// has the instruction (a caller with target("fma")).
struct ExactProduct {
    double prod, err;
};
template <bool Fused = false>
[[gnu::always_inline]] inline ExactProduct two_product(double a, double b) {
    const double p = a * b;
    if constexpr (Fused) {
        return {p, __builtin_fma(a, b, -p)};
    } else {
        constexpr double kSplit = 134217729.0;  // 2^27 + 1
        const double ca = kSplit * a, cb = kSplit * b;
        const double ah = ca - (ca - a), al = a - ah;
        const double bh = cb - (cb - b), bl = b - bh;
        return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
    }
}

// An unevaluated sum hi + lo with |lo| <= ulp(hi) / 2: about 106 bits.
struct DoubleDouble {
    double hi, lo;
};

[[gnu::always_inline]] inline DoubleDouble dd_add(DoubleDouble a, DoubleDouble b) {
    const ExactSum s = two_sum(a.hi, b.hi);
    const ExactSum t = two_sum(a.lo, b.lo);
    const ExactSum u = quick_two_sum(s.sum, s.err + t.sum);
    const ExactSum v = quick_two_sum(u.sum, t.err + u.err);
    return {v.sum, v.err};
}

// a + b for operands that do not cancel (|a + b| at least a third of
// |a| + |b|): one two-sum fewer than dd_add, within a few units of
// 2^-106 (|a| + |b|).
[[gnu::always_inline]] inline DoubleDouble dd_add_sloppy(DoubleDouble a, DoubleDouble b) {
    const ExactSum s = two_sum(a.hi, b.hi);
    const ExactSum r = quick_two_sum(s.sum, s.err + (a.lo + b.lo));
    return {r.sum, r.err};
}

template <bool Fused = false>
[[gnu::always_inline]] inline DoubleDouble dd_mul(DoubleDouble a, DoubleDouble b) {
    const ExactProduct p = two_product<Fused>(a.hi, b.hi);
    const ExactSum s = quick_two_sum(p.prod, p.err + (a.hi * b.lo + a.lo * b.hi));
    return {s.sum, s.err};
}

template <bool Fused = false>
[[gnu::always_inline]] inline DoubleDouble dd_mul(DoubleDouble a, double b) {
    const ExactProduct p = two_product<Fused>(a.hi, b);
    const ExactSum s = quick_two_sum(p.prod, p.err + a.lo * b);
    return {s.sum, s.err};
}

}  // namespace geo

#include "geospatial-analytics/src/procedures/support/degree_sin_cos.hpp"

#include "geospatial-analytics/src/procedures/support/exact_arithmetic.hpp"

#include <mpfr.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace geo {

namespace {

// sin and cos of every whole degree from 0 to 45 and the constants of the
// series, as double-doubles rounded from 256-bit values.
struct DegreeTables {
    std::array<DoubleDouble, 46> sin_deg, cos_deg;
    DoubleDouble radians_per_degree;   // pi / 180
    DoubleDouble minus_sixth, twentieth_of_sixth, twenty_fourth;  // -1/6, 1/120, 1/24
};

DoubleDouble to_double_double(mpfr_t v, mpfr_t scratch) {
    const double hi = mpfr_get_d(v, MPFR_RNDN);
    mpfr_sub_d(scratch, v, hi, MPFR_RNDN);
    return {hi, mpfr_get_d(scratch, MPFR_RNDN)};
}

DegreeTables build_tables() {
    DegreeTables t{};
    mpfr_t pi_180, angle, s, c, scratch;
    for (mpfr_ptr v : {pi_180, angle, s, c, scratch}) mpfr_init2(v, 256);
    mpfr_const_pi(pi_180, MPFR_RNDN);
    mpfr_div_ui(pi_180, pi_180, 180, MPFR_RNDN);
    t.radians_per_degree = to_double_double(pi_180, scratch);
    for (unsigned n = 0; n <= 45; ++n) {
        mpfr_mul_ui(angle, pi_180, n, MPFR_RNDN);
        mpfr_sin_cos(s, c, angle, MPFR_RNDN);
        t.sin_deg[n] = to_double_double(s, scratch);
        t.cos_deg[n] = to_double_double(c, scratch);
    }
    auto fraction = [&](long num, unsigned long den) {
        mpfr_set_si(angle, num, MPFR_RNDN);
        mpfr_div_ui(angle, angle, den, MPFR_RNDN);
        return to_double_double(angle, scratch);
    };
    t.minus_sixth = fraction(-1, 6);
    t.twentieth_of_sixth = fraction(1, 120);
    t.twenty_fourth = fraction(1, 24);
    for (mpfr_ptr v : {pi_180, angle, s, c, scratch}) mpfr_clear(v);
    return t;
}

[[gnu::always_inline]] inline const DegreeTables& tables() {
    static const DegreeTables t = build_tables();
    return t;
}

// Rounds to nearest integer, halves away from zero; |x| well below 2^62.
std::int64_t nearest(double x) { return static_cast<std::int64_t>(x + (x < 0 ? -0.5 : 0.5)); }

// Every sum below adds terms that do not cancel (a series' terms fall fast;
// in the angle addition |n| > |f| when their signs differ), so the sloppy
// double-double sum keeps the error bound.
//
// sin u and cos u for |u| <= pi/360 by their Taylor series: the terms past
// u^6 are below 2^-104 of the sum in double precision, and u^11 and u^12
// are below 2^-106.
template <bool Fused>
[[gnu::always_inline]] inline void small_angle_sin_cos(DoubleDouble u, const DegreeTables& t, DoubleDouble& s,
                                                       DoubleDouble& c) {
    const DoubleDouble z = dd_mul<Fused>(u, u);
    const double zh = z.hi;
    // sin u = u (1 + z (-1/6 + z (1/120 + z (-1/5040 + z (1/362880 - z/39916800)))))
    const double sin_tail = -1.0 / 5040 + zh * (1.0 / 362880 - zh * (1.0 / 39916800));
    DoubleDouble p = dd_add_sloppy(t.twentieth_of_sixth, DoubleDouble{zh * sin_tail, 0.0});
    p = dd_add_sloppy(t.minus_sixth, dd_mul<Fused>(z, p));
    p = dd_add_sloppy(DoubleDouble{1.0, 0.0}, dd_mul<Fused>(z, p));
    s = dd_mul<Fused>(u, p);
    // cos u = 1 + z (-1/2 + z (1/24 + z (-1/720 + z (1/40320 - z/3628800))))
    const double cos_tail = -1.0 / 720 + zh * (1.0 / 40320 - zh * (1.0 / 3628800));
    DoubleDouble q = dd_add_sloppy(t.twenty_fourth, DoubleDouble{zh * cos_tail, 0.0});
    q = dd_add_sloppy(DoubleDouble{-0.5, 0.0}, dd_mul<Fused>(z, q));
    c = dd_add_sloppy(DoubleDouble{1.0, 0.0}, dd_mul<Fused>(z, q));
}

// The double of v = hi + lo when every value within `bound` of v rounds to
// it. hi is v rounded, so the rounding boundaries nearest v lie half a unit in
// the last place either side of hi, or a quarter of one below hi when hi is a
// power of two and lo points towards zero. Nothing when v is too near one,
// nor for zero or subnormal hi.
[[gnu::always_inline]] inline std::optional<double> settled(DoubleDouble v, double bound) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v.hi);
    const std::uint64_t exponent_bits = bits & 0x7ff0000000000000ULL;
    if (exponent_bits < (std::uint64_t{54} << 52)) return std::nullopt;
    const double half_ulp = std::bit_cast<double>(exponent_bits - (std::uint64_t{53} << 52));
    const bool power_of_two = (bits & 0x000fffffffffffffULL) == 0;
    const bool towards_zero = (v.lo < 0) != (v.hi < 0) && v.lo != 0;
    const double half_gap = power_of_two && towards_zero ? half_ulp / 2 : half_ulp;
    if (!(std::fabs(v.lo) + bound < half_gap)) return std::nullopt;
    return v.hi;
}

template <bool Fused>
[[gnu::always_inline]] inline std::optional<DegreeSinCos> evaluate(double degrees) {
    const DegreeTables& t = tables();
    // degrees = 90 k + r exactly (90 k lies within a factor of two of degrees
    // when k != 0), then r = n + f exactly with n a whole degree.
    const std::int64_t k = nearest(degrees / 90);
    const double r = degrees - 90.0 * static_cast<double>(k);
    const std::int64_t n = nearest(r);
    const double f = r - static_cast<double>(n);
    const std::size_t m = static_cast<std::size_t>(n < 0 ? -n : n);
    if (m > 45) return std::nullopt;

    const DoubleDouble u = dd_mul<Fused>(t.radians_per_degree, f);
    DoubleDouble su, cu;
    small_angle_sin_cos<Fused>(u, t, su, cu);
    DoubleDouble sn = t.sin_deg[m];
    if (n < 0) sn = {-sn.hi, -sn.lo};
    const DoubleDouble cn = t.cos_deg[m];
    // sin(n + f) and cos(n + f) by angle addition.
    const DoubleDouble sr = dd_add_sloppy(dd_mul<Fused>(sn, cu), dd_mul<Fused>(cn, su));
    const DoubleDouble cr = dd_add_sloppy(dd_mul<Fused>(cn, cu), dd_mul<Fused>(DoubleDouble{-sn.hi, -sn.lo}, su));
    DoubleDouble s, c;
    switch (static_cast<unsigned>(k) & 3) {
    case 0: s = sr; c = cr; break;
    case 1: s = cr; c = {-sr.hi, -sr.lo}; break;
    case 2: s = {-sr.hi, -sr.lo}; c = {-cr.hi, -cr.lo}; break;
    default: s = {-cr.hi, -cr.lo}; c = sr; break;
    }
    // Both evaluations lie within these bounds of the true values: ours by
    // 2^-100 relative; the 103-bit one by the rounding of its radian angle
    // (a few units of 2^-103 of |angle|) and of its result.
    const double angle_error = std::fabs(degrees) * 0.0175 * 0x1p-99;
    const std::optional<double> sine = settled(s, std::fabs(s.hi) * 0x1p-98 + angle_error);
    const std::optional<double> cosine = settled(c, std::fabs(c.hi) * 0x1p-98 + angle_error);
    if (!sine || !cosine) return std::nullopt;
    return DegreeSinCos{*sine, *cosine};
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same products by fused multiply-adds, for processors that have them.
[[gnu::target("fma")]] std::optional<DegreeSinCos> evaluate_fused(double degrees) { return evaluate<true>(degrees); }
#else
std::optional<DegreeSinCos> evaluate_fused(double degrees) { return evaluate<false>(degrees); }
#endif

}  // namespace

std::optional<DegreeSinCos> degree_sin_cos_double_double(double degrees) {
    if (!(std::fabs(degrees) <= 1e6)) return std::nullopt;
    static const bool fused = processor_has_fused_multiply_add();
    return fused ? evaluate_fused(degrees) : evaluate<false>(degrees);
}

bool processor_has_fused_multiply_add() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();  // may run before the library's own initialisation
    return __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

}  // namespace geo

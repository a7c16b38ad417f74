/*
 * Computes the numeric kernels behind the math functions: gamma and its logarithm, accurate sums,
 * exact binomials, vector length, and conversion and logarithms of huge integers. The routines
 * signal trouble by a status or flag and leave the choice of runtime error to the caller.
 * gamma_f64 and lgamma_f64 share lanczos_sum and use sinpi to reflect negative arguments.
 * fsum_doubles tries a pass in plain doubles and turns to MPFR only when that overflows. Several
 * steps recover rounding errors, so floating-point operations must not be reordered or compiled
 * with fast-math options.
 */
#include "qv-engine/src/py/pymath_core.hpp"

#include "qv-engine/src/py/services.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <mpfr.h>

namespace qv {

namespace {

constexpr double pi = 3.141592653589793;
constexpr double log_pi = 1.1447298858494002;

// Coefficients by ascending power (index i is the coefficient of x^i).
constexpr std::array<double, 13> lanczos_num = {
    23531376880.41076, 42919803642.6491,  35711959237.35567, 17921034426.03721,
    6039542586.352028, 1439720407.3117216, 248874557.86205417, 31426415.585400194,
    2876370.6289353725, 186056.26539522348, 8071.672002365816, 210.82427775157936,
    2.5066282746310002};
constexpr std::array<double, 13> lanczos_den = {
    0.0,       39916800.0, 120543840.0, 150917976.0, 105258076.0, 45995730.0, 13339535.0,
    2637558.0, 357423.0,   32670.0,     1925.0,      66.0,        1.0};

// Entry k - 1 is (k - 1)! for k = 1 .. 23; all exact doubles.
constexpr std::array<double, 23> small_factorials = {
    1.0,
    1.0,
    2.0,
    6.0,
    24.0,
    120.0,
    720.0,
    5040.0,
    40320.0,
    362880.0,
    3628800.0,
    39916800.0,
    479001600.0,
    6227020800.0,
    87178291200.0,
    1307674368000.0,
    20922789888000.0,
    355687428096000.0,
    6402373705728000.0,
    121645100408832000.0,
    2432902008176640000.0,
    51090942171709440000.0,
    1124000727777607680000.0};

MathF64 domain_failure() { return {0.0, MathFailure::domain}; }
MathF64 range_failure() { return {0.0, MathFailure::range}; }

// Product of the integers lo .. hi (inclusive), split in balanced halves so
// that the multiplications stay between operands of similar size.
mpz_class range_product(std::uint64_t lo, std::uint64_t hi) {
    // An empty range gives 1, which comb_exact relies on when m is 1 and it asks for the product
    // of 2 .. 1.
    if (lo > hi) return 1;
    if (hi - lo < 16) {
        mpz_class r = lo;
        for (std::uint64_t i = lo + 1; i <= hi; ++i) r *= static_cast<unsigned long>(i);
        return r;
    }
    std::uint64_t mid = lo + (hi - lo) / 2;
    return range_product(lo, mid) * range_product(mid + 1, hi);
}

// Result bits beyond which integers are refused throughout the runtime.
constexpr double max_result_bits = 4194304.0;
// Caps the big-integer route of comb_exact, whose size estimate takes one logarithm per factor.
constexpr std::int64_t max_comb_factors = 200000;

}  // namespace

double lanczos_sum(double x) {
    double num = 0.0;
    double den = 0.0;
    // Below 5, Horner's rule runs down from the top power. From 5 up it runs in powers of 1/x,
    // which divides both sums by x^12: the ratio is the same, but huge arguments cannot overflow.
    if (x < 5.0) {
        for (int i = 12; i >= 0; --i) {
            num = num * x + lanczos_num[i];
            den = den * x + lanczos_den[i];
        }
    } else {
        for (int i = 0; i <= 12; ++i) {
            num = num / x + lanczos_num[i];
            den = den / x + lanczos_den[i];
        }
    }
    return num / den;
}

// Sine of pi times x. Reducing to y in [0, 2) before multiplying by pi keeps large arguments
// accurate, as fmod is exact. Each case then works within pi/4 of zero: for 1.25, n is round(2.5)
// = 3 and the result is -cos(-0.25 pi), about -0.707.
double sinpi(double x) {
    double y = std::fmod(std::fabs(x), 2.0);
    int n = static_cast<int>(std::round(2.0 * y));  // halves away from zero: 0 .. 4
    double r = 0.0;
    switch (n) {
        case 0: r = std::sin(pi * y); break;
        case 1: r = std::cos(pi * (y - 0.5)); break;
        case 2: r = std::sin(pi * (1.0 - y)); break;
        case 3: r = -std::cos(pi * (y - 1.5)); break;
        default: r = std::sin(pi * (y - 2.0)); break;
    }
    return std::copysign(1.0, x) * r;
}

MathF64 gamma_f64(double x) {
    if (!std::isfinite(x)) {
        if (std::isnan(x) || x > 0.0) return {x};
        return domain_failure();
    }
    if (x == 0.0) return domain_failure();
    // Negative whole numbers are poles. gamma(5) reads index 4, which holds 24 = 4!; zero was
    // refused above, so the index cannot be -1.
    if (x == std::trunc(x)) {
        if (x < 0.0) return domain_failure();
        if (x <= 23.0) return {small_factorials[static_cast<int>(x) - 1]};
    }
    double a = std::fabs(x);
    // This close to zero, gamma(x) equals 1/x to double precision, and for the tiniest arguments
    // even that quotient overflows.
    if (a < 1e-20) {
        double r = 1.0 / x;
        if (std::isinf(r)) return range_failure();
        return {r};
    }
    // Out here a positive argument overflows and a negative one underflows to a zero that takes
    // its sign from sinpi. Whole numbers are gone by now, so sinpi(x) is not zero.
    if (a > 200.0) {
        if (x > 0.0) return range_failure();
        return {0.0 / sinpi(x)};
    }
    // The power taken below magnifies the rounding error in y. Subtracting the larger addend first
    // recovers that error, and r is corrected by it.
    double y = a + lanczos_g_minus_half;
    // z is the rounding error of y, scaled for the correction of r below.
    double z = a > lanczos_g_minus_half ? (y - a) - lanczos_g_minus_half
                                        : (y - lanczos_g_minus_half) - a;
    z = z * lanczos_g / y;
    double r;
    // Reflection: gamma(-a) = -pi / (a sin(pi a) gamma(a)). The factors of gamma(a) therefore
    // divide instead of multiply, and the correction by z changes sign.
    if (x < 0.0) {
        r = -pi / sinpi(a) / a * std::exp(y) / lanczos_sum(a);
        r -= z * r;
        if (a < 140.0) {
            r /= std::pow(y, a - 0.5);
        } else {
            double s = std::pow(y, a / 2.0 - 0.25);  // two halves: pow alone would overflow
            r /= s;
            r /= s;
        }
    } else {
        r = lanczos_sum(a) / std::exp(y);
        r += z * r;
        if (a < 140.0) {
            r *= std::pow(y, a - 0.5);
        } else {
            double s = std::pow(y, a / 2.0 - 0.25);
            r *= s;
            r *= s;
        }
    }
    // gamma already overflows past about 171.6, well before the cut at 200, and that shows up
    // here.
    if (std::isinf(r)) return range_failure();
    return {r};
}

MathF64 lgamma_f64(double x) {
    if (std::isnan(x)) return {x};
    if (std::isinf(x)) return {std::numeric_limits<double>::infinity()};
    // gamma is 1 at both 1 and 2, so its logarithm is exactly 0; whole numbers from 0 down are
    // poles.
    if (x == std::trunc(x) && x <= 2.0) {
        if (x <= 0.0) return domain_failure();
        return {0.0};
    }
    double a = std::fabs(x);
    if (a < 1e-20) return {-std::log(a)};
    // Adds logarithms of the Lanczos factors, so arguments stay finite here long after gamma
    // itself overflows.
    double r = std::log(lanczos_sum(a)) - lanczos_g;
    r += (a - 0.5) * (std::log(a + lanczos_g - 0.5) - 1.0);
    // Logarithm of the reflection formula in absolute values; the sign of gamma is dropped.
    if (x < 0.0) r = log_pi - std::log(std::fabs(sinpi(a))) - std::log(a) - r;
    if (std::isinf(r)) return range_failure();
    return {r};
}

namespace {

// The exact sum of finite doubles, rounded once to the nearest double.
double exact_sum_rounded(std::span<const double> xs) {
    // Sized up front, so the pointers taken into it stay valid. Each element holds a double
    // exactly in 53 bits, and MPFR's far wider exponent range keeps the sum from overflowing
    // midway.
    std::vector<__mpfr_struct> numbers(xs.size());
    std::vector<mpfr_ptr> pointers(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        mpfr_init2(&numbers[i], 53);
        mpfr_set_d(&numbers[i], xs[i], MPFR_RNDN);
        pointers[i] = &numbers[i];
    }
    mpfr_t sum;
    mpfr_init2(sum, 53);
    mpfr_sum(sum, pointers.data(), pointers.size(), MPFR_RNDN);
    double r = mpfr_get_d(sum, MPFR_RNDN);
    mpfr_clear(sum);
    // The vector does not release the storage inside each number, so every init needs its clear.
    for (__mpfr_struct& x : numbers) mpfr_clear(&x);
    return r;
}

// Shewchuk's partials of exact error terms.
double fsum_partials(std::span<const double> xs) {
    // Barring overflow, the partials hold the running sum exactly, in growing magnitude. Adding an
    // item splits each step into a rounded hi and its error lo, which is exact only when big is
    // the larger operand.
    std::vector<double> partials;
    for (double x : xs) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < partials.size(); ++i) {
            double p = partials[i];
            double big = x;
            double small = p;
            if (std::fabs(p) > std::fabs(x)) {
                big = p;
                small = x;
            }
            double hi = x + p;
            double lo = small - (hi - big);
            // Compacts in place: kept never passes i, so no unread partial is overwritten.
            if (lo != 0.0) partials[kept++] = lo;  // NaN is kept too
            x = hi;
        }
        partials.resize(kept);
        partials.push_back(x);
    }
    if (partials.empty()) return 0.0;

    std::size_t n = partials.size();
    double hi = partials[--n];
    double lo = 0.0;
    // Adds from the largest partial down and stops at the first inexact step, after which the rest
    // can only matter for a tie.
    while (n > 0) {
        double x = hi;
        double y = partials[--n];
        hi = x + y;
        lo = y - (hi - x);
        if (lo != 0.0) break;
    }
    // Round half-way cases correctly: the partial below decides the direction.
    if (n > 0 && ((lo < 0.0 && partials[n - 1] < 0.0) || (lo > 0.0 && partials[n - 1] > 0.0))) {
        // For 1e-16, 1 and 1e16, hi is 1e16 and lo is 1, a tie rounded to even. The positive 1e-16
        // puts the true sum past the middle, and adding y = 2 is exact, so hi becomes 1e16 + 2.
        double y = lo * 2.0;
        double x = hi + y;
        if (x - hi == y) hi = x;
    }
    return hi;
}

}  // namespace

double fsum_doubles(std::span<const double> xs) {
    // The partials overflow when a running sum passes the largest
    // double even though the whole sum does not (1e308 + 1e308 - 1e308):
    // finite items then get their exact sum.
    bool all_finite = std::all_of(xs.begin(), xs.end(), [](double x) { return std::isfinite(x); });
    double r = fsum_partials(xs);
    if (all_finite && !std::isfinite(r)) return exact_sum_rounded(xs);
    return r;
}

CombResult comb_exact(std::int64_t n, std::int64_t k) {
    if (k > n) return {CombStatus::ok, 0};
    // C(n, k) equals C(n, n - k), so the smaller count needs fewer factors.
    const std::int64_t m = std::min(k, n - k);
    using u128 = unsigned __int128;
    const u128 bound = static_cast<u128>(std::numeric_limits<std::int64_t>::max()) /
                       (static_cast<u128>(n) + 1);
    u128 r = 1;
    // For C(5, 2), r goes from 1 to 5 and then to 5 * 4 / 2 = 10.
    std::int64_t i = 1;
    // Every intermediate r is C(n, i), so the division is exact; r <= bound keeps
    // r (n - i + 1) within 63 bits.
    for (; i <= m && r <= bound; ++i) r = r * static_cast<u128>(n - i + 1) / static_cast<u128>(i);
    // Past m, the loop has used up its factors; otherwise the bound stopped it and the product is
    // rebuilt below in big integers.
    if (i > m) return {CombStatus::ok, mpz_class(static_cast<unsigned long>(static_cast<std::uint64_t>(r)))};

    if (m > max_comb_factors) return {CombStatus::too_large, 0};
    double bits = 0.0;
    // Measures the numerator before division by m!, so it overestimates the result.
    for (std::int64_t j = 0; j < m; ++j) bits += log2_double_double(static_cast<double>(n - j));
    if (bits > max_result_bits) return {CombStatus::too_large, 0};
    mpz_class num = range_product(static_cast<std::uint64_t>(n - m + 1), static_cast<std::uint64_t>(n));
    mpz_class den = range_product(2, static_cast<std::uint64_t>(m));
    mpz_class q;
    // mpz_divexact is valid only without a remainder, which holds because m! divides a product of
    // m consecutive integers.
    mpz_divexact(q.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
    return {CombStatus::ok, q};
}

BigToDouble bigint_to_double(const mpz_class& x) {
    static_assert(sizeof(unsigned long) == 8, "mpz_get_ui must give 64 bits");
    if (sgn(x) == 0) return {0.0, false};
    mpz_class mag = abs(x);
    std::size_t bits = mpz_sizeinbase(mag.get_mpz_t(), 2);
    long shift = 0;
    if (bits > 64) {
        shift = static_cast<long>(bits - 64);
        mpz_tdiv_q_2exp(mag.get_mpz_t(), mag.get_mpz_t(), static_cast<mp_bitcnt_t>(shift));
    }
    double lead = static_cast<double>(static_cast<std::uint64_t>(mpz_get_ui(mag.get_mpz_t())));
    // The cap keeps the int cast in range and changes no result, since a full 64-bit lead is
    // infinite long before that. 2^1024 has 1025 bits: shift is 961, lead is 2^63 and ldexp
    // overflows.
    double d = std::ldexp(lead, static_cast<int>(std::min<long>(shift, 4096)));
    if (sgn(x) < 0) d = -d;
    return {d, std::isinf(d)};
}

double euclidean_norm(std::span<const double> v, double max, bool found_nan) {
    if (std::isinf(max)) return max;
    if (found_nan) return std::numeric_limits<double>::quiet_NaN();
    if (max == 0.0 || v.size() <= 1) return max;
    int e = 0;
    std::frexp(max, &e);
    if (e < -1023) {
        // Subnormal maximum: scale up by 2^1022 so that the squares keep their bits.
        std::vector<double> up(v.begin(), v.end());
        for (double& x : up) x = std::ldexp(x, 1022);
        return euclidean_norm(up, std::ldexp(max, 1022), false) * 2.2250738585072014e-308;
    }
    // Brings max into [0.5, 1). For 3 and 4 the scale is 1/8, the squares add up to 0.390625, and
    // the root 0.625 divided by 1/8 is 5.
    const double scale = std::ldexp(1.0, -e);
    // Starting at 1 keeps csum at least as large as each square, so (old - csum) + hi is the exact
    // addition error; the 1 is taken off before the root.
    double csum = 1.0;
    double frac1 = 0.0;
    double frac2 = 0.0;
    for (double x : v) {
        x *= scale;
        double hi = x * x;
        double lo = std::fma(x, x, -hi);
        double old = csum;
        csum += hi;
        frac1 += lo;
        frac2 += (old - csum) + hi;
    }
    double h = std::sqrt(csum - 1.0 + (frac1 + frac2));
    // Subtracts h * h with the same error tracking; the residual x then gives one Newton step, x /
    // (2h).
    double hi = -h * h;
    double lo = std::fma(-h, h, -hi);
    double old = csum;
    csum += hi;
    frac1 += lo;
    frac2 += (old - csum) + hi;
    double x = csum - 1.0 + (frac1 + frac2);
    h += x / (2.0 * h);
    return h / scale;
}

double log_in_base(double x, LogBase base) {
    switch (base) {
        case LogBase::natural: return std::log(x);
        case LogBase::base2: return log2_double_double(x);
        case LogBase::base10: return std::log10(x);
    }
    return std::log(x);
}

double log_of_huge_integer(const mpz_class& x, LogBase base) {
    // m = x / 2^b correctly rounded to 53 bits; a carry to 1.0 comes back as
    // 0.5 with b one larger.
    mpfr_t f;
    mpfr_init2(f, 53);
    mpfr_set_z(f, x.get_mpz_t(), MPFR_RNDN);
    long b = 0;
    double m = mpfr_get_d_2exp(&b, f, MPFR_RNDN);
    mpfr_clear(f);
    // Uses log(x) = log(m) + b log(2), where c is the logarithm of 2 in the chosen base. For
    // 2^2000 in base 2, m is 0.5 and b is 2001, giving -1 + 2001 = 2000.
    double c = 1.0;
    switch (base) {
        case LogBase::natural: c = std::log(2.0); break;
        case LogBase::base2: c = 1.0; break;
        case LogBase::base10: c = 0.3010299956639812; break;
    }
    return log_in_base(m, base) + static_cast<double>(b) * c;
}

}  // namespace qv

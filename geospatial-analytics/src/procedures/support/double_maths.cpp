#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/exact_accumulator.hpp"
#include "qv-engine/src/py/pymath.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace geo {

namespace {

// The runtime's norm of two values, step for step, with exact squares from
// two_product in place of its fused multiply-add calls (the same values,
// without a library call each). Taken where no square can underflow and the
// scale is a normal power of two; nothing otherwise.
template <bool Fused>
[[gnu::always_inline]] inline std::optional<double> norm_of_two(double ax, double ay) {
    const double larger = std::max(ax, ay), smaller = std::min(ax, ay);
    if (!(0x1p-1000 <= larger && larger <= 0x1p+1000) || std::isnan(ax) || std::isnan(ay)) return std::nullopt;
    const int e = static_cast<int>(std::bit_cast<std::uint64_t>(larger) >> 52) - 1022;  // larger = f 2^e, f in [0.5, 1)
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 - e) << 52);
    if (!(smaller == 0 || 0x1p-480 <= smaller * scale)) return std::nullopt;
    double csum = 1.0, frac1 = 0.0, frac2 = 0.0;
    for (double v : {ax, ay}) {
        const ExactProduct sq = two_product<Fused>(v * scale, v * scale);
        const double old = csum;
        csum += sq.prod;
        frac1 += sq.err;
        frac2 += (old - csum) + sq.prod;
    }
    double h = square_root(csum - 1.0 + (frac1 + frac2));
    const ExactProduct sq = two_product<Fused>(-h, h);
    const double old = csum;
    csum += sq.prod;
    frac1 += sq.err;
    frac2 += (old - csum) + sq.prod;
    h += (csum - 1.0 + (frac1 + frac2)) / (2.0 * h);
    return h / scale;
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("fma")]] std::optional<double> norm_of_two_fused(double ax, double ay) {
    return norm_of_two<true>(ax, ay);
}
#else
std::optional<double> norm_of_two_fused(double ax, double ay) { return norm_of_two<false>(ax, ay); }
#endif

const bool kFusedMultiplyAdd = processor_has_fused_multiply_add();

}  // namespace

double hypot2(double x, double y) {
    const std::array<double, 2> m{std::fabs(x), std::fabs(y)};
    const std::optional<double> fast =
        kFusedMultiplyAdd ? norm_of_two_fused(m[0], m[1]) : norm_of_two<false>(m[0], m[1]);
    if (fast) return *fast;
    const bool nan = std::isnan(m[0]) || std::isnan(m[1]);
    double max = 0.0;
    for (double v : m) {
        if (v > max) max = v;
    }
    return qv::euclidean_norm(m, max, nan);
}

double round_half_even(double x) {
    // Below 2^52 adding and taking away 2^52 rounds to a whole number, a
    // half to the even one, as nearbyint does; larger numbers are whole.
    const double ax = std::fabs(x);
    if (!(ax < 0x1p52)) return x;
    return std::copysign((ax + 0x1p52) - 0x1p52, x);
}

namespace {

// Four doubles side by side (two two-lane instructions where the machine has
// them); each lane rounds as one double does.
using DoubleQuad = double __attribute__((vector_size(4 * sizeof(double))));
using BitsQuad = std::uint64_t __attribute__((vector_size(4 * sizeof(double))));

}  // namespace

double exact_sum(std::span<const double> xs) {
    const std::size_t n = xs.size();
    if (n == 0) return 0.0;
    // Sum2 of Ogita, Rump and Oishi ("Accurate sum and dot product", SIAM J.
    // Sci. Comput. 26, 2005): p + sigma is the sum to within
    // gamma(n)^2 * sum |x| (gamma(n) = n eps / (1 - n eps)).
    // The terms go in turn to four running sums, four independent chains of
    // error-free additions joined at the end: the bound holds for any order
    // of the additions, and additions of a zero start add no error, so r
    // below is the same number whatever the order.
    DoubleQuad p{}, sigma{}, magnitude{};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        DoubleQuad x;
        std::memcpy(&x, xs.data() + i, sizeof x);
        const DoubleQuad s = p + x;
        const DoubleQuad bb = s - p;
        sigma += (p - (s - bb)) + (x - bb);
        p = s;
        magnitude += reinterpret_cast<DoubleQuad>(reinterpret_cast<BitsQuad>(x) & ~(BitsQuad{} + (std::uint64_t{1} << 63)));
    }
    for (std::size_t lane = 0; i < n; ++i, ++lane) {
        const ExactSum t = two_sum(p[lane], xs[i]);
        p[lane] = t.sum;
        sigma[lane] += t.err;
        magnitude[lane] += std::fabs(xs[i]);
    }
    const ExactSum low = two_sum(p[0], p[1]);
    const ExactSum high = two_sum(p[2], p[3]);
    const ExactSum joined = two_sum(low.sum, high.sum);
    const double p_all = joined.sum;
    const double sigma_all = ((sigma[0] + sigma[1]) + (sigma[2] + sigma[3])) + ((low.err + high.err) + joined.err);
    const double magnitude_all = (magnitude[0] + magnitude[1]) + (magnitude[2] + magnitude[3]);
    // Four more additions for the zero starts of the chains and the joins.
    if (const std::optional<double> r = proven_rounded_sum(p_all, sigma_all, magnitude_all, static_cast<double>(n + 4))) {
        return *r;
    }
    return qv::fsum_doubles(xs);
}

double fsum(std::initializer_list<double> xs) { return exact_sum({xs.begin(), xs.size()}); }

}  // namespace geo

// The pair terms computed in fewer steps than there are pairs: nearest
// neighbours through a grid of cells, and the Gini pair sum of segregation
// through sorted shares. Each against the pair by pair form it replaces.
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"
#include "geospatial-analytics/src/procedures/patterns/nearest_neighbours.hpp"
#include "geospatial-analytics/src/procedures/patterns/point_set.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/urban/segregation.hpp"

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace {

// Every pair looked at: the distances the grid must reproduce digit for digit.
std::vector<double> nearest_by_pairs(const geo::PointSet& p) {
    std::vector<double> out(p.size(), INFINITY);
    for (std::size_t i = 0; i < p.size(); ++i) {
        for (std::size_t j = 0; j < p.size(); ++j) {
            if (i != j) out[i] = std::min(out[i], geo::hypot2(p.x[i] - p.x[j], p.y[i] - p.y[j]));
        }
    }
    return out;
}

geo::PointSet pattern(std::size_t n, std::uint64_t seed, const std::function<void(std::mt19937_64&, double&, double&)>& place) {
    std::mt19937_64 rng(seed);
    geo::PointSet p;
    for (std::size_t i = 0; i < n; ++i) {
        double x = 0, y = 0;
        place(rng, x, y);
        p.x.push_back(x);
        p.y.push_back(y);
    }
    return p;
}

TEST(NearestByGrid, SameDistancesAsEveryPair) {
    std::uniform_real_distribution<double> u(0, 1);
    std::normal_distribution<double> tight(0, 1e-3);
    struct Case {
        const char* what;
        geo::PointSet points;
    };
    const Case cases[] = {
        {"uniform", pattern(1500, 1, [&](auto& r, double& x, double& y) { x = 1000 * u(r); y = 1000 * u(r); })},
        {"three tight clusters and strays", pattern(800, 2, [&](auto& r, double& x, double& y) {
             const double c = std::floor(3 * u(r));
             x = u(r) < 0.05 ? 100 * u(r) : 10 * c + tight(r);
             y = u(r) < 0.05 ? 100 * u(r) : 5 * c + tight(r);
         })},
        {"one horizontal line", pattern(300, 3, [&](auto& r, double& x, double& y) { x = u(r); y = 7; })},
        {"one vertical line", pattern(300, 4, [&](auto& r, double& x, double& y) { x = -3; y = u(r); })},
        {"lattice with tied distances", pattern(400, 5, [&](auto& r, double& x, double& y) {
             x = std::floor(40 * u(r));
             y = std::floor(40 * u(r));
         })},
        {"far from the origin", pattern(500, 6, [&](auto& r, double& x, double& y) { x = 4.5e9 + u(r); y = -3.2e9 + u(r); })},
        {"tiny", pattern(500, 7, [&](auto& r, double& x, double& y) { x = 1e-200 * u(r); y = 1e-200 * u(r); })},
        {"stretched", pattern(500, 8, [&](auto& r, double& x, double& y) { x = 1e-3 * u(r); y = 1e5 * u(r); })},
        {"two points", pattern(2, 9, [&](auto& r, double& x, double& y) { x = u(r); y = u(r); })},
    };
    for (const Case& c : cases) {
        const std::vector<double> grid = geo::nearest_distances_by_grid(c.points);
        ASSERT_EQ(grid.size(), c.points.size()) << c.what;
        EXPECT_EQ(grid, nearest_by_pairs(c.points)) << c.what;
    }
    // A box whose side overflows is left to the caller.
    EXPECT_TRUE(geo::nearest_distances_by_grid({{-1e308, 1e308, 0}, {0, 1, 2}}).empty());
}

// sum over i < j of t_i t_j |p_i - p_j| in exact rationals, rounded to the
// nearest double.
double pair_sum_rounded(const std::vector<double>& t, const std::vector<double>& p) {
    mpq_class sum = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        for (std::size_t j = i + 1; j < t.size(); ++j) sum += mpq_class(t[i]) * mpq_class(t[j]) * abs(mpq_class(p[i]) - mpq_class(p[j]));
    }
    mpfr_t r;
    mpfr_init2(r, 53);
    mpfr_set_q(r, sum.get_mpq_t(), MPFR_RNDN);
    const double d = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clear(r);
    return d;
}

TEST(GiniPairSum, CorrectlyRoundedExactPairSum) {
    std::mt19937_64 rng(36);
    std::uniform_int_distribution<int> total(1, 5000);
    std::uniform_real_distribution<double> u(0, 1);
    auto units = [&](std::size_t n, const std::function<double(double, std::size_t)>& count) {
        std::vector<double> t(n), p(n);
        for (std::size_t i = 0; i < n; ++i) {
            t[i] = total(rng);
            p[i] = count(t[i], i) / t[i];
        }
        return std::pair{t, p};
    };
    struct Case {
        const char* what;
        std::pair<std::vector<double>, std::vector<double>> tp;
    };
    const Case cases[] = {
        {"random counts", units(400, [&](double t, std::size_t) { return std::floor(t * u(rng) * u(rng)); })},
        {"fractional counts", units(300, [&](double t, std::size_t) { return t * u(rng); })},
        {"shares nearly equal", units(300, [&](double t, std::size_t i) { return std::floor(t / 2) + (i % 2 ? 1 : 0); })},
        {"many tied shares", units(300, [&](double t, std::size_t i) { return i % 3 ? t / 4 : t / 2; })},
        {"two units", units(2, [&](double t, std::size_t i) { return i ? t : 0.0; })},
        {"large totals", {{1e12, 3e11, 7.5e12, 2e9}, {0.25, 0.5, 0.125, 0.75}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(geo::unordered_pair_sum(c.tp.first, c.tp.second), pair_sum_rounded(c.tp.first, c.tp.second)) << c.what;
    }
    // Every share equal: no segregation, exactly.
    EXPECT_EQ(geo::unordered_pair_sum({120, 37, 5000, 9}, {0.3, 0.3, 0.3, 0.3}), 0.0);
}

// Totals whose square leaves the double range leave no digit of G: refused
// by name, where 2S / inf once answered 0 (the shares differ: G is about 2.5e-4).
TEST(GiniPairSum, TotalsBeyondTheRangeAreRefusedNotZero) {
    const qv::NativeInputs in = {{"x", qv::TypedInput::vector({5e153, 5.001e153, 5.002e153, 5.003e153})},
                                 {"t", qv::TypedInput::vector({1e154, 1e154, 1e154, 1e154})}};
    const qv::NativeOutcome out = geo::run_native("geo_segregation_evenness", in);
    const auto* invalid = std::get_if<qv::NativeInvalid>(&out);
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(invalid->message, "gini is not a finite number for these values of x and t (too large or too small to compute)");
}

// The squares of the runtime's x ** 2 taken as a product where that is
// provably pow's own result: bit for bit the same as pow over wide ranges,
// the squares that fall on or near halfway between two doubles (odd 27-bit
// integers), powers of two, and the ends of the range.
TEST(PowSquare, BitForBitPow) {
    std::mt19937_64 rng(2);
    std::vector<double> xs = {0.0, -0.0, 1.0, -3.0, 0.1, 1e-155, 1.5e-154, 1e154, 1.34e154, 1.35e154, 1e-200,
                              std::ldexp(1.0, -537), 94906267.0, 134217727.0, -134217725.0};
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t b = rng();
        switch (i % 4) {
            case 0: xs.push_back(std::ldexp(0.5 + static_cast<double>(b >> 11) * 0x1p-54, static_cast<int>(b % 300) - 150)); break;
            case 1: xs.push_back(static_cast<double>((b % (std::uint64_t{1} << 27)) | 1 | (std::uint64_t{1} << 26))); break;
            case 2: xs.push_back(std::uniform_real_distribution<double>(-1000, 1000)(rng)); break;
            default: {
                const double x = std::bit_cast<double>(b);
                xs.push_back(std::isfinite(x) ? x : 2.5);
            }
        }
    }
    for (double x : xs) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(geo::pow_square(x)), std::bit_cast<std::uint64_t>(std::pow(x, 2.0))) << x;
    }
}

}  // namespace

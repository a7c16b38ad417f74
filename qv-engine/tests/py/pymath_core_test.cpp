/*
 * Checks the numeric layer beneath the Python math functions, which works on plain doubles and GMP
 * integers and reports trouble through a failure code, a status or an overflow flag rather than a
 * Python error. The gamma tables check the failure code before the value. EXPECT_DOUBLE_EQ, which
 * forgives up to 4 units in the last place, compares results that may carry a small rounding
 * error; EXPECT_EQ marks those that must match to the last bit. The tests share nothing but two
 * constants.
 */
#include "qv-engine/src/py/pymath_core.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using qv::MathFailure;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct F64Case {
    double x;
    double expected;
};

// Reference: python3 -c "import math; print(repr(math.gamma(x)), repr(math.lgamma(x)))"
TEST(GammaF64, MatchesReferenceAcrossBranches) {
    const F64Case gamma_cases[] = {
        {0.5, 1.7724538509055159},      {1.5, 0.886226925452758},
        {2.5, 1.3293403881791372},      {-0.5, -3.544907701811032},
        {-1.5, 2.3632718012073544},     {0.1, 9.513507698668732},
        {10.1, 454760.7514415857},      {30.5, 4.8226969334909095e+31},
        {100.7, 2.3417900214543305e+157}, {141.5, 1.59710891165126e+242},
        {150.3, 1.7112969992195767e+261}, {171.0, 7.257415615307998e+306},
        {-170.5, -3.312739521538607e-308}, {-150.2, -3.4314101290798554e-263},
        {5e-10, 1999999999.422784},
    };
    for (const auto& c : gamma_cases) {
        qv::MathF64 r = qv::gamma_f64(c.x);
        // ASSERT leaves the test on an unexpected failure, so the value of a failed call is not
        // compared.
        ASSERT_EQ(r.failure, MathFailure::none) << c.x;
        EXPECT_DOUBLE_EQ(r.value, c.expected) << c.x;
    }
    EXPECT_EQ(qv::gamma_f64(5.0).value, 24.0);
    // Gamma of a whole number n is (n - 1)!. 22! is 70 bits long with 19 trailing zero bits, so
    // its 51 significant bits fit a double and equality can be demanded.
    EXPECT_EQ(qv::gamma_f64(23.0).value, 1124000727777607680000.0);
    // Near zero gamma(x) is about 1/x - 0.577, and the constant vanishes beside 1e30.
    EXPECT_EQ(qv::gamma_f64(1e-30).value, 1.0 / 1e-30);
    qv::MathF64 tiny_negative = qv::gamma_f64(-200.5);
    EXPECT_EQ(tiny_negative.value, 0.0);
    // The result underflows, and 0.0 == -0.0 holds, so the sign needs its own check: gamma is
    // negative between -201 and -200.
    EXPECT_TRUE(std::signbit(tiny_negative.value));
    EXPECT_EQ(qv::gamma_f64(inf).value, inf);
    EXPECT_TRUE(std::isnan(qv::gamma_f64(nan).value));
}

TEST(GammaF64, DomainAndRangeFailures) {
    for (double x : {0.0, -0.0, -1.0, -100.0, -inf}) {
        EXPECT_EQ(qv::gamma_f64(x).failure, MathFailure::domain) << x;
    }
    // Gamma passes the largest double just above x = 171.62, so 171.7 is already out. 5e-324
    // overflows at the other end, through 1/x.
    for (double x : {172.0, 171.7, 201.0, 1e300, 5e-324}) {
        EXPECT_EQ(qv::gamma_f64(x).failure, MathFailure::range) << x;
    }
}

TEST(LgammaF64, MatchesReferenceAndFails) {
    const F64Case cases[] = {
        {0.5, 0.5723649429247004},  {1.5, -0.12078223763524543}, {-0.5, 1.265512123484645},
        {-1.5, 0.8600470153764812}, {10.1, 13.027526738633238},  {100.7, 362.3567752034305},
        {-170.5, -707.9984331450788}, {1e300, 6.897755278982137e+302}, {5e-10, 21.41641301721775},
    };
    for (const auto& c : cases) {
        qv::MathF64 r = qv::lgamma_f64(c.x);
        ASSERT_EQ(r.failure, MathFailure::none) << c.x;
        EXPECT_DOUBLE_EQ(r.value, c.expected) << c.x;
    }
    EXPECT_EQ(qv::lgamma_f64(1.0).value, 0.0);
    EXPECT_EQ(qv::lgamma_f64(2.0).value, 0.0);
    EXPECT_EQ(qv::lgamma_f64(-inf).value, inf);
    EXPECT_EQ(qv::lgamma_f64(0.0).failure, MathFailure::domain);
    EXPECT_EQ(qv::lgamma_f64(-3.0).failure, MathFailure::domain);
    // For large x the result is about x * (ln x - 1): 1e300 still gives 6.9e302, while 1e308 would
    // need about 7.1e310.
    EXPECT_EQ(qv::lgamma_f64(1e308).failure, MathFailure::range);
}

TEST(Sinpi, ExactAtIntegersAndHalves) {
    EXPECT_EQ(qv::sinpi(1.0), 0.0);
    EXPECT_EQ(qv::sinpi(0.5), 1.0);
    EXPECT_EQ(qv::sinpi(-0.5), -1.0);
    EXPECT_EQ(qv::sinpi(1.5), -1.0);
    EXPECT_EQ(qv::sinpi(-200.5), -1.0);
}

TEST(FsumDoubles, CorrectlyRoundedSums) {
    struct Case {
        std::vector<double> xs;
        double expected;
    };
    // Plain left-to-right addition misses several of these: ten times 0.1 gives
    // 0.9999999999999999, and 1e100 + 1 - 1e100 gives 0. At 1e16 neighbouring doubles are 2 apart,
    // so adding 1 is an exact tie that the 1e-16 must break upwards.
    const Case cases[] = {
        {std::vector<double>(10, 0.1), 1.0},
        {{1e100, 1.0, -1e100}, 1.0},
        {{}, 0.0},
        {{inf}, inf},
        {{1.0, 1e-16, 1e-16}, 1.0000000000000002},  // halfway: the lower partial decides
        {{1e16, 1.0, 1e-16}, 1.0000000000000002e16},
        {{-0.5, 0.25, 0.25}, 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::fsum_doubles(c.xs), c.expected);
    const double with_inf[] = {inf, 1.0};
    EXPECT_TRUE(std::isnan(qv::fsum_doubles(with_inf)));
}

TEST(CombExact, SmallLargeAndRefused) {
    EXPECT_EQ(qv::comb_exact(5, 2).value, 10);
    EXPECT_EQ(qv::comb_exact(5, 7).value, 0);
    EXPECT_EQ(qv::comb_exact(0, 0).value, 1);
    EXPECT_EQ(qv::comb_exact(67, 33).value, mpz_class("14226520737620288370"));  // beyond 63 bits
    EXPECT_EQ(qv::comb_exact(9223372036854775807, 1).value, mpz_class("9223372036854775807"));
    // python3 -c "import math; print(math.comb(1000, 500))"
    qv::CombResult big = qv::comb_exact(1000, 500);
    ASSERT_EQ(big.status, qv::CombStatus::ok);
    EXPECT_EQ(big.value.get_str(),
              "270288240945436569515614693625975275496152008446548287007392"
              "875106625428705522193898612483924502370165362606085021546104"
              "802209750050679917549894219699518475423665484263751733356162"
              "464079737887344364574161119497604571044985756287880514600994"
              "219426752366915856603136862602484428109296905863799821216320");
    // A refusal shows in the status, so a caller must read that before the value.
    EXPECT_EQ(qv::comb_exact(1000000000, 300000).status, qv::CombStatus::too_large);
    EXPECT_EQ(qv::comb_exact(4000000, 400000).status, qv::CombStatus::too_large);
}

TEST(HugeIntegerLogs, TakenFromMantissaAndBitLength) {
    mpz_class ten400;
    mpz_ui_pow_ui(ten400.get_mpz_t(), 10, 400);
    // 10^400 needs 1329 bits and a double ends below 2^1024, so its logarithm cannot be had by
    // converting the number first.
    EXPECT_TRUE(qv::bigint_to_double(ten400).overflow);
    // python3 -c "import math; print(repr(math.log(10**400)), repr(math.log10(10**400)))"
    EXPECT_DOUBLE_EQ(qv::log_of_huge_integer(ten400, qv::LogBase::natural), 921.0340371976182);
    EXPECT_DOUBLE_EQ(qv::log_of_huge_integer(ten400, qv::LogBase::base10), 400.0);
    mpz_class two2000;
    mpz_ui_pow_ui(two2000.get_mpz_t(), 2, 2000);
    EXPECT_EQ(qv::log_of_huge_integer(two2000, qv::LogBase::base2), 2000.0);
}

TEST(BigintToDouble, LeadingBitsRoundedThenScaled) {
    mpz_class two1023;
    mpz_ui_pow_ui(two1023.get_mpz_t(), 2, 1023);
    EXPECT_EQ(qv::bigint_to_double(two1023).value, std::ldexp(1.0, 1023));
    EXPECT_EQ(qv::bigint_to_double(-two1023).value, -std::ldexp(1.0, 1023));
    EXPECT_TRUE(qv::bigint_to_double(two1023 * 2).overflow);
    // 2^64 - 1 rounds up to 2^64.
    EXPECT_EQ(qv::bigint_to_double(mpz_class("18446744073709551615")).value, 18446744073709551616.0);
}

TEST(EuclideanNorm, OverflowSafeAndSpecialValues) {
    const double big[] = {1e308, 1e308};
    // In these calls the second argument is the largest magnitude among the non-NaN values, and
    // the flag says whether a NaN is present. Squaring 1e308 directly would overflow although the
    // norm fits.
    EXPECT_EQ(qv::euclidean_norm(big, 1e308, false), 1.4142135623730951e308);
    const double three_four[] = {3.0, 4.0};
    EXPECT_EQ(qv::euclidean_norm(three_four, 4.0, false), 5.0);
    const double inf_nan[] = {inf, nan};
    // An infinity outranks a NaN, as in Python's hypot.
    EXPECT_EQ(qv::euclidean_norm(inf_nan, inf, true), inf);
    const double nan_one[] = {nan, 1.0};
    EXPECT_TRUE(std::isnan(qv::euclidean_norm(nan_one, 1.0, true)));
    const double subnormal[] = {3e-320, 4e-320};
    // The squares would underflow to 0. In units of the smallest subnormal the inputs are 6072 and
    // 8096, that is 3 and 4 times 2024, so the result 10120 is exact.
    EXPECT_EQ(qv::euclidean_norm(subnormal, 4e-320, false), 5e-320);
}

}  // namespace

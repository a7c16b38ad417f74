// The exponential, sine and cosine series against MPFR's correctly rounded
// functions, and the fixed-point pieces they are made of.
#include "qv-engine/src/py/mp_series.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "qv-engine/src/py/mp_arith.hpp"
#include "qv-engine/src/py/mp_constants.hpp"
#include "qv-engine/src/py/mp_number.hpp"

namespace qv {
namespace {

// x at p bits from decimal text (correctly rounded by MPFR).
BigFloat number(const char* text, std::uint64_t p) {
    // The text is rounded once, in t, at exactly p bits. Parsing straight into x would round at
    // the precision mp_facility_bits(p) gives, which need not be p.
    BigFloat x(mp_facility_bits(p));
    mpfr_t t;
    mpfr_init2(t, static_cast<mpfr_prec_t>(p));
    mpfr_set_str(t, text, 10, MPFR_RNDN);
    mpfr_set(x.get(), t, MPFR_RNDN);
    mpfr_clear(t);
    return x;
}

// k pi/2 rounded to p bits: an argument whose reduction cancels almost fully.
BigFloat near_half_pi_multiple(long k, std::uint64_t p) {
    mpfr_t t;
    // The 200 spare bits keep the errors of pi and of the product far below the last of the p
    // bits, even for k = 2^21. Halving only lowers the exponent, so it adds no error.
    mpfr_init2(t, static_cast<mpfr_prec_t>(p + 200));
    mpfr_const_pi(t, MPFR_RNDN);
    mpfr_mul_si(t, t, k, MPFR_RNDN);
    mpfr_div_2ui(t, t, 1, MPFR_RNDN);
    // This rounding makes the argument miss the true multiple of pi/2 by a tiny amount. Reducing
    // it leaves just that miss, so the sine (k even) or the cosine (k odd) is close to zero and
    // depends on digits of pi beyond the first p.
    mpfr_prec_round(t, static_cast<mpfr_prec_t>(p), MPFR_RNDN);
    BigFloat x(mp_facility_bits(p));
    mpfr_set(x.get(), t, MPFR_RNDN);
    mpfr_clear(t);
    return x;
}

using MpfrFn = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// Distance of r from MPFR's correctly rounded f(x) at p bits, in units of
// the last place of the reference.
double ulps_from_mpfr(const BigFloat& r, const BigFloat& x, std::uint64_t p, MpfrFn f) {
    mpfr_t ref, diff;
    mpfr_init2(ref, static_cast<mpfr_prec_t>(p));
    // ref has exactly p bits, so this single call delivers the correctly rounded value that r is
    // measured against.
    f(ref, x.get(), MPFR_RNDN);
    // With p at most 1025 in these tests, 4096 bits let two nearly equal values be subtracted
    // without a rounding that would blur the distance.
    mpfr_init2(diff, 4096);
    mpfr_sub(diff, r.get(), ref, MPFR_RNDN);
    // In units of 2^(exponent - p), scaled in MPFR so tiny results stay exact.
    mpfr_mul_2si(diff, diff, static_cast<long>(p) - static_cast<long>(mpfr_get_exp(ref)), MPFR_RNDN);
    double ulps = std::abs(mpfr_get_d(diff, MPFR_RNDN));
    mpfr_clear(ref);
    mpfr_clear(diff);
    return ulps;
}

// An argument is kept as a function of p, not as a value, because the multiples of pi/2 have to be
// rounded afresh at each precision to stay as close as that precision allows.
struct SeriesCase {
    const char* label;
    BigFloat (*make)(std::uint64_t p);
};

// The rows mix ordinary sizes, a tiny value, both signs and points where one function nearly
// vanishes: odd multiples of pi/2 strain the cosine, even ones the sine. The captureless lambdas
// convert to the plain function pointer in make.
const SeriesCase kArguments[] = {
    {"1", [](std::uint64_t p) { return number("1", p); }},
    {"-0.75", [](std::uint64_t p) { return number("-0.75", p); }},
    {"1e-20", [](std::uint64_t p) { return number("1e-20", p); }},
    {"12.345678901234567890123", [](std::uint64_t p) { return number("12.345678901234567890123", p); }},
    {"-88.5", [](std::uint64_t p) { return number("-88.5", p); }},
    {"700.1", [](std::uint64_t p) { return number("700.1", p); }},
    {"double nearest pi/2", [](std::uint64_t p) { return mp_from_f64(1.5707963267948966, p); }},
    {"double nearest pi", [](std::uint64_t p) { return mp_from_f64(3.141592653589793, p); }},
    {"pi/2 at p bits", [](std::uint64_t p) { return near_half_pi_multiple(1, p); }},
    {"pi at p bits", [](std::uint64_t p) { return near_half_pi_multiple(2, p); }},
    {"-3pi/2 at p bits", [](std::uint64_t p) { return near_half_pi_multiple(-3, p); }},
    {"1001 pi/2 at p bits", [](std::uint64_t p) { return near_half_pi_multiple(1001, p); }},
    {"2^21 pi/2 at p bits (wide pi/2)", [](std::uint64_t p) { return near_half_pi_multiple(1L << 21, p); }},
    {"3e6 (wide pi/2)", [](std::uint64_t p) { return number("3000000.5", p); }},
    {"1e14", [](std::uint64_t p) { return number("1e14", p); }},
};

TEST(MpSeries, ExpSinCosWithinOneUlpOfMpfr) {
    MpConstantsBorrow constants;
    for (std::uint64_t p : {100u, 300u, 1024u}) {
        for (const SeriesCase& c : kArguments) {
            SCOPED_TRACE(std::string(c.label) + " at " + std::to_string(p) + " bits");
            BigFloat x = c.make(p);
            BigFloat ex = mp_exp(x, p, constants.get());
            // Only arguments below 1e6 have their exponential compared. 2^21 pi/2 is about
            // 3294198, so that row, 3000000.5 and 1e14 still run mp_exp, but only their sine and
            // cosine are measured.
            if (mpfr_cmp_d(x.get(), 1e6) < 0) {
                EXPECT_LE(ulps_from_mpfr(ex, x, p, mpfr_exp), 1.0);
            }
            EXPECT_LE(ulps_from_mpfr(mp_sin(x, p, constants.get()), x, p, mpfr_sin), 1.0);
            EXPECT_LE(ulps_from_mpfr(mp_cos(x, p, constants.get()), x, p, mpfr_cos), 1.0);
        }
    }
}

TEST(MpSeries, SeriesAnswerWhereTheyApply) {
    MpConstantsBorrow constants;
    // The series give the core an answer; no fallback hides a failing series.
    for (std::uint64_t p : {100u, 300u, 1024u}) {
        // Calling the core directly shows whether it answered: it returns an optional that is
        // empty when it declines. The accuracy test above goes through mp_sin and mp_cos and sees
        // only the final number.
        EXPECT_TRUE(mp_sincos_core(number("1", p), p, 0, constants.get()).has_value());
        EXPECT_TRUE(mp_sincos_core(near_half_pi_multiple(1, p), p, 1, constants.get()).has_value());
        EXPECT_TRUE(mp_sincos_core(number("3000000.5", p), p, 0, constants.get()).has_value());
    }
    // Zeros, huge arguments and too many bits are left to MPFR.
    EXPECT_FALSE(mp_sincos_core(mp_zero(100), 100, 0, constants.get()).has_value());
    EXPECT_FALSE(mp_sincos_core(number("1e15", 100), 100, 0, constants.get()).has_value());
    // The loop above has 1024 bits accepted and this line has 1025 refused, so together they pin
    // the precision limit exactly.
    EXPECT_FALSE(mp_sincos_core(number("1", 1025), 1025, 1, constants.get()).has_value());
}

TEST(MpSeries, CosineOfTheDoubleNearestHalfPi) {
    MpConstantsBorrow constants;
    // Near pi/2 the cosine is about pi/2 - x, here 6.123e-17. The leading digits cancel, so a pi/2
    // held to double precision only would leave nothing correct; the answer comes wholly from its
    // further bits.
    BigFloat c = mp_cos(mp_from_f64(1.5707963267948966, 100), 100, constants.get());
    EXPECT_DOUBLE_EQ(bigfloat_to_f64(c), 6.123233995736766e-17);
}

TEST(MpSeries, QuadrantsChooseSeriesAndSign) {
    MpConstantsBorrow constants;
    // k = 1, 2, 3 around the quarter turns; values from the double functions.
    for (double x : {1.6, 3.0, 4.5, -1.6, -3.0, -4.5, 7.0}) {
        SCOPED_TRACE(x);
        // A double has 53 significant bits, so it fits in 100 bits unchanged and std::sin and
        // std::cos see the same argument. The smallest value compared is cos(1.6), about -0.029,
        // so a wrong sign or the wrong series far exceeds the 1e-15 tolerance.
        BigFloat bx = mp_from_f64(x, 100);
        EXPECT_NEAR(bigfloat_to_f64(mp_sin(bx, 100, constants.get())), std::sin(x), 1e-15);
        EXPECT_NEAR(bigfloat_to_f64(mp_cos(bx, 100, constants.get())), std::cos(x), 1e-15);
    }
}

TEST(MpSeries, SpecialArgumentsOfExp) {
    MpConstantsBorrow constants;
    EXPECT_EQ(bigfloat_to_f64(mp_exp(mp_zero(100), 100, constants.get())), 1.0);
    BigFloat below = mp_exp(mp_inf(100, true), 100, constants.get());
    // exp(-inf) is an exact zero, and it must still carry the two words expected at 100 bits, so
    // the precision is not lost with the value.
    EXPECT_TRUE(below.is_zero());
    EXPECT_EQ(below.words(), 2u);
    EXPECT_TRUE(mp_exp(mp_inf(100, false), 100, constants.get()).is_inf());
    EXPECT_TRUE(mp_exp(mp_nan(100), 100, constants.get()).is_nan());
    // 1e6 and 1025 bits go to MPFR and are still right.
    BigFloat big = mp_from_f64(1e6, 100);
    // The bound is tighter than the 1.0 used for the series. Two different p-bit values with the
    // same exponent are at least one unit apart, so 0.5 demands the very same result there.
    EXPECT_LE(ulps_from_mpfr(mp_exp(big, 100, constants.get()), big, 100, mpfr_exp), 0.5);
    BigFloat one = mp_from_i64(1, 1025);
    EXPECT_LE(ulps_from_mpfr(mp_exp(one, 1025, constants.get()), one, 1025, mpfr_exp), 0.5);
}

// Runs each argument on the default path and again with big_integers forced, and compares for
// equality, not within a tolerance. Whichever arithmetic is picked, the result may not change by a
// single bit, so a change to one path's rounding must be matched in the other.
TEST(MpSeries, SmallAndBigIntegerPathsAgree) {
    MpConstantsBorrow constants;
    for (const char* text : {"1", "-0.3", "5.5", "-40.25", "1e-12"}) {
        for (std::uint64_t p : {54u, 100u, 150u, 202u}) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(p));
            BigFloat x = number(text, p);
            BigFloat a = mp_exp(x, p, constants.get());
            BigFloat b = mp_exp(x, p, constants.get(), MpSeriesPath::big_integers);
            EXPECT_EQ(mpfr_cmp(a.get(), b.get()), 0);
            auto s = mp_sincos_core(x, p, 0, constants.get());
            auto t = mp_sincos_core(x, p, 0, constants.get(), MpSeriesPath::big_integers);
            // Both optionals are dereferenced on the next line, so an empty one has to stop the
            // test here.
            ASSERT_TRUE(s && t);
            EXPECT_EQ(mpfr_cmp(s->get(), t->get()), 0);
        }
    }
}

TEST(MpFixedPoint, ProductsFloorAndDivisionsTruncate) {
    Fixed256 three = *fixed256_from_bigint(mpz_class(3));
    Fixed256 minus_five = *fixed256_from_bigint(mpz_class(-5));
    // floor(-15 / 4) = -4; floor(15 / 4) = 3.
    EXPECT_EQ(fixed256_to_bigint(*fixed256_mul_shift(three, minus_five, 2)), -4);
    // 9 / 4 = 2.25 gives 2 whether floored or truncated. Only the negative product above tells the
    // two apart, since truncating -3.75 would give -3.
    EXPECT_EQ(fixed256_to_bigint(*fixed256_mul_shift(three, three, 2)), 2);
    EXPECT_EQ(fixed256_to_bigint(fixed256_add(three, minus_five)), -2);
    // A product beyond 256 bits is refused.
    mpz_class big = (mpz_class(1) << 200);
    // 2^200 squared is 2^400, and even after the shift by 100 it is 2^300, still too wide for 256
    // bits.
    Fixed256 b = *fixed256_from_bigint(big);
    EXPECT_FALSE(fixed256_mul_shift(b, b, 100).has_value());
    EXPECT_FALSE(fixed256_from_bigint(mpz_class(1) << 256).has_value());

    // Numbers to fixed point truncate toward zero.
    EXPECT_EQ(*mp_number_to_fixed(mp_from_f64(-2.75, 64), 1), -5);
    EXPECT_FALSE(mp_number_to_fixed(mp_nan(64), 10).has_value());
    // Back to numbers: 7 x 2^-1 rounded to 2 bits is 4 (ties to even).
    EXPECT_EQ(bigfloat_to_f64(*mp_fixed_to_number(mpz_class(7), 1, 0, 2)), 4.0);
    EXPECT_FALSE(mp_fixed_to_number(mpz_class(1), 0, (std::int64_t{1} << 28) + 1, 100).has_value());
    // A zero fixed-point value yields an optional that holds a nan, not an empty optional and not
    // a zero, so callers must test for both outcomes.
    EXPECT_TRUE(mp_fixed_to_number(mpz_class(0), 10, 0, 60)->is_nan());
}

// Runs a body on a new thread, whose caches start empty.
template <class Body>
void on_fresh_thread(Body body) {
    std::thread t(body);
    // Joining keeps the checks inside the calling test's lifetime, and destroying a std::thread
    // that was never joined would end the program.
    t.join();
}

TEST(MpFixedConstants, CachedPerKindAndBits) {
    on_fresh_thread([] {
        MpConstantsBorrow constants;
        // Counts are compared with this starting value, so the test does not rely on the counter
        // being zero.
        std::uint64_t before = mp_fixed_constants_computed();
        auto a = mp_fixed_constant(MpFixedKind::half_pi, 117, constants.get());
        auto b = mp_fixed_constant(MpFixedKind::half_pi, 118, constants.get());
        // 117 and 118 are separate keys even though they differ by one bit: each costs one
        // computation, and the repeated requests below add none.
        EXPECT_EQ(mp_fixed_constants_computed(), before + 2);
        EXPECT_EQ(*mp_fixed_constant(MpFixedKind::half_pi, 117, constants.get()), *a);
        EXPECT_EQ(*mp_fixed_constant(MpFixedKind::half_pi, 118, constants.get()), *b);
        EXPECT_EQ(mp_fixed_constants_computed(), before + 2);
        // pi/2 with 149 fractional bits.
        mpfr_t v;
        mpfr_init2(v, 200);
        // 117 requested bits come back scaled by 2^149, so the stored integer has 32 fractional
        // bits more than asked for. Anyone using the constant has to scale by the larger number.
        // The integer needs 150 bits, which v holds exactly.
        mpfr_set_z_2exp(v, a->get_mpz_t(), -149, MPFR_RNDN);
        EXPECT_DOUBLE_EQ(mpfr_get_d(v, MPFR_RNDN), 1.5707963267948966);
        mpfr_clear(v);
    });
}

// Fills the cache with distinct widths up to its maximum, then asks for one more. The newcomer
// makes the whole cache empty out and is stored alone, so the size falls to 1 instead of dropping
// a single old entry. The exact counts hold only because the thread starts with an empty cache.
TEST(MpFixedConstants, EmptiedWhenFull) {
    on_fresh_thread([] {
        MpConstantsBorrow constants;
        for (std::uint64_t w = 2000; w < 2000 + kMpFixedConstantsMax; ++w) {
            ASSERT_TRUE(mp_fixed_constant(MpFixedKind::ln2, w, constants.get()));
        }
        EXPECT_EQ(mp_fixed_constants_size(), kMpFixedConstantsMax);
        ASSERT_TRUE(mp_fixed_constant(MpFixedKind::ln2, 5000, constants.get()));
        EXPECT_EQ(mp_fixed_constants_size(), 1u);
    });
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(MpApplyFunction, FailuresAndSpecialValues) {
    MpConstantsBorrow constants;
    auto apply = [&](int code, BigFloat x) { return mp_apply_function(code, x, 100, constants.get()); };
    // get_if gives a null pointer when the result holds a number, so the loop below checks for
    // null before it reads the failure.
    auto failure = [](const MpApplied& r) { return std::get_if<EvalFailure>(&r); };
    auto number_of = [](const MpApplied& r) { return bigfloat_to_f64(std::get<BigFloat>(r)); };
    struct FailCase {
        const char* label;
        int code;
        BigFloat x;
        EvalFailure expected;
    };
    // Poles of the reciprocal functions report ZeroDivision, while arguments outside the real
    // domain report NonReal. A zero's sign matters for the logarithm: -0 counts as negative and
    // fails here, whereas +0 gives minus infinity below.
    const FailCase failing[] = {
        {"csc of 0", 4, mp_zero(100), EvalFailure::ZeroDivision},
        {"cot of 0", 5, mp_zero(100), EvalFailure::ZeroDivision},
        {"asin of 1.5", 6, mp_from_f64(1.5, 100), EvalFailure::NonReal},
        {"acos of -2", 7, mp_from_f64(-2, 100), EvalFailure::NonReal},
        {"log of -2", 13, mp_from_f64(-2, 100), EvalFailure::NonReal},
        {"log of -0", 13, mp_zero(100, true), EvalFailure::NonReal},
        {"log of -inf", 13, mp_inf(100, true), EvalFailure::NonReal},
    };
    for (const FailCase& c : failing) {
        MpApplied r = apply(c.code, c.x);
        ASSERT_NE(failure(r), nullptr) << c.label;
        EXPECT_EQ(*failure(r), c.expected) << c.label;
    }
    EXPECT_EQ(number_of(apply(13, mp_zero(100))), -HUGE_VAL);
    // Code 14 drops the sign, so -inf becomes +inf and -2.5 becomes 2.5.
    EXPECT_EQ(number_of(apply(14, mp_inf(100, true))), HUGE_VAL);
    EXPECT_EQ(number_of(apply(14, mp_from_f64(-2.5, 100))), 2.5);
    // A nan argument passes through as a nan number and is not reported as NonReal, unlike 1.5 for
    // the same function.
    EXPECT_TRUE(std::isnan(number_of(apply(6, mp_nan(100)))));
    EXPECT_DOUBLE_EQ(number_of(apply(3, mp_zero(100))), 1.0);  // sec 0
    EXPECT_DOUBLE_EQ(number_of(apply(12, mp_from_f64(1, 100))), 2.718281828459045);
}

}  // namespace
}  // namespace qv

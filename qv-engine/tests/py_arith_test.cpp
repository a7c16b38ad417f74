/*
 * Runs the value operators on chosen operands and compares a text rendering of each result, its
 * kind and value or its error, with the expected text. Most tests pass a table to
 * check_binary_cases, where a row holds a label, an operator, two operands and that text; NaN
 * parts and bit lengths are checked directly instead. Two pieces of state outlive a single
 * operation: the working precision in mp_context() and the counters in work_limit_state(). Tests
 * that touch them put the precision back or measure steps as a difference from a starting count.
 */
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/order_ops.hpp"
#include "qv-engine/src/py/power.hpp"
#include "qv-engine/src/py/services.hpp"
#include "qv-engine/tests/py_show.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace qv {
namespace {

using test::big;
using test::check_binary_cases;
using test::frac;
using test::pow2;
using test::show;

// These bounds separate the two integer kinds: a result inside them is an Int, one outside is a
// BigInt, whatever kinds the operands had.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Builds a multiprecision operand from a double, rounding to nearest at the precision a
// default-constructed Mpf carries. The operands used here, such as 7 or 1.5, need only a few bits.
PyValue mpf(double x) {
    Mpf m;
    mpfr_set_d(m.number.get(), x, MPFR_RNDN);
    return mpf_value_new(std::move(m));
}

TEST(PyArith, IntegerNormalFormAtTheEdgesOf64Bits) {
    // 2^32 * 2^31 is 2^63, one past the largest Int, while its negative is exactly the smallest
    // Int and stays one. Results also shrink back: 2^63 + -1 starts from a BigInt and ends as an
    // Int. The min // -1 and min % -1 rows need care because the plain 64-bit division overflows
    // in C++, although the remainder itself is simply 0.
    check_binary_cases({
        {"max + 1", value_add, py_int(kMax), py_int(1), "BigInt 9223372036854775808"},
        {"min - 1", value_sub, py_int(kMin), py_int(1), "BigInt -9223372036854775809"},
        {"2^32 * 2^31", value_mul, py_int(1LL << 32), py_int(1LL << 31), "BigInt 9223372036854775808"},
        {"-2^32 * 2^31 fits", value_mul, py_int(-(1LL << 32)), py_int(1LL << 31), "Int -9223372036854775808"},
        {"BigInt back into 64 bits", value_add, big(pow2(63)), py_int(-1), "Int 9223372036854775807"},
        {"BigInt difference to zero", value_sub, big(pow2(64)), big(pow2(64)), "Int 0"},
        {"Bools add as Ints", value_add, py_bool(true), py_bool(true), "Int 2"},
        {"min // -1", value_floordiv, py_int(kMin), py_int(-1), "BigInt 9223372036854775808"},
        {"min % -1", value_mod, py_int(kMin), py_int(-1), "Int 0"},
        {"BigInt times Int", value_mul, big(pow2(64)), py_int(-3), "BigInt -55340232221128654848"},
    });
    // The minimum is the one Int whose negation leaves 64 bits; the next line goes the other way,
    // from the BigInt 2^63 back to an Int.
    EXPECT_EQ(show(value_neg(py_int(kMin))), "BigInt 9223372036854775808");
    EXPECT_EQ(show(value_neg(big(pow2(63)))), "Int -9223372036854775808");
    // A Bool is negated as the number 1 or 0, so the result is an Int.
    EXPECT_EQ(show(value_neg(py_bool(true))), "Int -1");
    EXPECT_EQ(show(value_neg(py_bool(false))), "Int 0");
}

TEST(PyArith, BigProductsAreBoundedButSumsAreNot) {
    // 2^2097152 * 2^2097151 has 4,194,304 bits: the largest allowed.
    PyResult ok = value_mul(big(pow2(2097152)), big(pow2(2097151)));
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(mpz_sizeinbase(ok.value().as_bigint().get_mpz_t(), 2), 4194304u);
    // The product 2^4194304 needs one bit more than the limit and comes back as an error value.
    // The message speaks of 64 bits, but the bound reached here is 4,194,304 bits.
    EXPECT_EQ(show(value_mul(big(pow2(2097152)), big(pow2(2097152)))), "Unsupported(\"an integer beyond 64 bits\")");
    // Addition goes past that size: 2^4194304 doubled is 2^4194305, which has 4,194,306 bits.
    PyResult sum = value_add(big(pow2(4194304)), big(pow2(4194304)));
    ASSERT_TRUE(sum.ok());
    EXPECT_EQ(mpz_sizeinbase(sum.value().as_bigint().get_mpz_t(), 2), 4194306u);
}

TEST(PyArith, FloorDivisionAndRemainderTakeTheDivisorsSign) {
    // Quotients round down and the remainder follows from that: -7 // 2 is -4, so -7 % 2 is -7 + 8
    // = 1. A zero remainder takes the divisor's sign too, which is why 0.0 % -5 is -0.0. With -1.0
    // and infinity the floored quotient is -1, leaving infinity as the remainder. For Fractions,
    // -7/2 over 1/3 is -10.5, floored to -11, and -7/2 + 11/3 leaves 1/6.
    check_binary_cases({
        {"-7 // 2", value_floordiv, py_int(-7), py_int(2), "Int -4"},
        {"-7 % 2", value_mod, py_int(-7), py_int(2), "Int 1"},
        {"7 // -2", value_floordiv, py_int(7), py_int(-2), "Int -4"},
        {"7 % -2", value_mod, py_int(7), py_int(-2), "Int -1"},
        {"7.5 // -2", value_floordiv, py_float(7.5), py_int(-2), "Float -4.0"},
        {"7.5 % -2", value_mod, py_float(7.5), py_int(-2), "Float -0.5"},
        {"-0.0 // 5", value_floordiv, py_float(-0.0), py_int(5), "Float -0.0"},
        {"-0.0 % 5", value_mod, py_float(-0.0), py_int(5), "Float 0.0"},
        {"0.0 % -5", value_mod, py_float(0.0), py_int(-5), "Float -0.0"},
        {"-1.0 // inf", value_floordiv, py_float(-1.0), py_float(kInf), "Float -1.0"},
        {"-1.0 % inf", value_mod, py_float(-1.0), py_float(kInf), "Float inf"},
        {"-(2^64+1) // 2^32", value_floordiv, big(-(pow2(64) + 1)), py_int(1LL << 32), "Int -4294967297"},
        {"-(2^64+1) % 2^32", value_mod, big(-(pow2(64) + 1)), py_int(1LL << 32), "Int 4294967295"},
        {"Fraction // Fraction is an integer", value_floordiv, frac(7, 2), frac(1, 3), "Int 10"},
        {"Fraction % Int", value_mod, frac(7, 2), py_int(1), "Fraction(1, 2)"},
        {"negative Fraction %", value_mod, frac(-7, 2), frac(1, 3), "Fraction(1, 6)"},
        {"Fraction // Float", value_floordiv, frac(1, 2), py_float(0.25), "Float 2.0"},
        {"Mpf is a plain number here", value_floordiv, mpf(7), py_int(2), "Float 3.0"},
        {"5 // 0", value_floordiv, py_int(5), py_int(0), "ZeroDivision"},
        {"5.0 % 0.0", value_mod, py_float(5.0), py_float(0.0), "ZeroDivision"},
        {"BigInt % 0", value_mod, big(pow2(70)), py_bool(false), "ZeroDivision"},
        {"Fraction // 0", value_floordiv, frac(1, 2), py_int(0), "ZeroDivision"},
        {"Complex // 2", value_floordiv, py_complex(1, 1), py_int(2), "Type(\"unsupported operand for //\")"},
        {"Str % Int", value_mod, py_str("%d"), py_int(2), "Type(\"unsupported operand for %\")"},
    });
}

// Integers are divided exactly and rounded once at the end, so 2^1100 / 2^1000 gives 2^100
// although 2^1100 is beyond the double range. A quotient that is itself too large is an Overflow,
// while one too small becomes a zero that keeps its sign. Two exact operands with a Fraction among
// them give a Fraction even when the result is whole, as 1/2 over 1/4 shows. A zero divisor is a
// ZeroDivision for Int, BigInt, Float, Fraction and Complex dividends alike, and -0.0 counts as
// zero.
TEST(PyArith, TrueDivision) {
    // References from CPython 3.11 (int / int is correctly rounded there):
    // python3 -c "print(repr(a/b))" with the operands below.
    check_binary_cases({
        {"1 / 2", value_truediv, py_int(1), py_int(2), "Float 0.5"},
        {"1 / 3", value_truediv, py_int(1), py_int(3), "Float 0.3333333333333333"},
        {"BigInt quotient rounded once", value_truediv,
         big("1444375089415042867359609045421641656148255444009057135286527"),
         big("27633426100887425919422867"), "Float 5.226912812554422e+34"},
        {"huge operands, ordinary quotient", value_truediv, big(pow2(1100)), big(pow2(1000)),
         "Float 1.2676506002282294e+30"},
        {"quotient below the subnormals keeps its sign", value_truediv, py_int(-1), big(pow2(1100)),
         "Float -0.0"},
        {"quotient too large", value_truediv, big(pow2(1100)), py_int(3), "Overflow"},
        {"Fraction / Fraction", value_truediv, frac(1, 2), frac(1, 4), "Fraction(2, 1)"},
        {"Int / Fraction", value_truediv, py_int(1), frac(2, 1), "Fraction(1, 2)"},
        {"Fraction / Float", value_truediv, frac(1, 3), py_float(0.5), "Float 0.6666666666666666"},
        {"1 / 0", value_truediv, py_int(1), py_int(0), "ZeroDivision"},
        {"1.0 / -0.0", value_truediv, py_float(1.0), py_float(-0.0), "ZeroDivision"},
        {"BigInt / 0", value_truediv, big(pow2(70)), py_int(0), "ZeroDivision"},
        {"Fraction / 0", value_truediv, frac(1, 2), py_int(0), "ZeroDivision"},
        {"Complex / 0", value_truediv, py_complex(1, 2), py_int(0), "ZeroDivision"},
        {"Str / Int", value_truediv, py_str("a"), py_int(1), "Type(\"unsupported operand for /\")"},
    });
    // Multiplying by the conjugate gives (1+2j)(3-4j) / 25 = (11+2j) / 25. The parts 0.44 and 0.08
    // have no exact double, so the comparison allows a few units in the last place.
    PyResult q = value_truediv(py_complex(1, 2), py_complex(3, 4));
    ASSERT_TRUE(q.ok());
    EXPECT_DOUBLE_EQ(q.value().complex_re(), 0.44);
    EXPECT_DOUBLE_EQ(q.value().complex_im(), 0.08);
    // A NaN divisor is no error: the division succeeds and both parts come out as NaN.
    PyResult nan = value_truediv(py_complex(1, 1), py_complex(kNan, 0));
    ASSERT_TRUE(nan.ok());
    EXPECT_TRUE(std::isnan(nan.value().complex_re()) && std::isnan(nan.value().complex_im()));
}

TEST(PyArith, MixedKindsAndSequences) {
    // A Float operand turns the result into a Float, whereas Fraction with Int or BigInt stays an
    // exact Fraction, even when whole. 2^1100 + 1.0 overflows because the BigInt has no finite
    // double. Repetition accepts the count on either side, and a count of zero or less gives an
    // empty value. Only an Int count is accepted in these rows: a Bool is refused, and so is
    // repeating a Tuple.
    check_binary_cases({
        {"Fraction + Int", value_add, frac(1, 2), py_int(1), "Fraction(3, 2)"},
        {"whole Fraction stays a Fraction", value_add, frac(3, 1), py_int(0), "Fraction(3, 1)"},
        {"Fraction + Float", value_add, frac(1, 3), py_float(0.5), "Float 0.8333333333333333"},
        {"Fraction * BigInt", value_mul, frac(1, 3), big(pow2(64) * 3), "Fraction(18446744073709551616, 1)"},
        {"Int + Float", value_add, py_int(1), py_float(0.5), "Float 1.5"},
        {"BigInt + Float", value_add, big(pow2(64)), py_float(0.5), "Float 1.8446744073709552e+19"},
        {"BigInt beyond doubles + Float", value_add, big(pow2(1100)), py_float(1.0), "Overflow"},
        {"Str * 3", value_mul, py_str("ab"), py_int(3), "Str 'ababab'"},
        {"Str * -1", value_mul, py_str("ab"), py_int(-1), "Str ''"},
        {"Int * List", value_mul, py_int(2), py_list({py_int(1), py_int(2)}), "List [1, 2, 1, 2]"},
        {"List * 0", value_mul, py_list({py_int(1)}), py_int(0), "List []"},
        {"Str + Str", value_add, py_str("ab"), py_str("c"), "Str 'abc'"},
        {"List + List", value_add, py_list({py_int(1)}), py_list({py_int(2)}), "List [1, 2]"},
        {"Tuple + Tuple", value_add, py_tuple({py_int(1)}), py_tuple({py_int(2)}), "Tuple (1, 2)"},
        {"Bool count does not repeat", value_mul, py_bool(true), py_str("ab"),
         "Type(\"unsupported operand for *\")"},
        {"Tuple * 2", value_mul, py_tuple({py_int(1)}), py_int(2), "Type(\"unsupported operand for *\")"},
        {"List + Tuple", value_add, py_list({}), py_tuple({}), "Type(\"unsupported operand for +\")"},
        {"Str + Int", value_add, py_str("a"), py_int(1), "Type(\"unsupported operand for +\")"},
        {"None - 1", value_sub, py_none(), py_int(1), "Type(\"unsupported operand for -\")"},
        {"Set - Set", value_sub, set_value_new({py_int(1), py_int(2)}), set_value_new({py_int(2)}), "Set {1}"},
        {"Dict - Dict", value_sub, py_dict({}), py_dict({}), "Type(\"unsupported operand for -\")"},
    });
    // Negation must flip the sign bit: computing 0 - x would turn 0.0 into 0.0 instead of -0.0.
    EXPECT_EQ(show(value_neg(py_float(0.0))), "Float -0.0");
    EXPECT_EQ(show(value_neg(frac(1, 2))), "Fraction(-1, 2)");
    EXPECT_EQ(show(value_neg(py_str("a"))), "Type(\"unsupported operand for unary -\")");
}

TEST(PyArith, ComplexArithmeticIsPlainDoubleArithmetic) {
    struct CCase {
        const char* what;
        PyResult r;
        double re, im;
    };
    // The operations run while this table is built, and the loop below only inspects their
    // results. The parts are small enough to be exact in doubles, so they are compared with plain
    // equality: (1+2j)*(3+4j) is (3-8) + (4+6)j.
    const CCase cases[] = {
        {"(1+2j)*(3+4j)", value_mul(py_complex(1, 2), py_complex(3, 4)), -5, 10},
        {"(1+2j)-1", value_sub(py_complex(1, 2), py_int(1)), 0, 2},
        {"1+0.5j", value_add(py_int(1), py_complex(0, 0.5)), 1, 0.5},
        {"Mpf + Complex stays in doubles", value_add(mpf(1), py_complex(1, 1)), 2, 1},
        {"-(1+2j)", value_neg(py_complex(1, 2)), -1, -2},
    };
    for (const CCase& c : cases) {
        // The ok() test stands first so that value() is read only from a successful result.
        ASSERT_TRUE(c.r.ok() && c.r.value().is(PyTag::Complex)) << c.what << ": " << show(c.r);
        EXPECT_EQ(c.r.value().complex_re(), c.re) << c.what;
        EXPECT_EQ(c.r.value().complex_im(), c.im) << c.what;
    }
    // No recovery of an infinite product from its NaN parts.
    PyResult inf = value_mul(py_complex(kInf, 0), py_complex(1, 0));
    ASSERT_TRUE(inf.ok());
    // The imaginary part is inf*0 + 0*1, and inf*0 is NaN.
    EXPECT_TRUE(std::isnan(inf.value().complex_im()));
}

TEST(PyArith, MultiprecisionPath) {
    // At the usual 53 bits of working precision an Mpf operation hands back a Float, which is why
    // these rows expect Float and not Mpf. A zero base with a negative exponent is a ZeroDivision
    // for Int and Float exponents alike, and a negative base with a fractional exponent is refused
    // because its result would be complex. The Type message for an Mpf operand reads "operand
    // type(s)", unlike the wording of the other kinds.
    check_binary_cases({
        {"Mpf + 1 at 53 bits", value_add, mpf(1.5), py_int(1), "Float 2.5"},
        {"Mpf - Str", value_sub, mpf(1), py_str("a"), "Type(\"unsupported operand type(s) for -\")"},
        {"Mpf / 0", value_truediv, mpf(1), py_int(0), "ZeroDivision"},
        {"negative Mpf ** 0.5", value_pow, mpf(-2), py_float(0.5),
         "Unsupported(\"a complex power (mpc) of a negative mpf\")"},
        {"Mpf zero ** -1", value_pow, mpf(0), py_int(-1), "ZeroDivision"},
        {"Mpf zero ** -0.5", value_pow, mpf(0), py_float(-0.5), "ZeroDivision"},
        {"Mpf zero ** 0.5", value_pow, mpf(0), py_float(0.5), "Float 0.0"},
        {"Mpf ** 10", value_pow, mpf(2), py_int(10), "Float 1024.0"},
        {"Mpf ** -2", value_pow, mpf(2), py_int(-2), "Float 0.25"},
        {"Fraction with Mpf", value_mul, frac(1, 3), mpf(3), "Float 1.0"},
    });
    // Above 53 bits of working precision the results stay multiprecision.
    mp_context().precision = 100;
    PyResult third = value_truediv(mpf(1), py_int(3));
    PyResult negated = value_neg(mpf(2));
    // Both values are computed while 100 bits are in force, and the precision goes back before the
    // first assertion. A failing ASSERT_TRUE returns from the test at once, so a later reset could
    // be skipped and leave 100 bits set for the tests that follow.
    mp_context().precision = 53;
    ASSERT_TRUE(third.ok());
    ASSERT_TRUE(third.value().is(PyTag::Mpf));
    // A third rounded to 100 bits (stored in whole words).
    mpfr_t expected;
    mpfr_init2(expected, 100);
    mpfr_set_ui(expected, 1, MPFR_RNDN);
    mpfr_div_ui(expected, expected, 3, MPFR_RNDN);
    // mpfr_cmp compares the values and ignores the precision each side is stored at. Equality
    // therefore shows that the quotient was rounded to 100 bits, even if its storage is wider.
    EXPECT_EQ(mpfr_cmp(third.value().as_mpf().value.number.get(), expected), 0);
    // Frees what mpfr_init2 allocated. The check above is an EXPECT, which does not return on
    // failure, so this line is still reached.
    mpfr_clear(expected);
    EXPECT_EQ(show(negated), "Mpf mpf('-2.0')");
}

TEST(PyArith, FloatDivmod) {
    struct DCase {
        double x, y, q, r;
    };
    // The columns are x, y, quotient and remainder. For 7.5 and -2 the exact quotient -3.75 floors
    // to -4, and 7.5 - 8 leaves -0.5.
    const DCase cases[] = {
        {7.5, -2, -4.0, -0.5}, {-7.5, 2, -4.0, 0.5}, {-0.0, 5, -0.0, 0.0}, {0.0, -5, -0.0, -0.0},
        {1.0, kInf, 0.0, 1.0},  {-1.0, kInf, -1.0, kInf},
    };
    for (const DCase& c : cases) {
        auto qr = float_divmod(c.x, c.y);
        ASSERT_TRUE(qr.ok());
        EXPECT_EQ(qr.value().first, c.q) << c.x << " // " << c.y;
        // Equality treats 0.0 and -0.0 as the same, so the sign needs its own check; without it
        // the rows with zero results would prove little.
        EXPECT_EQ(std::signbit(qr.value().first), std::signbit(c.q)) << c.x << " // " << c.y;
        EXPECT_EQ(qr.value().second, c.r) << c.x << " % " << c.y;
        EXPECT_EQ(std::signbit(qr.value().second), std::signbit(c.r)) << c.x << " % " << c.y;
    }
    // A negative zero divisor is treated as zero and reported through the result, not as an
    // infinity.
    EXPECT_TRUE(float_divmod(1.0, -0.0).is_error());
}

TEST(PyWorkLimit, CountedOperationsAreRefusedPastTheLimit) {
    WorkLimitState& w = work_limit_state();
    // The step counter is not reset when a run starts, so the test works with the difference from
    // this value.
    std::uint64_t before = w.work_steps;
    // Allows two more counted steps from this point; the third is the first to be refused.
    GovernedWork run(2);
    EXPECT_TRUE(value_add(py_int(1), py_int(2)).ok());
    EXPECT_TRUE(value_add(py_int(1), py_int(2)).ok());
    EXPECT_FALSE(w.work_limit_hit);
    EXPECT_EQ(show(value_add(py_int(1), py_int(2))), "Unsupported(\"work limit\")");
    EXPECT_TRUE(w.work_limit_hit);
    // Once the limit has been hit, other counted operators are refused as well, comparisons
    // included.
    EXPECT_EQ(show(value_mul(py_int(1), py_int(2))), "Unsupported(\"work limit\")");
    EXPECT_EQ(show(value_lt(py_int(1), py_int(2))), "Unsupported(\"work limit\")");
    // The uncounted operators still compute.
    EXPECT_EQ(show(value_floordiv(py_int(7), py_int(2))), "Int 3");
    EXPECT_EQ(show(value_pow(py_int(2), py_int(3))), "Int 8");
    EXPECT_EQ(show(value_neg(py_int(2))), "Int -2");
    // Three additions, one multiplication and one comparison make five: a refused operation still
    // counts its step, while floor division, power and negation add none.
    EXPECT_EQ(w.work_steps - before, 5u);
    // Finishing the run returns its usage and also resets the shared state: the flag is cleared
    // and the limit returns to the maximum, so the addition at the end succeeds again.
    WorkRunUsage usage = run.finish();
    EXPECT_EQ(usage.steps, 5u);
    EXPECT_TRUE(usage.limit_hit);
    EXPECT_FALSE(w.work_limit_hit);
    EXPECT_EQ(w.work_limit, std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(value_add(py_int(1), py_int(2)).ok());
}

TEST(PyWorkLimit, StepsOfRetriesAndFailures) {
    WorkLimitState& w = work_limit_state();
    std::uint64_t before = w.work_steps;
    // A Fraction with a Float retries on two Floats: a second step.
    EXPECT_TRUE(value_add(frac(1, 3), py_float(0.5)).ok());
    EXPECT_EQ(w.work_steps - before, 2u);
    // A failing operation has still taken its step.
    EXPECT_TRUE(value_truediv(py_int(1), py_int(0)).is_error());
    // Comparing a Set with a List is a type error, yet it takes a step just like the division by
    // zero, which brings the total from 2 to 4.
    EXPECT_TRUE(value_lt(set_value_new({}), py_list({})).is_error());
    EXPECT_EQ(w.work_steps - before, 4u);
    {
        // The limit saturates instead of wrapping around.
        GovernedWork run(std::numeric_limits<std::uint64_t>::max());
        EXPECT_EQ(w.work_limit, std::numeric_limits<std::uint64_t>::max());
        EXPECT_TRUE(value_sub(py_int(1), py_int(2)).ok());
    }
    // This run ended by leaving its scope without a call to finish(), and the limit still reads as
    // the maximum.
    EXPECT_EQ(w.work_limit, std::numeric_limits<std::uint64_t>::max());
}

TEST(PyOrderOps, LessAndLessOrEqual) {
    // Sets are ordered by inclusion, and members match by equality, so {1} <= {1.0} holds. An Int
    // is rounded to a double before it meets a Float: 9007199254740993 is 2^53 + 1 and becomes
    // 2^53, which makes < false and <= true. A BigInt is compared exactly, so 2^64 as a Float is
    // less than 2^64 + 1. NaN makes the comparison false for Int and Mpf but is refused for a
    // BigInt. When one list is a prefix of the other, the shorter one is less.
    check_binary_cases({
        {"proper subset", value_lt, set_value_new({py_int(1)}), set_value_new({py_int(1), py_int(2)}), "Bool True"},
        {"a set is no proper subset of itself", value_lt, set_value_new({py_int(1)}), set_value_new({py_int(1)}),
         "Bool False"},
        {"subset", value_le, set_value_new({py_int(1)}), set_value_new({py_float(1.0)}), "Bool True"},
        {"empty set", value_le, set_value_new({}), set_value_new({py_int(3)}), "Bool True"},
        {"set < list", value_lt, set_value_new({py_int(1)}), py_list({py_int(1)}),
         "Type(\"unsupported operand for <\")"},
        {"list <= set", value_le, py_list({}), set_value_new({}), "Type(\"unsupported operand for <=\")"},
        {"Mpf < Str is false", value_lt, mpf(1), py_str("x"), "Bool False"},
        {"Mpf < NaN is false", value_lt, mpf(1), py_float(kNan), "Bool False"},
        {"Mpf < BigInt", value_lt, mpf(1), big(pow2(64)), "Bool True"},
        {"Mpf <= Int", value_le, mpf(2), py_int(2), "Bool True"},
        {"1 < NaN", value_lt, py_int(1), py_float(kNan), "Bool False"},
        {"BigInt < NaN", value_lt, big(pow2(64)), py_float(kNan), "Unsupported(\"nan\")"},
        {"Int rounded to a double", value_lt, py_int(9007199254740993), py_float(9007199254740992.0),
         "Bool False"},
        {"Int rounded to a double (<=)", value_le, py_int(9007199254740993), py_float(9007199254740992.0),
         "Bool True"},
        {"BigInt against Float exactly", value_lt, py_float(18446744073709551616.0), big(pow2(64) + 1),
         "Bool True"},
        {"Bool < Int", value_lt, py_bool(false), py_int(1), "Bool True"},
        {"Fraction < Int", value_lt, frac(1, 2), py_int(1), "Bool True"},
        {"byte order", value_lt, py_str("B"), py_str("a"), "Bool True"},
        {"shorter list first", value_lt, py_list({py_int(1), py_int(2)}), py_list({py_int(1), py_int(2), py_int(0)}),
         "Bool True"},
        {"Complex against Int", value_lt, py_complex(0, 1), py_int(1), "Type(\"'<' not supported\")"},
    });
}

}  // namespace
}  // namespace qv

/*
 * Checks the Python-facing math functions, which take and return runtime values, against reference
 * values and expected error kinds and messages. A test builds its arguments with small helpers,
 * calls math_function by name or a dedicated entry point, and mostly hands the result to
 * expect_float or expect_error, which check the kind of result before reading its content.
 * Whole-number results are compared as printed text, because they can exceed a C++ integer. Some
 * error rows also fix the order of the checks, that is, which error wins when a call is wrong in
 * two ways.
 */
#include "qv-engine/src/py/pymath.hpp"

#include "qv-engine/src/py/facade.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using qv::PyErrorKind;
using qv::PyTag;
using qv::PyValue;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Builds base^e, or its negative, as a Python integer beyond the range of a double where needed.
// The base goes through an unsigned cast, so it must not be negative: pow_int(10, 400, true) is
// how -10^400 is made.
PyValue pow_int(long base, unsigned long e, bool negative = false) {
    mpz_class n;
    mpz_ui_pow_ui(n.get_mpz_t(), static_cast<unsigned long>(base), e);
    if (negative) n = -n;
    return qv::int_value_from_bigint(n);
}

// mpq_class does not reduce the pair it is given, so pass lowest terms with a positive
// denominator, as the callers do with 1/2, 7/2 and -7/2.
PyValue fraction(long num, long den) { return qv::fraction_value_new(mpq_class(num, den)); }

// The ASSERTs return from this helper, not from the calling test: a wrong kind of result is
// reported once, its value is not read, and the test goes on to its next case.
void expect_float(const qv::PyResult& r, double expected, const std::string& what) {
    ASSERT_TRUE(r.ok()) << what << ": " << qv::error_debug(r.error());
    ASSERT_TRUE(r.value().is(PyTag::Float)) << what;
    double got = r.value().as_float();
    // NaN compares unequal to itself, so an expected NaN needs this separate branch.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << what;
    } else {
        EXPECT_DOUBLE_EQ(got, expected) << what;
        // EXPECT_DOUBLE_EQ takes 0.0 and -0.0 as equal. Without this check a lost sign, as in
        // sqrt(-0.0), would go unnoticed.
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << what;
    }
}

// Compares kind and exact message. An Overflow error here is expected to carry an empty message,
// so its rows pass "".
void expect_error(const qv::PyResult& r, PyErrorKind kind, const std::string& message, const std::string& what) {
    ASSERT_TRUE(r.is_error()) << what;
    EXPECT_EQ(r.error().kind, kind) << what;
    EXPECT_EQ(r.error().message, message) << what;
}

struct FloatCase {
    const char* name;
    PyValue arg;
    double expected;
};

// Reference: python3 -c "import math; print(repr(math.NAME(X)))"
TEST(MathFunction, FloatResults) {
    // The log rows with 10^400 and 3^1000 hold integers too large for a double, yet their
    // logarithms are small: log2(3^1000) is 1000 * 1.58496..., about 1585. The erfc rows run down
    // through the subnormal range to 0.0, which must arrive as a value and not as an error.
    const std::vector<FloatCase> cases = {
        {"log", qv::py_float(nan), nan},
        {"acosh", qv::py_float(nan), nan},
        {"atanh", qv::py_float(nan), nan},
        {"sqrt", qv::py_float(-0.0), -0.0},
        {"exp", qv::py_float(inf), inf},
        {"exp", qv::py_float(-inf), 0.0},
        {"erf", qv::py_float(0.5), 0.5204998778130465},
        {"expm1", qv::py_float(1e-10), 1.00000000005e-10},
        {"radians", qv::py_int(180), 3.141592653589793},
        {"degrees", qv::py_float(3.141592653589793), 180.0},
        {"fabs", qv::py_bool(true), 1.0},
        {"gamma", qv::py_int(5), 24.0},
        {"gamma", qv::py_float(0.5), 1.7724538509055159},
        {"lgamma", qv::py_float(-0.5), 1.265512123484645},
        {"log", pow_int(10, 400), 921.0340371976182},  // no Overflow: taken from the bits
        {"log10", pow_int(10, 400), 400.0},
        {"log2", pow_int(3, 1000), 1584.9625007211562},
        {"log", fraction(1, 2), -0.6931471805599453},
        {"erfc", qv::py_float(0.5), 0.4795001221869535},
        {"erfc", qv::py_int(3), 2.2090496998585438e-05},
        {"erfc", qv::py_float(27.0), 5.23705e-319},  // subnormal, not an error
        {"erfc", qv::py_float(30.0), 0.0},           // underflows quietly
        {"erfc", qv::py_float(-inf), 2.0},
    };
    for (const auto& c : cases) expect_float(qv::math_function(c.name, c.arg), c.expected, c.name);
}

TEST(MathFunction, RoundingGivesExactIntegers) {
    struct Case {
        const char* name;
        PyValue arg;
        std::string expected;
    };
    // The negative rows keep the roundings apart: -7/2 floors to -4 but truncates to -3. The row
    // for 1e300 expects the exact integer that the double stores, which is not 10^300.
    const std::vector<Case> cases = {
        {"floor", qv::py_float(2.5), "2"},
        {"floor", qv::py_float(-2.5), "-3"},
        {"ceil", fraction(7, 2), "4"},
        {"floor", fraction(-7, 2), "-4"},
        {"trunc", fraction(-7, 2), "-3"},
        {"floor", qv::py_int(5), "5"},
        {"ceil", pow_int(10, 30), "1000000000000000000000000000000"},
        {"floor", qv::py_float(1e300),
         "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043"
         "704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970"
         "799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160"},
    };
    for (const auto& c : cases) {
        qv::PyResult r = qv::math_function(c.name, c.arg);
        ASSERT_TRUE(r.ok()) << c.name;
        // is_integer is asked instead of one tag, since the table holds both small results and
        // ones far beyond 64 bits.
        ASSERT_TRUE(r.value().is_integer()) << c.name;
        EXPECT_EQ(qv::value_repr(r.value()), c.expected) << c.name;
    }
    struct TruthCase {
        const char* name;
        PyValue arg;
        bool expected;
    };
    const std::vector<TruthCase> truths = {
        {"isnan", qv::py_float(nan), true},  {"isfinite", qv::py_float(nan), false},
        {"isfinite", qv::py_float(-inf), false}, {"isfinite", qv::py_float(1e308), true},
        {"isfinite", qv::py_int(5), true},   {"isinf", qv::py_float(-inf), true},
    };
    for (const auto& c : truths) {
        qv::PyResult r = qv::math_function(c.name, c.arg);
        // The tag matters here: a result of 1 or 0 as an Int would print and compare differently
        // in Python.
        ASSERT_TRUE(r.ok() && r.value().is(PyTag::Bool)) << c.name;
        EXPECT_EQ(r.value().as_bool(), c.expected) << c.name << " " << qv::value_repr(c.arg);
    }
}

TEST(MathFunction, Errors) {
    struct Case {
        const char* name;
        PyValue arg;
        PyErrorKind kind;
        std::string message;
    };
    const std::string domain = "math domain error";
    // The overflow rows sit just past the limits: exp overflows above about 709.78, cosh above
    // about 710.48 because it halves the exponential, and gamma(172) = 171! is about 1.24e309. The
    // two sqrtx rows show that the argument is converted before the name is looked up, so a bad
    // argument wins over an unknown name.
    const std::vector<Case> cases = {
        {"log", qv::py_int(0), PyErrorKind::Value, domain},
        {"log", pow_int(10, 400, true), PyErrorKind::Value, domain},
        {"sqrt", qv::py_int(-1), PyErrorKind::Value, domain},
        {"asin", qv::py_float(nan), PyErrorKind::Value, domain},
        {"acos", qv::py_float(1.5), PyErrorKind::Value, domain},
        {"sin", qv::py_float(inf), PyErrorKind::Value, domain},
        {"log1p", qv::py_int(-1), PyErrorKind::Value, domain},
        {"atanh", qv::py_int(1), PyErrorKind::Value, domain},
        {"gamma", qv::py_int(0), PyErrorKind::Value, domain},
        {"gamma", qv::py_int(-1), PyErrorKind::Value, domain},
        {"lgamma", qv::py_int(0), PyErrorKind::Value, domain},
        {"exp", qv::py_int(710), PyErrorKind::Overflow, ""},
        {"cosh", qv::py_int(711), PyErrorKind::Overflow, ""},
        {"gamma", qv::py_int(172), PyErrorKind::Overflow, ""},
        {"floor", qv::py_float(inf), PyErrorKind::Overflow, ""},
        {"floor", qv::py_float(nan), PyErrorKind::Value, "cannot convert float NaN to integer"},
        {"sqrtx", qv::py_int(4), PyErrorKind::Unsupported, "math.sqrtx"},
        {"floor", qv::py_str("2"), PyErrorKind::Type, "a number is required"},
        {"sqrtx", qv::py_str("2"), PyErrorKind::Type, "a number is required"},  // conversion first
        {"exp", pow_int(10, 400), PyErrorKind::Overflow, ""},
        {"isfinite", pow_int(10, 400), PyErrorKind::Overflow, ""},  // the conversion to a float fails first
    };
    for (const auto& c : cases) expect_error(qv::math_function(c.name, c.arg), c.kind, c.message, c.name);
}

TEST(MathComb, ExactAndChecked) {
    struct Case {
        PyValue n;
        PyValue k;
        std::string expected;
    };
    // Bools count as integers, so comb(True, True) is 1, and k greater than n gives 0 instead of
    // an error.
    const std::vector<Case> cases = {
        {qv::py_int(5), qv::py_int(2), "10"},
        {qv::py_int(5), qv::py_int(7), "0"},
        {qv::py_bool(true), qv::py_bool(true), "1"},
        {qv::py_int(62), qv::py_int(31), "465428353255261088"},
        {qv::py_int(100), qv::py_int(50), "100891344545564193334812497256"},
    };
    for (const auto& c : cases) {
        qv::PyResult r = qv::math_comb(c.n, c.k);
        ASSERT_TRUE(r.ok()) << c.expected;
        EXPECT_EQ(qv::value_repr(r.value()), c.expected);
    }
    qv::PyResult big = qv::math_comb(qv::py_int(1000), qv::py_int(500));
    ASSERT_TRUE(big.ok());
    // comb(1000, 500) is 995 bits long, so it must come back as a BigInt; its 300 digits are
    // checked by length here.
    ASSERT_TRUE(big.value().is(PyTag::BigInt));
    EXPECT_EQ(qv::value_repr(big.value()).size(), 300u);

    expect_error(qv::math_comb(qv::py_int(-1), qv::py_int(2)), PyErrorKind::Value, "n must be a non-negative integer", "n<0");
    // With both arguments negative the message names n, so the sign of n is checked before that of
    // k.
    expect_error(qv::math_comb(qv::py_int(-1), qv::py_int(-2)), PyErrorKind::Value, "n must be a non-negative integer", "both<0");
    expect_error(qv::math_comb(qv::py_int(5), qv::py_int(-1)), PyErrorKind::Value, "k must be a non-negative integer", "k<0");
    // The negative n does not win here: the types of both arguments are checked before either
    // sign.
    expect_error(qv::math_comb(qv::py_int(-5), qv::py_float(2.0)), PyErrorKind::Type, "an integer is required", "k float");
    expect_error(qv::math_comb(pow_int(2, 64), qv::py_int(2)), PyErrorKind::Unsupported, "an integer beyond 64 bits", "big n");
    // Both arguments fit 64 bits, but the result is refused for its size, with the same message as
    // an oversized argument.
    expect_error(qv::math_comb(qv::py_int(1000000000), qv::py_int(300000)), PyErrorKind::Unsupported,
                 "an integer beyond 64 bits", "too large");
}

TEST(MathTwoArgument, FmodFsumAtan2HypotCopysign) {
    expect_float(qv::math_fmod(qv::py_float(5.5), qv::py_int(2)), 1.5, "fmod");
    // The result takes the sign of the dividend, as in C. Python's % operator would give 0.5 here.
    expect_float(qv::math_fmod(qv::py_float(-5.5), qv::py_int(2)), -1.5, "fmod negative");
    expect_float(qv::math_fmod(qv::py_float(inf), qv::py_int(2)), nan, "fmod inf");
    expect_error(qv::math_fmod(qv::py_int(1), qv::py_int(0)), PyErrorKind::Value, "math domain error", "fmod 0");

    expect_float(qv::math_fsum(qv::py_float_list(std::vector<double>(10, 0.1))), 1.0, "fsum tenths");
    // The list mixes Float and Int items, so the items are converted before they are summed; the 1
    // must survive between the two huge values.
    expect_float(qv::math_fsum(qv::py_list({qv::py_float(1e100), qv::py_int(1), qv::py_float(-1e100)})), 1.0,
                 "fsum cancel");
    expect_float(qv::math_fsum(qv::py_list({})), 0.0, "fsum empty");
    // Infinities get no special treatment: alone they pass, with anything else the sum is NaN.
    expect_float(qv::math_fsum(qv::py_list({qv::py_float(inf)})), inf, "fsum inf");
    expect_float(qv::math_fsum(qv::py_list({qv::py_float(inf), qv::py_float(1.0)})), nan, "fsum inf and 1");
    expect_error(qv::math_fsum(qv::py_list({qv::py_int(1), qv::py_str("a")})), PyErrorKind::Type,
                 "a number is required", "fsum str");
    expect_error(qv::math_fsum(qv::py_int(5)), PyErrorKind::Type, "object is not iterable", "fsum int");

    expect_float(qv::math_atan2(qv::py_int(1), qv::py_int(-1)), 2.356194490192345, "atan2");
    // The sign of a zero x picks the half-plane: with x = -0.0 the angle is pi, with x = 0.0 it is
    // zero and keeps the sign of y.
    expect_float(qv::math_atan2(qv::py_float(0.0), qv::py_float(-0.0)), 3.141592653589793, "atan2 zeros");
    expect_float(qv::math_atan2(qv::py_float(-0.0), qv::py_float(0.0)), -0.0, "atan2 keeps the sign of y");

    expect_float(qv::math_hypot({qv::py_int(3), qv::py_int(4)}), 5.0, "hypot");
    expect_float(qv::math_hypot({qv::py_float(inf), qv::py_float(nan)}), inf, "hypot inf nan");
    expect_float(qv::math_hypot({qv::py_float(nan), qv::py_int(1)}), nan, "hypot nan");
    expect_float(qv::math_hypot({qv::py_float(1e308), qv::py_float(1e308)}), 1.4142135623730951e308, "hypot big");
    // The negative item counts by its magnitude, and squaring such subnormal values directly would
    // give 0.
    expect_float(qv::math_hypot({qv::py_float(3e-320), qv::py_float(-4e-320)}), 5e-320, "hypot subnormal");

    // The sign bit of -0.0 decides, which a comparison with zero would miss.
    expect_float(qv::math_copysign(qv::py_int(1), qv::py_float(-0.0)), -1.0, "copysign");
    expect_float(qv::math_copysign(qv::py_int(-2), qv::py_int(3)), 2.0, "copysign positive");
}

}  // namespace

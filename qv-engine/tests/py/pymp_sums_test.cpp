// The exponential integral, the incomplete gamma integral, fsum and quad of
// the mpmath module.
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/py/pymath.hpp"
#include "qv-engine/src/py/pymp.hpp"
#include "qv-engine/tests/py_show.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qv {
namespace {

using test::show;

// Adapts vectors to the pointer-and-count form of mpmath_call. The vectors are taken by value and
// so live until the call returns.
PyResult call(std::string_view name, std::vector<PyValue> args, std::vector<KwArg> kwargs = {}) {
    return mpmath_call(name, args.data(), args.size(), kwargs.data(), kwargs.size());
}

// The working precision is state shared by the tests in this program. It also picks the result
// type: at 53 bits, the precision of a double, the functions here return Floats, and above that e1
// and fsum return Mpf values.
class MpmathSums : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so a raised precision cannot leak into the next
    // test.
    void TearDown() override { mp_restore_precision(53); }
};

// |v - E1(x)| in units of 2^-bits relative to E1(x), against MPFR's
// exponential integral (E1(x) = -Ei(-x)).
double e1_error(const PyValue& v, double x, int bits) {
    mpfr_t ref, diff;
    // 400 bits leave the reference and the difference with far more precision than the values
    // under test, so their own rounding does not show in the result.
    mpfr_init2(ref, 400);
    mpfr_init2(diff, 400);
    mpfr_set_d(ref, -x, MPFR_RNDN);
    mpfr_eint(ref, ref, MPFR_RNDN);
    mpfr_neg(ref, ref, MPFR_RNDN);
    mpfr_sub(diff, v.as_mpf().value.number.get(), ref, MPFR_RNDN);
    mpfr_div(diff, diff, ref, MPFR_RNDN);
    mpfr_mul_2si(diff, diff, bits, MPFR_RNDN);
    double e = std::fabs(mpfr_get_d(diff, MPFR_RNDN));
    mpfr_clear(ref);
    mpfr_clear(diff);
    return e;
}

TEST_F(MpmathSums, ExponentialIntegral) {
    EXPECT_EQ(show(call("e1", {py_int(1)})), "Float 0.21938393439552029");
    mp_restore_precision(100);
    // Series below 20 and continued fraction from 20 on, both to about 100 bits.
    for (double x : {1.0, 0.001, 19.999, 20.0, 35.5}) {
        SCOPED_TRACE(x);
        PyValue v = call("e1", {py_float(x)}).take();
        ASSERT_TRUE(v.is(PyTag::Mpf));
        // Bounding the error by 2^-98 at a precision of 100 bits leaves room for errors in the
        // last two bits. 19.999 and 20.0 straddle the switch between the two methods.
        EXPECT_LE(e1_error(v, x, 98), 1.0);
    }
    mp_restore_precision(53);
    struct Case {
        std::uint64_t bits;
        PyValue x;
        const char* shown;
    };
    // The two rows at 301 bits show the order of the checks: a zero argument gives its infinity
    // before the limit of 300 bits is applied. -0.0 counts as zero, not as a negative argument.
    const Case cases[] = {
        {53, py_int(0), "Float inf"},
        {53, py_float(-0.0), "Float inf"},
        {53, py_float(HUGE_VAL), "Float 0.0"},
        {53, py_float(NAN), "Float nan"},
        {53, py_int(-1), "Unsupported(\"mpmath.e1 of a negative argument (complex)\")"},
        {53, py_float(-HUGE_VAL), "Unsupported(\"mpmath.e1 of a negative argument (complex)\")"},
        {53, py_str("1"), "Type(\"e1 of a non-number\")"},
        {100, py_int(0), "Mpf mpf('inf')"},
        {301, py_int(1), "Unsupported(\"mpmath.e1 above 300 bits\")"},
        {301, py_int(0), "Mpf mpf('inf')"},
        {300, py_int(1), "Mpf mpf('0.21938393439552029')"},
    };
    for (const Case& c : cases) {
        mp_restore_precision(c.bits);
        EXPECT_EQ(show(call("e1", {c.x})), c.shown) << value_repr(c.x) << " at " << c.bits;
    }
}

TEST_F(MpmathSums, IncompleteGamma) {
    auto gammainc = [](std::vector<PyValue> args, bool regularized) {
        // The error keyword goes along with each call, and the successful results below are still
        // plain Floats. For quad the same keyword turns the result into a tuple.
        std::vector<KwArg> kw{{"error", py_int(1)}};
        if (regularized) kw.push_back({"regularized", py_bool(true)});
        return call("gammainc", std::move(args), std::move(kw));
    };
    const double inf = HUGE_VAL;
    EXPECT_EQ(show(gammainc({py_int(1), py_int(0), py_float(inf)}, false)), "Float 1.0");
    EXPECT_EQ(show(gammainc({py_int(1), py_int(0), py_float(inf)}, true)), "Float 1.0");
    // Q(2, 1) = 2/e: the chi-square p-value road.
    EXPECT_EQ(show(gammainc({py_int(2), py_int(1), py_float(inf)}, true)), "Float 0.7357588823428847");
    EXPECT_EQ(show(gammainc({py_int(2), py_int(0), py_int(0)}, false)), "Float 0.0");
    // Limits in reverse order change the sign: the integral of t * exp(-t) from 3 to 1 is 4/e^3 -
    // 2/e, about -0.537.
    EXPECT_LT(gammainc({py_int(2), py_int(3), py_int(1)}, false).value().as_float(), 0.0);
    // With four positional arguments b is not read and stays +inf.
    EXPECT_EQ(show(gammainc({py_int(2), py_int(1), py_int(5), py_int(6)}, true)), "Float 0.7357588823428847");
    const char* order = "Unsupported(\"mpmath.gammainc of an order <= 0\")";
    EXPECT_EQ(show(gammainc({py_int(0), py_int(1)}, false)), order);
    EXPECT_EQ(show(gammainc({py_int(-1), py_int(1)}, false)), order);
    // NaN is not greater than zero, so it is refused with the same message as a zero or negative
    // order.
    EXPECT_EQ(show(gammainc({py_float(NAN), py_int(1)}, false)), order);
    // Chi-square p-values of the quadrat test, Q(k/2, x/2), against MPFR's
    // upper incomplete gamma divided by gamma at 200 bits.
    for (auto [k, x] : {std::pair{3.0, 7.5}, {10.0, 2.0}, {24.0, 40.0}, {1.0, 0.01}, {61.0, 90.0}}) {
        mpfr_t s, upper, full;
        // The list of variables is variadic and ends at a null pointer; the cast makes sure that a
        // pointer, and not a plain integer, is passed.
        mpfr_inits2(200, s, upper, full, static_cast<mpfr_ptr>(nullptr));
        mpfr_set_d(s, k / 2, MPFR_RNDN);
        mpfr_set_d(upper, x / 2, MPFR_RNDN);
        // The variable serves as input and output: it holds x/2 before this call and the
        // unnormalised upper integral after it.
        mpfr_gamma_inc(upper, s, upper, MPFR_RNDN);
        mpfr_gamma(full, s, MPFR_RNDN);
        mpfr_div(upper, upper, full, MPFR_RNDN);
        double expected = mpfr_get_d(upper, MPFR_RNDN);
        mpfr_clears(s, upper, full, static_cast<mpfr_ptr>(nullptr));
        double q = gammainc({py_float(k / 2), py_float(x / 2), py_float(inf)}, true).value().as_float();
        // The bound scales with the expected value, so small p-values are held to the same 13
        // digits as those near 1.
        EXPECT_NEAR(q, expected, 1e-13 * expected) << k << " " << x;
    }
}

TEST_F(MpmathSums, Fsum) {
    PyValue tenths = py_list({py_float(0.1), py_float(0.2), py_float(0.3)});
    // Adding the doubles one by one gives 0.6000000000000001; a sum rounded once gives 0.6.
    EXPECT_EQ(show(call("fsum", {tenths})), "Float 0.6");
    EXPECT_EQ(show(call("fsum", {py_list({py_int(1), py_str("x")})})), "Type(\"a number is required\")");
    EXPECT_EQ(show(call("fsum", {py_int(3)})), "Type(\"object is not iterable\")");

    mp_restore_precision(103);
    PyValue sum = call("fsum", {tenths}).take();
    ASSERT_TRUE(sum.is(PyTag::Mpf));
    // The exact sum of the three doubles: 21617278211378381 / 2^55.
    mpfr_t exact;
    mpfr_init2(exact, 103);
    // In units of 2^-55 the doubles 0.1, 0.2 and 0.3 are 3602879701896397, 7205759403792794 and
    // 10808639105689190. Their sum has 55 bits, too many for a double but exact at 103, so the
    // comparison below can ask for equality.
    mpfr_set_ui(exact, 21617278211378381UL, MPFR_RNDN);
    mpfr_div_2ui(exact, exact, 55, MPFR_RNDN);
    EXPECT_EQ(mpfr_cmp(sum.as_mpf().value.number.get(), exact), 0);
    mpfr_clear(exact);
    // The text differs from the one at 53 bits, so each precision path reports a bad item in its
    // own words.
    EXPECT_EQ(show(call("fsum", {py_list({py_int(1), py_str("x")})})), "Type(\"fsum of a non-number\")");
    EXPECT_EQ(show(call("fsum", {py_list({})})), "Mpf mpf('0.0')");
}

// f(x) = body(x) as a runtime function of one argument.
PyValue fn(double (*body)(double)) {
    return function_value_new([body](const PyValue* args, std::size_t) -> PyResult {
        return PyValue::from_float(body(args[0].as_float()));
    });
}

PyValue points(std::vector<double> xs) { return py_float_list(xs); }

// A value-returning function cannot use ASSERT, so a wrong result is recorded here and NaN is
// returned, which also fails the caller's EXPECT_NEAR.
double quad_value(const PyValue& f, std::vector<double> xs, std::vector<KwArg> kw = {}) {
    PyResult r = call("quad", {f, points(std::move(xs))}, std::move(kw));
    EXPECT_TRUE(r.ok() && r.value().is(PyTag::Float)) << show(r);
    return r.ok() && r.value().is(PyTag::Float) ? r.value().as_float() : NAN;
}

TEST_F(MpmathSums, QuadOnFiniteAndInfiniteIntervals) {
    PyValue square = fn([](double x) { return x * x; });
    const double inf = HUGE_VAL;
    EXPECT_NEAR(quad_value(square, {0, 1}), 1.0 / 3, 1e-15);
    // More than two points split the range: 1/3 from 0 to 1 and 7/3 from 1 to 2 add up to 8/3.
    EXPECT_NEAR(quad_value(square, {0, 1, 2}), 8.0 / 3, 1e-15);
    // Descending points turn the sign, and the equal points in the next check give exactly 0.0.
    EXPECT_NEAR(quad_value(square, {1, 0}), -1.0 / 3, 1e-15);
    EXPECT_EQ(show(call("quad", {square, points({2, 2})})), "Float 0.0");
    EXPECT_NEAR(quad_value(fn([](double x) { return std::exp(-x); }), {0, inf}), 1.0, 1e-13);
    EXPECT_NEAR(quad_value(fn([](double x) { return std::exp(-x * x); }), {-inf, inf}), std::sqrt(M_PI), 1e-13);
    // Nodes that round onto the end x = 1 divide by zero: guarded to 0.
    PyValue singular = function_value_new([](const PyValue* args, std::size_t) -> PyResult {
        double d = std::sqrt(1 - args[0].as_float());
        if (d == 0) return zero_division_error();
        return PyValue::from_float(1 / d);
    });
    // Close to 2: nodes next to the end lose bits when b - dx rounds.
    EXPECT_NEAR(quad_value(singular, {0, 1}), 2.0, 1e-7);
    // Gauss-Kronrod on a finite interval when another method is asked for.
    EXPECT_NEAR(quad_value(fn([](double x) { return std::cos(x); }), {0, 1}, {{"method", py_str("gauss-legendre")}}),
                std::sin(1.0), 1e-15);
}

TEST_F(MpmathSums, QuadResultKindsAndErrors) {
    PyValue imaginary = function_value_new([](const PyValue*, std::size_t) -> PyResult { return py_complex(0, 1); });
    PyResult c = call("quad", {imaginary, points({0, 1})});
    ASSERT_TRUE(c.ok() && c.value().is(PyTag::Complex));
    // The constant integrand i has no real part, so that half must be exactly 0.0, while the
    // imaginary half may carry rounding from the weights.
    EXPECT_EQ(c.value().complex_re(), 0.0);
    EXPECT_NEAR(c.value().complex_im(), 1.0, 1e-15);
    PyValue two = function_value_new([](const PyValue*, std::size_t) -> PyResult { return py_int(2); });
    // An integrand may return an Int; quad_value also checks that the result is still a Float.
    EXPECT_NEAR(quad_value(two, {0, 1}), 2.0, 1e-15);

    PyValue square = fn([](double x) { return x * x; });
    PyResult with_error = call("quad", {square, points({0, 1})}, {{"error", py_bool(true)}});
    ASSERT_TRUE(with_error.ok() && with_error.value().is(PyTag::Tuple));
    // The error keyword makes the result a tuple, whose second item is the error figure.
    EXPECT_TRUE(with_error.value().as_tuple().items[1].is(PyTag::Float));
    PyResult level_one = call("quad", {square, points({0, 1})}, {{"maxdegree", py_int(1)}, {"error", py_int(1)}});
    ASSERT_TRUE(level_one.ok());
    // With maxdegree 1 the error figure is expected to be exactly 0.0. Here error is the Int 1,
    // which switches the tuple on just as true does.
    EXPECT_EQ(show(PyResult(level_one.value().as_tuple().items[1])), "Float 0.0");

    EXPECT_EQ(show(call("quad", {square, points({1})})), "Type(\"quad needs at least two points\")");
    EXPECT_EQ(show(call("quad", {square, py_int(5)})), "Type(\"object is not iterable\")");
    EXPECT_EQ(show(call("quad", {py_int(1), points({0, 1})})), "Type(\"object is not callable\")");
    PyValue failing = function_value_new([](const PyValue*, std::size_t) -> PyResult { return value_error("no"); });
    // An error raised by the integrand comes out unchanged, unlike the division by zero that is
    // guarded to 0 above.
    EXPECT_EQ(show(call("quad", {failing, points({0, 1})})), "Value(\"no\")");
}

}  // namespace
}  // namespace qv

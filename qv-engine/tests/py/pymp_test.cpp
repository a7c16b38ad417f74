// The mpmath module called by name: path choice, functions in doubles, the
// multiprecision functions of one argument, special and polynomial functions.
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/mp_arith.hpp"
#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/py/power.hpp"
#include "qv-engine/src/py/pymp.hpp"
#include "qv-engine/tests/py_show.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qv {
namespace {

using test::show;

// Both vectors are owned by this call, so the pointers handed on stay valid until mpmath_call
// returns.
PyResult call(std::string_view name, std::vector<PyValue> args, std::vector<KwArg> kwargs = {}) {
    return mpmath_call(name, args.data(), args.size(), kwargs.data(), kwargs.size());
}

// A number at the current working precision read from decimal text.
PyValue mpf_text(const char* text) { return mpmath_mpf(py_str(text)).take(); }

// f(x) correctly rounded by MPFR at p bits, for comparing whole Mpf results.
template <class Fn>
bool equals_mpfr(const PyValue& v, std::uint64_t p, Fn fn) {
    // A Float result counts as a mismatch, so a call that fell back to doubles cannot pass by
    // having a close value.
    if (!v.is(PyTag::Mpf)) return false;
    mpfr_t ref;
    // The reference has exactly p bits. With a wider one, a correctly rounded result would differ
    // from it in the extra bits and the equality test would fail.
    mpfr_init2(ref, static_cast<mpfr_prec_t>(p));
    // fn must leave its result in the number it is given. It should round once, from inputs that
    // are exact or rounded just as those of the tested call.
    fn(ref);
    bool same = mpfr_cmp(v.as_mpf().value.number.get(), ref) == 0;
    mpfr_clear(ref);
    return same;
}

class Mpmath : public ::testing::Test {
protected:
    // Tests raise the shared working precision and some end early through ASSERT; this brings back
    // the 53 bits that the tests in doubles rely on.
    void TearDown() override { mp_restore_precision(53); }
};

// One table row; the label appears in the failure message, since several rows call the same
// function.
struct CallCase {
    const char* label;
    const char* name;
    std::vector<PyValue> args;
    const char* shown;
};

// Runs the rows at whatever precision is set at the time. The shown text starts with the result
// type, so "Float 2.0" and "Mpf mpf('2.0')" are different outcomes.
void check(const std::vector<CallCase>& cases) {
    for (const CallCase& c : cases) {
        EXPECT_EQ(show(call(c.name, c.args)), c.shown) << c.label;
    }
}

TEST_F(Mpmath, FunctionsInDoubles) {
    // These follow mpmath and not the math module: log and sqrt of a negative number turn complex,
    // log of 0 is -inf, and floor and ceil return Floats. log10 of -1 still gives the math
    // module's domain error. The im of an Int stays an Int.
    check({
        {"exp of an Int", "exp", {py_int(1)}, "Float 2.718281828459045"},
        {"log of -1 is complex", "log", {py_int(-1)}, "Complex 3.141592653589793j"},
        {"log of 0", "log", {py_int(0)}, "Float -inf"},
        {"ln of -0.0", "ln", {py_float(-0.0)}, "Float -inf"},
        {"sqrt of -4", "sqrt", {py_int(-4)}, "Complex 2j"},
        {"sqrt of 0", "sqrt", {py_int(0)}, "Float 0.0"},
        {"asin of 2 goes to cmath", "asin", {py_int(2)}, "Complex (1.5707963267948966+1.3169578969248166j)"},
        {"asin of 1", "asin", {py_int(1)}, "Float 1.5707963267948966"},
        {"floor is a Float", "floor", {py_float(2.5)}, "Float 2.0"},
        {"ceil", "ceil", {py_float(-2.5)}, "Float -2.0"},
        {"fabs", "fabs", {py_int(-3)}, "Float 3.0"},
        {"cot of 0", "cot", {py_int(0)}, "ZeroDivision"},
        {"sec of NaN", "sec", {py_float(NAN)}, "Float nan"},
        {"csc", "csc", {py_float(0.5)}, "Float 2.085829642933488"},
        {"cot of a complex", "cot", {py_complex(1, 1)}, "Type(\"a number is required\")"},
        {"math domain error passes through", "log10", {py_int(-1)}, "Value(\"math domain error\")"},
        {"erf", "erf", {py_float(0.5)}, "Float 0.5204998778130465"},
        {"power of a Float base", "power", {py_int(2), py_int(3)}, "Float 8.0"},
        {"power, square root of 2", "power", {py_int(2), py_float(0.5)}, "Float 1.4142135623730951"},
        {"atan2", "atan2", {py_int(1), py_int(1)}, "Float 0.7853981633974483"},
        {"re", "re", {py_complex(1.5, 2)}, "Float 1.5"},
        {"im", "im", {py_int(7)}, "Int 0"},
        {"mpf of text at 53 bits", "mpf", {py_str("0.1")}, "Float 0.1"},
        {"mpf of bad text at 53 bits", "mpf", {py_str("x")}, "Value(\"could not convert string to float: 'x'\")"},
    });
}

TEST_F(Mpmath, DispatchErrors) {
    // The two power rows fix an order: a bad x is reported even though y is missing too, and the
    // missing y is reported once x has been converted.
    check({
        {"unknown name", "cbrt", {py_int(8)}, "Unsupported(\"mpmath.cbrt\")"},
        {"names are case-sensitive", "Exp", {py_int(1)}, "Unsupported(\"mpmath.Exp\")"},
        {"findroot iterates its bracket", "findroot", {py_int(2), py_int(3)}, "Type(\"object is not iterable\")"},
        {"diff without arguments", "diff", {}, "Type(\"diff() missing an argument\")"},
        {"missing second argument", "atan2", {py_int(1)}, "Type(\"atan2() missing an argument\")"},
        {"power converts x first", "power", {py_str("a")}, "Type(\"a number is required\")"},
        {"power missing y", "power", {py_int(2)}, "Type(\"power() missing an argument\")"},
        {"no argument at all", "exp", {}, "Type(\"exp() missing an argument\")"},
        {"conversion errors pass through", "exp", {py_str("a")}, "Type(\"a number is required\")"},
        {"quad missing points", "quad", {py_int(1)}, "Type(\"quad() missing an argument\")"},
    });
}

TEST_F(Mpmath, PathChoiceAtHigherPrecision) {
    // The precision stays at 100 bits for the whole test, so a Float result below shows that the
    // call took the path in doubles.
    mp_restore_precision(100);
    PyValue one_arg = call("exp", {py_int(1)}).take();
    EXPECT_TRUE(equals_mpfr(one_arg, 100, [](mpfr_ptr r) {
        mpfr_set_ui(r, 1, MPFR_RNDN);
        mpfr_exp(r, r, MPFR_RNDN);
    }));
    // Two positional arguments, a Complex, or a name with no multiprecision
    // form: doubles again.
    EXPECT_EQ(show(call("exp", {py_int(1), py_int(2)})), "Float 2.718281828459045");
    EXPECT_EQ(show(call("exp", {py_complex(0, 0)})), "Complex (1+0j)");
    EXPECT_EQ(show(call("log10", {py_int(100)})), "Float 2.0");
    EXPECT_EQ(show(call("exp", {py_str("1")})), "Type(\"a number is required\")");
}

TEST_F(Mpmath, MultiprecisionFunctionsOfOneArgument) {
    // Where doubles would turn complex, the multiprecision path refuses with "mpc": log(-1) is a
    // Complex at 53 bits and Unsupported here.
    mp_restore_precision(100);
    check({
        {"log of 0", "log", {py_int(0)}, "Mpf mpf('-inf')"},
        {"log of -1", "log", {py_int(-1)}, "Unsupported(\"mpc\")"},
        {"log of NaN", "log", {py_float(NAN)}, "Mpf mpf('nan')"},
        {"sqrt of -2", "sqrt", {py_int(-2)}, "Unsupported(\"mpc\")"},
        {"asin of 1.5", "asin", {py_float(1.5)}, "Unsupported(\"mpc\")"},
        {"cot of 0", "cot", {py_int(0)}, "ZeroDivision"},
        {"csc of 0", "csc", {py_int(0)}, "ZeroDivision"},
        {"log1p of -1", "log1p", {py_int(-1)}, "Mpf mpf('-inf')"},
        {"log1p of -2", "log1p", {py_int(-2)}, "Unsupported(\"mpc\")"},
        {"expm1 of 0", "expm1", {py_int(0)}, "Mpf mpf('0.0')"},
        {"log1p of 0", "log1p", {py_int(0)}, "Mpf mpf('0.0')"},
        {"fabs of -3", "fabs", {py_int(-3)}, "Mpf mpf('3.0')"},
        {"sqrt of -0.0 is a zero, not an error", "sqrt", {py_float(-0.0)}, "Mpf mpf('0.0')"},
    });
    auto sqrt2 = [](mpfr_ptr r) {
        mpfr_set_ui(r, 2, MPFR_RNDN);
        mpfr_sqrt(r, r, MPFR_RNDN);
    };
    EXPECT_TRUE(equals_mpfr(call("sqrt", {py_int(2)}).take(), 100, sqrt2));
    EXPECT_TRUE(equals_mpfr(call("asin", {py_int(1)}).take(), 100, [](mpfr_ptr r) {
        // asin(1) is pi/2, and halving the rounded pi changes just the exponent, so the reference
        // is still rounded once.
        mpfr_const_pi(r, MPFR_RNDN);
        mpfr_div_2ui(r, r, 1, MPFR_RNDN);
    }));
    // expm1 keeps every bit of a tiny argument.
    PyValue tiny = mpf_text("1e-30");
    PyValue e = call("expm1", {tiny}).take();
    EXPECT_TRUE(equals_mpfr(e, 100, [](mpfr_ptr r) {
        mpfr_t x;
        mpfr_init2(x, 100);
        // The text is read at the same 100 bits and rounding as the tested argument, so both sides
        // start from the same number.
        mpfr_set_str(x, "1e-30", 10, MPFR_RNDN);
        mpfr_expm1(r, x, MPFR_RNDN);
        mpfr_clear(x);
    }));
    // csc of pi/2 at 100 bits is 1 within the last bit.
    PyValue half_pi = value_truediv(call("asin", {py_int(1)}).take(), py_int(1)).take();
    PyValue csc = call("csc", {half_pi}).take();
    ASSERT_TRUE(csc.is(PyTag::Mpf));
    mpfr_t one;
    mpfr_init2(one, 100);
    mpfr_set_ui(one, 1, MPFR_RNDN);
    // The subtraction of two such close numbers is exact, so the variable now holds the true
    // distance from 1.
    mpfr_sub(one, csc.as_mpf().value.number.get(), one, MPFR_RNDN);
    // A zero has no exponent, so it must be tested first. An exponent of -99 means a distance
    // below 2^-99: that admits 1 itself and its lower neighbour 1 - 2^-100, but not the upper
    // neighbour 1 + 2^-99.
    EXPECT_TRUE(mpfr_zero_p(one) || mpfr_get_exp(one) <= -99);
    mpfr_clear(one);
}

TEST_F(Mpmath, ConstantOneBelowAWholeWord) {
    // At 54 to 63 bits the 1 of sec and csc is still made at a whole word.
    mp_restore_precision(60);
    EXPECT_EQ(show(call("sec", {py_int(0)})), "Mpf mpf('1.0')");
    MpConstantsBorrow constants;
    // This goes below the lookup by name and passes the precision of 60 bits as an argument.
    // std::get throws if the result variant holds something other than a BigFloat, which fails the
    // test.
    EXPECT_EQ(bigfloat_to_f64(std::get<BigFloat>(mp_apply_function(3, mp_zero(60), 60, constants.get()))), 1.0);
}

TEST_F(Mpmath, OperatorsOnMpfAtWorkingPrecision) {
    mp_restore_precision(103);
    // Both 1 and 3 are exact, so the quotient is rounded once and must equal MPFR's to the last
    // bit. The Int operand is combined with the Mpf without being converted by the caller.
    PyValue third = value_truediv(mpf_text("1"), py_int(3)).take();
    EXPECT_TRUE(equals_mpfr(third, 103, [](mpfr_ptr r) {
        mpfr_set_ui(r, 1, MPFR_RNDN);
        mpfr_div_ui(r, r, 3, MPFR_RNDN);
    }));
    // A fractional power goes through the facility's power.
    EXPECT_TRUE(equals_mpfr(value_pow(mpf_text("2"), py_float(0.5)).take(), 103, [](mpfr_ptr r) {
        mpfr_set_ui(r, 2, MPFR_RNDN);
        mpfr_sqrt(r, r, MPFR_RNDN);
    }));
    // The operator has its own message for a complex result, longer than the plain "mpc" of the
    // functions.
    EXPECT_EQ(show(value_pow(mpf_text("-2"), py_float(0.5))),
              "Unsupported(\"a complex power (mpc) of a negative mpf\")");
    EXPECT_EQ(show(value_pow(mpf_text("0"), py_int(-1))), "ZeroDivision");
    // The message names the operator, so a subtraction must not be reported as an addition of the
    // negated value.
    EXPECT_EQ(show(value_sub(mpf_text("1"), py_str("a"))), "Type(\"unsupported operand type(s) for -\")");
    EXPECT_EQ(show(value_neg(mpf_text("2"))), "Mpf mpf('-2.0')");
}

TEST_F(Mpmath, SpecialAndPolynomialFunctions) {
    // Some values to trace: chebyt(3, x) is 4x^3 - 3x, which is -1 at 0.5. polyval takes the
    // highest power first, so 1, 2, 3 at 2 give 4 + 4 + 3 = 11. mpc(i, i) is i + i * i = -1 + i.
    // chebyt of degree 0 is the constant 1, yet a NaN argument still fails, because the argument
    // is converted to a ratio first.
    check({
        {"gamma at a pole", "gamma", {py_int(-1)}, "Value(\"gamma(-1.0) is not defined\")"},
        {"gamma beyond a float", "gamma", {py_int(200)}, "Value(\"gamma(200.0) is too large for a float\")"},
        {"factorial at a pole", "factorial", {py_int(-2)}, "Value(\"factorial(-2.0) is not defined\")"},
        {"factorial of 4", "factorial", {py_int(4)}, "Float 24.0"},
        {"beta at a pole", "beta", {py_int(0), py_int(1)}, "Value(\"beta(0.0, 1.0) is not defined\")"},
        {"beta missing b", "beta", {py_int(2)}, "Type(\"beta() missing an argument\")"},
        {"besselj of a fractional order", "besselj", {py_float(2.5), py_int(1)},
         "Unsupported(\"mpmath.besselj of a non-integer order\")"},
        {"besselj at 0", "besselj", {py_int(0), py_int(0)}, "Float 1.0"},
        {"chebyt", "chebyt", {py_int(3), py_float(0.5)}, "Float -1.0"},
        {"legendre", "legendre", {py_int(2), py_float(0.5)}, "Float -0.125"},
        {"chebyt degree too high", "chebyt", {py_int(5001), py_float(0.5)},
         "Unsupported(\"mpmath.orthogonal polynomial of this degree\")"},
        {"chebyt fractional degree", "chebyt", {py_float(2.5), py_float(0.5)},
         "Unsupported(\"mpmath.orthogonal polynomial of this degree\")"},
        {"chebyt at NaN", "chebyt", {py_int(0), py_float(NAN)},
         "Value(\"cannot convert NaN to integer ratio\")"},
        {"polyval", "polyval", {py_list({py_int(1), py_int(2), py_int(3)}), py_int(2)}, "Float 11.0"},
        {"polyval of no coefficients", "polyval", {py_list({}), py_int(5)}, "Float 0.0"},
        {"polyval missing x", "polyval", {py_list({})}, "Type(\"polyval() missing an argument\")"},
        {"linspace", "linspace", {py_int(0), py_int(1), py_int(5)}, "List [0.0, 0.25, 0.5, 0.75, 1.0]"},
        {"linspace of one point", "linspace", {py_int(3), py_int(7), py_int(1)}, "List [3.0]"},
        {"linspace of none", "linspace", {py_int(0), py_int(1), py_int(0)}, "List []"},
        {"linspace of a negative count", "linspace", {py_int(0), py_int(1), py_int(-3)}, "List []"},
        {"linspace missing n", "linspace", {py_int(0), py_int(1)}, "Type(\"linspace() missing an argument\")"},
        {"mpc", "mpc", {py_int(1), py_int(2)}, "Complex (1+2j)"},
        {"mpc of two complex", "mpc", {py_complex(0, 1), py_complex(0, 1)}, "Complex (-1+1j)"},
        {"mpc of nothing", "mpc", {}, "Type(\"unsupported operand for complex\")"},
        {"mpc of three", "mpc", {py_int(1), py_int(2), py_int(3)}, "Type(\"unsupported operand for complex\")"},
    });
    PyValue beta = call("beta", {py_int(2), py_int(3)}).take();
    // beta(2, 3) is 1! * 2! / 4! = 1/12. Doubles near that value are about 1.4e-17 apart, so the
    // bound allows an error of some seven steps.
    EXPECT_NEAR(beta.as_float(), 1.0 / 12, 1e-16);
    // Exact rationals, rounded once: P_40 at the double 0.3 (the recurrence in
    // Python's fractions.Fraction gives 0.12511584585570795).
    EXPECT_EQ(call("legendre", {py_int(40), py_float(0.3)}).value().as_float(), 0.12511584585570795);
}

TEST_F(Mpmath, KeywordLookup) {
    std::vector<KwArg> kw{{"error", py_int(1)}, {"regularized", py_bool(true)}, {"regularized", py_bool(false)}};
    const PyValue* r = find_kwarg(kw.data(), kw.size(), "regularized");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->as_bool());  // the first with the name counts
    // "regular" is the start of a name that is present; the lookup must compare whole names and
    // report the absence as null.
    EXPECT_EQ(find_kwarg(kw.data(), kw.size(), "regular"), nullptr);
    // One name that polyroots does not take is enough to refuse the list; the pair below is
    // accepted.
    EXPECT_FALSE(polyroots_keywords_known(kw.data(), kw.size()));
    std::vector<KwArg> known{{"maxsteps", py_int(5)}, {"extraprec", py_int(5)}};
    EXPECT_TRUE(polyroots_keywords_known(known.data(), known.size()));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The variogram fit's road: at 30 digits, mpf values, operators, exp and fsum;
// the caller's precision comes back afterwards.
PyResult spherical_misfit(const std::vector<double>& lags, const std::vector<double>& observed) {
    // QV_TRY leaves the function on an error and otherwise binds the value. The scope is declared
    // first so that it outlives each step below, and its destructor runs on early returns as well
    // as at the end.
    QV_TRY(MpPrecisionScope scope, MpPrecisionScope::enter("workdps", py_int(30)));
    QV_TRY(PyValue sill, mpmath_mpf(py_str("2.5")));
    QV_TRY(PyValue range, mpmath_mpf(py_int(300)));
    std::vector<PyValue> squares;
    for (std::size_t i = 0; i < lags.size(); ++i) {
        // The product is formed in doubles, where -3 times the whole-number lags is exact;
        // dividing by the mpf range then moves the work to higher precision.
        QV_TRY(PyValue scaled, value_truediv(py_float(-3 * lags[i]), range));
        // A single value serves as an argument array of length one, and null with a count of 0
        // stands for no keywords.
        QV_TRY(PyValue decay, mpmath_call("exp", &scaled, 1, nullptr, 0));
        QV_TRY(PyValue rise, value_sub(py_int(1), decay));
        QV_TRY(PyValue model, value_mul(sill, rise));
        QV_TRY(PyValue residual, value_sub(model, py_float(observed[i])));
        QV_TRY(PyValue square, value_mul(residual, residual));
        // If an operator or exp dropped back to doubles, the final sum could still look right, so
        // the type is checked at every lag.
        if (!square.is(PyTag::Mpf)) return type_error("expected an mpf");
        squares.push_back(std::move(square));
    }
    // The squares are moved into the list, which leaves the vector unusable from here on.
    PyValue list = py_list(std::move(squares));
    return mpmath_call("fsum", &list, 1, nullptr, 0);
}

// This test has no fixture to reset the precision. It counts on starting at 53 bits and on the
// scope inside the fit to restore them.
TEST(MpmathRoad, VariogramFitAtThirtyDigits) {
    std::vector<double> lags{50, 100, 200, 400}, observed{1.0, 1.6, 2.2, 2.4};
    PyResult misfit = spherical_misfit(lags, observed);
    // Checked before the ASSERT on the result, so the restored precision is also verified when the
    // fit fails.
    EXPECT_EQ(mp_precision(), 53u);
    ASSERT_TRUE(misfit.ok()) << show(misfit);
    ASSERT_TRUE(misfit.value().is(PyTag::Mpf));
    double expected = 0;
    for (std::size_t i = 0; i < lags.size(); ++i) {
        double r = 2.5 * (1 - std::exp(-3 * lags[i] / 300)) - observed[i];
        expected += r * r;
    }
    // The same formula in doubles gives about 0.00506. The residuals are below 0.06, so rounding
    // errors shrink when squared and stay well inside the bound.
    EXPECT_NEAR(to_float(misfit.value()).value(), expected, 1e-15);
}

}  // namespace
}  // namespace qv

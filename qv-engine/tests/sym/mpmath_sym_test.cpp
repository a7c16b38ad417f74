// findroot, zeta, polyroots, diff and taylor of the mpmath module, and the
// callables made from expressions that diff and taylor differentiate.
#include "sym_helpers.hpp"

#include "qv-engine/src/py/builtins.hpp"
#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/sym/callable.hpp"

#include <limits>

namespace qv::test {
namespace {

PyValue i(long n) { return PyValue::from_int(n); }
PyValue f(double x) { return PyValue::from_float(x); }
PyValue list(std::vector<PyValue> v) { return list_value_new(std::move(v)); }

// Arguments go in as pointer and count. The vectors are parameters of this helper, so they outlive
// the call that reads them.
PyResult mp(std::string_view name, std::vector<PyValue> args, std::vector<KwArg> kw = {}) {
    return mpmath_call(name, args.data(), args.size(), kw.data(), kw.size());
}

// Builds a function value that keeps its expression findable, which is what lets diff and taylor
// work exactly; plain_function below is the opposite case.
PyValue callable(const char* formula, std::vector<std::string> vars = {"x"}) {
    PyResult r = sym_callable_new(S(formula).as_sym().expr, vars);
    EXPECT_TRUE(r.ok());
    return r.take();
}

// A function value made elsewhere: the registry knows nothing of it.
PyValue plain_function(double (*g)(double)) {
    // Each argument is narrowed to a double and the result is a Float, so such a function cannot
    // carry extra precision whatever the working precision is.
    return function_value_new([g](const PyValue* args, std::size_t) -> PyResult {
        return PyValue::from_float(g(to_float(args[0]).value()));
    });
}

// A working precision for the life of a test.
struct Precision {
    // The setting is global, so the old one is kept and put back by the destructor. That also
    // covers a failed ASSERT, which returns from the test early and would otherwise leave later
    // tests at the raised precision.
    std::uint64_t previous;
    explicit Precision(long bits) {
        previous = mp_enter_precision("workprec", PyValue::from_int(bits)).value();
    }
    ~Precision() { mp_restore_precision(previous); }
};

TEST(MpmathFindroot, BisectionAndItsRefusals) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PyValue sq = callable("x*x - 2");
    // The bisection ends on the double nearest sqrt(2) or on its neighbour.
    for (PyValue bracket : {list({i(0), i(2)}), list({i(2), i(0)})}) {
        double r = mp("findroot", {sq, bracket}).value().as_float();
        // Neighbouring doubles near 1.414 are 2.2e-16 apart, so the tolerance admits one step and
        // no more. The second bracket is reversed, which must not matter.
        EXPECT_LE(std::fabs(r - 1.4142135623730951), 2.3e-16) << r;
    }
    // The root sits on the lower end, where the function is exactly 0. That end is returned as it
    // is, although 0 at one end and 2 at the other is not a change of sign.
    EXPECT_EQ(show(mp("findroot", {callable("x - 1"), list({i(1), i(3)})})), "Float 1.0");
    // The function is 7 at 3 and 14 at 4, so bisection has nothing to enclose.
    EXPECT_EQ(show(mp("findroot", {sq, list({i(3), i(4)})})),
              "Unsupported(\"mpmath.findroot: no sign change in the bracket\")");
    // A list of three is iterable but is not a pair of ends, whereas the bare 1.5 below fails
    // earlier, as it cannot be iterated at all.
    EXPECT_EQ(show(mp("findroot", {sq, list({i(0), i(1), i(2)})})), "Unsupported(\"mpmath.findroot without a bracket\")");
    EXPECT_EQ(show(mp("findroot", {sq, f(1.5)})), "Type(\"object is not iterable\")");
    EXPECT_EQ(show(mp("findroot", {i(3), list({i(0), i(1)})})), "Type(\"object is not callable\")");
    EXPECT_EQ(show(mp("findroot", {sq})), "Type(\"findroot() missing an argument\")");
    // A NaN end used to pass the sign test and give a midpoint as the root.
    EXPECT_EQ(show(mp("findroot", {sq, list({f(nan), i(2)})})),
              "Unsupported(\"mpmath.findroot: the bracket ends must be finite numbers\")");
    // Dividing by zero makes the evaluation itself fail, and that error is passed on. The
    // logarithm below gives no usable number at 0 either, but is reported by findroot together
    // with the point.
    EXPECT_EQ(show(mp("findroot", {callable("1/x"), list({i(0), i(1)})})),
              "Value(\"the expression is not defined there (ZeroDivisionError)\")");
    EXPECT_EQ(show(mp("findroot", {callable("log(x)"), list({i(0), i(2)})})),
              "Unsupported(\"mpmath.findroot: the function has no finite value at 0.0\")");
}

TEST(MpmathZeta, ValuesAndRefusals) {
    // zeta(2) = pi^2/6 and zeta(3) = Apery's constant 1.2020569031595942854.
    EXPECT_NEAR(mp("zeta", {i(2)}).value().as_float(), M_PI * M_PI / 6, 1e-15);
    EXPECT_NEAR(mp("zeta", {i(3)}).value().as_float(), 1.2020569031595942, 1e-15);
    // The first term after 1 is 2^-61, far below half a step of a double at 1, so the sum rounds
    // to exactly 1.0.
    EXPECT_EQ(show(mp("zeta", {i(61)})), "Float 1.0");
    // The pole at 1 has its own error, distinct from the refusal of other arguments up to 1. NaN
    // is neither: it goes in and comes out as NaN.
    EXPECT_EQ(show(mp("zeta", {i(1)})), "Value(\"zeta(1) is a pole\")");
    EXPECT_EQ(show(mp("zeta", {f(0.5)})), "Unsupported(\"mpmath.zeta for s <= 1\")");
    EXPECT_TRUE(std::isnan(mp("zeta", {f(std::nan(""))}).value().as_float()));
}

TEST(MpmathPolyroots, DoublePathTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        PyResult result;
        const char* shown;
    };
    // Coefficients run from the highest power down: 1, -3, 2 is x^2 - 3x + 2 with roots 1 and 2,
    // and 2, 4 is 2x + 4 with root -2. The calls run while this table is being built, so they use
    // the precision in force at this point. Positions in messages count from 1, which makes the
    // NaN coefficient number 2.
    const Case cases[] = {
        {mp("polyroots", {list({i(1), i(-3), i(2)})}), "List [1.0, 2.0]"},
        {mp("polyroots", {list({i(1), i(0), i(1)})}), "List [-1j, 1j]"},
        {mp("polyroots", {list({i(2), i(4)})}), "List [-2.0]"},
        {mp("polyroots", {list({})}), "List []"},
        {mp("polyroots", {list({i(0)})}), "List []"},
        {mp("polyroots", {list({i(5)})}, {{"error", PyValue::from_bool(true)}}), "List []"},
        {mp("polyroots", {list({i(0), i(1), i(2)})}), "Value(\"Input to polyroots must not be the zero polynomial\")"},
        {mp("polyroots", {list({i(1), f(nan)})}), "Value(\"polyroots: coefficient 2 is nan, not a finite number\")"},
        {mp("polyroots", {list({PyValue::from_complex(0, 1), i(1)})}), "List [1j]"},
        {mp("polyroots", {list({str("a")})}), "Type(\"a number is required\")"},
        {mp("polyroots", {list({i(1), i(2)})}, {{"maxsteps", f(2.0)}}), "Type(\"an integer is required\")"},
        {mp("polyroots", {list({i(1), i(2)})}, {{"maxsteps", i(100001)}}),
         "Unsupported(\"mpmath.polyroots with maxsteps above 100000\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.result), c.shown);
    PyResult with_error = mp("polyroots", {list({i(1), i(-3), i(2)})}, {{"error", PyValue::from_bool(true)}});
    ASSERT_TRUE(with_error.ok());
    // With error=True the result is a tuple of roots and error estimate. The estimate has a floor
    // of 2^-52, the spacing of doubles at 1, even when the roots are exact.
    EXPECT_GE(with_error.value().as_tuple().items[1].as_float(), std::ldexp(1.0, -52));
    // 1002 coefficients make degree 1001, the first one above the limit.
    std::vector<PyValue> many(1002, i(1));
    EXPECT_EQ(show(mp("polyroots", {list(many)})), "Unsupported(\"mpmath.polyroots of a degree above 1000\")");
}

TEST(MpmathPolyroots, MultiprecisionPathTable) {
    // Must stand before the calls and tables below, since their results are computed as they are
    // initialised.
    Precision at(100);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PyResult real = mp("polyroots", {list({i(1), i(-3), i(2)})});
    ASSERT_TRUE(real.ok());
    // A reference into the list held by real, which therefore has to stay alive while the roots
    // are read.
    const auto& roots = real.value().as_list().items;
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_TRUE(roots[0].is(PyTag::Mpf));
    EXPECT_EQ(bigfloat_to_f64(roots[0].as_mpf().value.number), 1.0);
    EXPECT_EQ(bigfloat_to_f64(roots[1].as_mpf().value.number), 2.0);
    struct Case {
        PyResult result;
        const char* shown;
    };
    // Several edge cases differ from the double path: an empty list and a lone 0 are errors here
    // instead of giving no roots, and a leading 0 ends in a division by zero. With maxsteps 0 the
    // iteration has no step in which to converge.
    const Case cases[] = {
        {mp("polyroots", {list({i(1), i(0), i(1)})}), "List [-1j, 1j]"},
        {mp("polyroots", {list({})}), "Value(\"Input to polyroots must not be the zero polynomial\")"},
        {mp("polyroots", {list({i(0)})}), "Value(\"Input to polyroots must not be the zero polynomial\")"},
        {mp("polyroots", {list({i(5)})}, {{"error", PyValue::from_bool(true)}}), "List []"},
        {mp("polyroots", {list({i(0), i(1), i(2)})}), "ZeroDivision"},
        {mp("polyroots", {list({i(1), i(-3), i(2)})}, {{"maxsteps", i(0)}}), "Other(\"NoConvergence\")"},
        // NaN roots used to come back with no error.
        {mp("polyroots", {list({i(1), f(nan), i(2)})}), "Value(\"polyroots: coefficient 2 is nan, not a finite number\")"},
        // A symbolic coefficient sends the call to the double path.
        {mp("polyroots", {list({S("1"), i(-3), i(2)})}), "List [1.0, 2.0]"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.result), c.shown);
    PyResult with_error = mp("polyroots", {list({i(1), i(-3), i(2)})}, {{"error", PyValue::from_bool(true)}});
    ASSERT_TRUE(with_error.ok());
    // At 100 bits the floor of the estimate is 2^(1 - 100) = 2^-99, the counterpart of 2^-52 for
    // doubles.
    EXPECT_GE(bigfloat_to_f64(with_error.value().as_tuple().items[1].as_mpf().value.number), std::ldexp(1.0, -99));
}

TEST(MpmathDiff, TaylorModeAndNumericPaths) {
    PyValue cube = callable("x**3");
    // The derivative 3x^2 at 2 is 12. Order 0 on the next line returns the function value 8
    // without differentiating.
    EXPECT_EQ(show(mp("diff", {cube, i(2)})), "Float 12.0");
    EXPECT_EQ(show(mp("diff", {cube, i(2), i(0)})), "Float 8.0");
    // An order of 2.7 is cut to 2: 6x at 2 gives 12, whereas rounding up to 3 would give 6.
    EXPECT_EQ(show(mp("diff", {cube, i(2), f(2.7)})), "Float 12.0");
    EXPECT_EQ(show(mp("diff", {cube, i(2)}, {{"n", i(2)}})), "Float 12.0");
    // One order per variable: differentiating x*y once by each gives 1. With no orders the
    // derivative is by the first variable, so at (1, 2) the result is y = 2, not x = 1.
    EXPECT_EQ(show(mp("diff", {callable("x*y", {"x", "y"}), list({i(1), i(2)}), list({i(1), i(1)})})), "Float 1.0");
    EXPECT_EQ(show(mp("diff", {callable("x*y", {"x", "y"}), list({i(1), i(2)})})), "Float 2.0");
    // There is no expression to differentiate here, so the slope is estimated from function values
    // and has to be compared with a tolerance.
    EXPECT_NEAR(mp("diff", {plain_function(std::sin), f(0.5)}).value().as_float(), std::cos(0.5), 1e-12);
    struct Case {
        PyResult result;
        const char* shown;
    };
    PyValue sine = plain_function(std::sin);
    // A function without an expression gets order 0, a plain call, and order 1 at a single point;
    // anything higher is refused. The square root fails in two ways: at 0 its slope divides by
    // zero, at -1 it is not real. In the last row each order is small, and it is their mixture
    // that exceeds the limit.
    const Case cases[] = {
        {mp("diff", {cube}), "Type(\"diff() needs a point\")"},
        {mp("diff", {cube, i(2), list({i(1), i(1)})}), "Type(\"diff(): the orders do not match the point\")"},
        {mp("diff", {sine, i(1), i(2)}), "Unsupported(\"mpmath.diff of higher order of a function with no expression\")"},
        {mp("diff", {sine, list({i(1), i(2)})}), "Unsupported(\"mpmath.diff of higher order of a function with no expression\")"},
        {mp("diff", {sine, i(0), i(0)}), "Float 0.0"},
        {mp("diff", {callable("sqrt(x)"), i(0)}), "ZeroDivision"},
        {mp("diff", {callable("sqrt(x)"), i(-1)}), "Value(\"the expression is not real there\")"},
        {mp("diff", {cube, i(2), i(1001)}), "Unsupported(\"mpmath.diff of an order above 1000\")"},
        {mp("diff", {callable("x*y*z*t*x*y*z", {"x", "y", "z", "t"}), list({i(1), i(1), i(1), i(1)}),
                     list({i(5), i(5), i(5), i(5)})}),
         "Unsupported(\"mpmath.diff of a mixed derivative with more than 500 terms\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.result), c.shown);
}

TEST(MpmathDiff, MultiprecisionPaths) {
    Precision at(100);
    PyResult exact = mp("diff", {callable("x**3"), i(2)});
    ASSERT_TRUE(exact.ok());
    ASSERT_TRUE(exact.value().is(PyTag::Mpf));
    // 12 is exact in either format, so the tag check above is what shows that the multiprecision
    // path was taken.
    EXPECT_EQ(bigfloat_to_f64(exact.value().as_mpf().value.number), 12.0);
    // A function made elsewhere that computes with the runtime's operators:
    // one central difference at doubled precision.
    PyValue square = function_value_new([](const PyValue* args, std::size_t) { return value_mul(args[0], args[0]); });
    // value_mul works on whatever number type it receives, so the extra bits survive. For a square
    // the central difference ((3 + h)^2 - (3 - h)^2) / 2h is 6 for every h, which leaves rounding
    // as the sole source of error.
    PyResult central = mp("diff", {square, i(3)});
    ASSERT_TRUE(central.ok()) << show(central);
    ASSERT_TRUE(central.value().is(PyTag::Mpf));
    EXPECT_EQ(bigfloat_to_f64(central.value().as_mpf().value.number), 6.0);
    // Repeated exact differentiation is capped; one that reaches 0 stops early.
    EXPECT_EQ(show(mp("diff", {callable("exp(x)"), i(0), i(5000)})), "Unsupported(\"diff: more than 200 derivatives\")");
    // The third derivative of x^2 is already 0, so order 5000 is answered without reaching the cap
    // that stops exp, whose derivatives do not vanish.
    EXPECT_EQ(bigfloat_to_f64(mp("diff", {callable("x**2"), i(2), i(5000)}).value().as_mpf().value.number), 0.0);
}

TEST(MpmathTaylor, CoefficientsAndRefusals) {
    PyResult s = mp("taylor", {callable("sin(x)"), i(0), i(3)});
    ASSERT_TRUE(s.ok());
    // Entry k is the k-th derivative divided by k!, lowest order first: sin has derivatives 0, 1,
    // 0, -1 at 0, and -1 / 3! gives the last entry.
    EXPECT_EQ(value_repr(s.value()), "[0.0, 1.0, 0.0, -0.16666666666666666]");
    EXPECT_EQ(value_repr(mp("taylor", {callable("exp(x)"), i(0), i(3)}).value()),
              "[1.0, 1.0, 0.5, 0.16666666666666666]");
    // An integer power of 2^31 by repeated squaring.
    PyValue big_power = sym_callable_new(sym_pow(sym_x(), num(2147483648L)), {"x"}).take();
    // At 1 the value is 1 and the slope equals the exponent, which a double holds exactly.
    EXPECT_EQ(value_repr(mp("taylor", {big_power, i(1), i(1)}).value()), "[1.0, 2147483648.0]");
    // Making the callable succeeds even with an exponent of 2^32; the overflow shows when the
    // function is expanded.
    PyValue too_big = sym_callable_new(sym_pow(sym_x(), num(4294967296L)), {"x"}).take();
    EXPECT_EQ(show(mp("taylor", {too_big, i(1), i(1)})), "Value(\"the expression is not defined there (OverflowError)\")");
    struct Case {
        PyResult result;
        const char* shown;
    };
    // The missing arguments are named one at a time, the point before the order. Unlike diff,
    // taylor has no numeric fallback, so a function without an expression is refused even though
    // it could be called.
    const Case cases[] = {
        {mp("taylor", {callable("sin(x)")}), "Type(\"taylor() needs a point\")"},
        {mp("taylor", {callable("sin(x)"), i(0)}), "Type(\"taylor() needs an order\")"},
        {mp("taylor", {plain_function(std::sin), i(0), i(3)}), "Unsupported(\"mpmath.taylor of a function with no expression\")"},
        {mp("taylor", {callable("x*y", {"x", "y"}), i(0), i(3)}), "Unsupported(\"mpmath.taylor of several variables\")"},
        {mp("taylor", {callable("x**-1"), i(0), i(2)}), "ZeroDivision"},
        {mp("taylor", {callable("asin(x)"), i(1), i(2)}), "Value(\"the expression is not real there\")"},
        {mp("taylor", {callable("x"), i(0), i(1001)}), "Unsupported(\"mpmath.taylor of an order above 1000\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.result), c.shown);
}

TEST(Callables, MakingCallingAndTheRegistry) {
    // An expression is checked when the callable is made: y is not among the declared variables,
    // and a NaN inside cannot be evaluated. Both are refused before any call.
    EXPECT_EQ(show(sym_callable_new(S("x*y").as_sym().expr, {"x"})), "Value(\"unexpected variable y\")");
    EXPECT_EQ(show(sym_callable_new(sym_add(sym_x(), sym_nan()), {"x"})), "Value(\"cannot evaluate NaN\")");
    PyValue g = callable("x + y", {"x", "y"});
    PyValue one = i(1);
    // Two variables but one argument: this is found at the call and returned as an error.
    EXPECT_EQ(show(value_call(g, &one, 1)), "Value(\"the expression is not defined there (ValueError)\")");
    // A clone finds the expression too, so the lookup goes by the shared function and not by the
    // particular handle.
    EXPECT_TRUE(callable_sym_expr(value_clone(g)).has_value());
    EXPECT_FALSE(callable_sym_expr(plain_function(std::sin)).has_value());
    {
        Precision at(100);
        PyValue args[2] = {i(1), i(2)};
        // g was made at the ordinary precision and still answers with an Mpf here, so the
        // precision is read at each call and not fixed at creation.
        EXPECT_TRUE(value_call(g, args, 2).value().is(PyTag::Mpf));
    }
    // With 4096 live callables the next one works but is not recorded; once
    // some are gone, recording resumes.
    std::vector<PyValue> live;
    while (callable_registry_size() < kCallableRegistryCap) live.push_back(callable("x + 1"));
    // The registry is full at this point; g takes up a place in it as well as the callables in
    // live. Being unrecorded costs extra its expression lookup, not its ability to compute 2 + 2.
    PyValue extra = callable("x + 2");
    PyValue two = i(2);
    EXPECT_EQ(show(value_call(extra, &two, 1)), "Float 4.0");
    EXPECT_FALSE(callable_sym_expr(extra).has_value());
    // Destroying all but ten of them gives their places back, which is what makes room for again.
    live.resize(10);
    PyValue again = callable("x + 3");
    EXPECT_TRUE(callable_sym_expr(again).has_value());
}

}  // namespace
}  // namespace qv::test

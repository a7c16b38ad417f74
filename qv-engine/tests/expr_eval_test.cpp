// Evaluation of expression trees: plain, bounded, Lambert W.
#include "qv-engine/src/expr/expr.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace qv;

constexpr double kEps = 2.220446049250313e-16;
constexpr double kInf = std::numeric_limits<double>::infinity();

ExprNode N(double x) { return expr_num(x); }
ExprNode S(const char* name) { return expr_symbol(name); }
ExprNode F(ExprFunction f, ExprNode arg) { return expr_call(f, {std::move(arg)}); }

ExprValue eval_ok(const ExprNode& node, const SymbolValues& values = {}) {
    ExprResult<ExprValue> r = eval_expr(node, values);
    EXPECT_TRUE(r.ok) << r.error;
    return r.value;
}

BoundedValue bounded_ok(const ExprNode& node, const SymbolValues& values = {}) {
    ExprResult<BoundedValue> r = eval_expr_bounded(node, values);
    EXPECT_TRUE(r.ok) << r.error;
    return r.value;
}

// --- plain evaluation -------------------------------------------------------

TEST(ExprEval, LeavesAndEmptyOperators) {
    EXPECT_EQ(eval_ok(expr_ratio(1, 3)).re, 0.3333333333333333);
    EXPECT_EQ(eval_ok(expr_ratio(1, 0)).re, kInf);  // IEEE division, no error
    EXPECT_TRUE(std::isnan(eval_ok(expr_ratio(0, 0)).re));
    const ExprValue c = eval_ok(expr_complex(1.5, -2));
    EXPECT_EQ(c.re, 1.5);
    EXPECT_EQ(c.im, -2);
    EXPECT_EQ(eval_ok(S("x"), {{"x", 7.25}}).re, 7.25);
    const ExprValue empty_sum = eval_ok(expr_sum({}));
    EXPECT_EQ(empty_sum.re, 0);
    EXPECT_EQ(empty_sum.im, 0);
    EXPECT_EQ(eval_ok(expr_product({})).re, 1);
}

TEST(ExprEval, MissingSymbolFailsBothEvaluations) {
    const ExprNode tree = expr_sum({N(1), expr_product({N(2), S("x")})});
    const ExprResult<ExprValue> plain = eval_expr(tree, {{"y", 1}});
    EXPECT_FALSE(plain.ok);
    EXPECT_EQ(plain.error, "no value for x");
    const ExprResult<BoundedValue> bounded = eval_expr_bounded(tree, {{"y", 1}});
    EXPECT_FALSE(bounded.ok);
    EXPECT_EQ(bounded.error, "no value for x");
    // Names compare byte for byte; the empty name is a name like any other.
    EXPECT_EQ(eval_expr(S("X"), {{"x", 1}}).error, "no value for X");
    EXPECT_EQ(eval_ok(S(""), {{"", 4}}).re, 4);
}

TEST(ExprEval, FirstFailingOperandGivesTheError) {
    const ExprNode tree = expr_power(S("a"), S("b"));
    EXPECT_EQ(eval_expr(tree, {}).error, "no value for a");
    EXPECT_EQ(eval_expr(tree, {{"a", 2}}).error, "no value for b");
    EXPECT_EQ(eval_expr(expr_product({S("p"), S("q")}), {}).error, "no value for p");
}

TEST(ExprEval, ComplexProductsAndSums) {
    // (1 + 2i)(3 - i) = 5 + 5i; sums add component-wise.
    const ExprValue p = eval_ok(expr_product({expr_complex(1, 2), expr_complex(3, -1)}));
    EXPECT_EQ(p.re, 5);
    EXPECT_EQ(p.im, 5);
    const ExprValue s = eval_ok(expr_sum({expr_complex(1, 2), N(3), expr_complex(0, -5)}));
    EXPECT_EQ(s.re, 4);
    EXPECT_EQ(s.im, -3);
    // i * i is exactly -1 with a zero imaginary part.
    const ExprValue ii = eval_ok(expr_product({expr_complex(0, 1), expr_complex(0, 1)}));
    EXPECT_EQ(ii.re, -1);
    EXPECT_EQ(ii.im, 0);
}

TEST(ExprEval, CubeRoots) {
    const ExprNode cube_root = expr_power(S("x"), expr_ratio(1, 3));
    // A negative base gives the principal complex root, not -2.
    const ExprValue neg = eval_ok(cube_root, {{"x", -8}});
    EXPECT_NEAR(neg.re, 1.0, 1e-15);
    EXPECT_NEAR(neg.im, 1.7320508075688772, 1e-15);
    // A non-negative real base gives the exact real cube root.
    EXPECT_EQ(eval_ok(cube_root, {{"x", 8}}).re, 2.0);
    EXPECT_EQ(eval_ok(cube_root, {{"x", 8}}).im, 0.0);
    EXPECT_NEAR(eval_ok(expr_power(S("x"), expr_ratio(-1, 3)), {{"x", 27}}).re, 1.0 / 3.0, 1e-16);
    EXPECT_EQ(eval_ok(cube_root, {{"x", 0}}).re, 0.0);
    // Only exactly 1/3 and -1/3 written as a ratio take the cbrt path.
    const ExprValue two_thirds = eval_ok(expr_power(N(8), expr_ratio(2, 3)));
    EXPECT_NEAR(two_thirds.re, 4.0, 1e-14);
}

TEST(ExprEval, PowerSpecialCases) {
    struct Case {
        ExprNode base, exponent;
        double re, im;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {N(2), N(10), 1024, 0},
        {N(-2), N(3), -8, 0},               // integer exponent: real pow
        {N(0), N(-1), kInf, 0},             // pow(0, -1)
        {N(0), N(0.5), 0, 0},               // zero base, positive exponent
        {N(0), N(-0.5), kInf, 0},           // zero base, non-positive exponent
        {N(0), expr_complex(1, 1), 0, 0},   // zero base, complex exponent with re > 0
        {N(0), expr_complex(0, 1), nan, 0},  // ... with re <= 0
    };
    for (const Case& c : cases) {
        const ExprValue v = eval_ok(expr_power(c.base, c.exponent));
        if (std::isnan(c.re))
            EXPECT_TRUE(std::isnan(v.re));
        else
            EXPECT_EQ(v.re, c.re);
        EXPECT_EQ(v.im, c.im);
    }
    // (-4)^0.5 = 2i, through the complex logarithm.
    const ExprValue root = eval_ok(expr_power(N(-4), N(0.5)));
    EXPECT_NEAR(root.re, 0, 1e-15);
    EXPECT_NEAR(root.im, 2, 1e-15);
    // i^2 = -1 with a complex base.
    const ExprValue i2 = eval_ok(expr_power(expr_complex(0, 1), N(2)));
    EXPECT_NEAR(i2.re, -1, 1e-15);
    EXPECT_NEAR(i2.im, 0, 1e-15);
}

TEST(ExprEval, LogOfAPowerThatOverflows) {
    const ExprNode power = expr_power(N(10), N(400));
    EXPECT_EQ(eval_ok(power).re, kInf);
    const ExprValue l = eval_ok(F(ExprFunction::Log, power));
    EXPECT_EQ(l.re, 400 * std::log(10.0));
    EXPECT_NEAR(l.re, 921.0340371976183, 1e-12);
    EXPECT_EQ(l.im, 0);
    // A negative base falls back to the log of the complex power: ln 4 + i pi.
    const ExprValue neg = eval_ok(F(ExprFunction::Log, expr_power(N(-2), N(2))));
    EXPECT_NEAR(neg.re, std::log(4.0), 1e-15);
    EXPECT_EQ(neg.im, 0);
}

TEST(ExprEval, RealFunctions) {
    struct Case {
        ExprFunction f;
        double x, want;
    };
    const Case cases[] = {
        {ExprFunction::Sin, 0.5, std::sin(0.5)},     {ExprFunction::Cos, 0.5, std::cos(0.5)},
        {ExprFunction::Asin, 0.5, std::asin(0.5)},   {ExprFunction::Acos, -1, std::acos(-1.0)},
        {ExprFunction::Atan, 2, std::atan(2.0)},     {ExprFunction::Exp, 1, std::exp(1.0)},
        {ExprFunction::Expm1, 1e-10, std::expm1(1e-10)},
        {ExprFunction::Log, 10, std::log(10.0)},     {ExprFunction::Log1p, 1e-10, std::log1p(1e-10)},
        {ExprFunction::Abs, -3, 3},                  {ExprFunction::Sinh, 1, std::sinh(1.0)},
        {ExprFunction::Cosh, 1, std::cosh(1.0)},     {ExprFunction::Tanh, 1, std::tanh(1.0)},
        {ExprFunction::LambertW0, 1, 0.567143290409783873},
    };
    for (const Case& c : cases) {
        const ExprValue v = eval_ok(F(c.f, N(c.x)));
        EXPECT_NEAR(v.re, c.want, 1e-15 * std::fabs(c.want)) << expr_function_name(c.f);
        EXPECT_EQ(v.im, 0) << expr_function_name(c.f);
    }
    // tan goes through the complex quotient even for a real argument.
    EXPECT_NEAR(eval_ok(F(ExprFunction::Tan, N(1))).re, std::tan(1.0), 2e-16 * std::tan(1.0));
}

TEST(ExprEval, ComplexFunctions) {
    // exp(i pi) = -1.
    const ExprValue e = eval_ok(F(ExprFunction::Exp, expr_complex(0, M_PI)));
    EXPECT_EQ(e.re, -1);
    EXPECT_NEAR(e.im, 0, 1e-15);
    // log(-1) = i pi; log1p(-2) = log(-1).
    const ExprValue l = eval_ok(F(ExprFunction::Log, N(-1)));
    EXPECT_EQ(l.re, 0);
    EXPECT_EQ(l.im, M_PI);
    EXPECT_EQ(eval_ok(F(ExprFunction::Log1p, N(-2))).im, M_PI);
    // Abs of 3 + 4i.
    EXPECT_EQ(eval_ok(F(ExprFunction::Abs, expr_complex(3, 4))).re, 5);
    // The hyperbolic functions ignore the imaginary part.
    const ExprValue sh = eval_ok(F(ExprFunction::Sinh, expr_complex(1, 2)));
    EXPECT_EQ(sh.re, std::sinh(1.0));
    EXPECT_EQ(sh.im, 0);
    // asin and acos off [-1, 1] are complex; sin and cos take them back.
    for (double x : {2.0, -3.5}) {
        const ExprValue s = eval_ok(F(ExprFunction::Sin, F(ExprFunction::Asin, N(x))));
        EXPECT_NEAR(s.re, x, 1e-14);
        EXPECT_NEAR(s.im, 0, 1e-14);
        const ExprValue c = eval_ok(F(ExprFunction::Cos, F(ExprFunction::Acos, N(x))));
        EXPECT_NEAR(c.re, x, 1e-14);
        EXPECT_NEAR(c.im, 0, 1e-14);
    }
    // expm1 of a complex argument: exp(z) - 1.
    const ExprValue m = eval_ok(F(ExprFunction::Expm1, expr_complex(0, M_PI / 2)));
    EXPECT_NEAR(m.re, -1, 1e-15);
    EXPECT_NEAR(m.im, 1, 1e-15);
    // tan(i) = i tanh(1).
    const ExprValue t = eval_ok(F(ExprFunction::Tan, expr_complex(0, 1)));
    EXPECT_NEAR(t.re, 0, 1e-16);
    EXPECT_NEAR(t.im, std::tanh(1.0), 1e-15);
}

TEST(ExprEval, FunctionErrors) {
    EXPECT_EQ(eval_expr(F(ExprFunction::Atan, expr_complex(0, 1)), {}).error, "complex atan");
    EXPECT_EQ(eval_expr(F(ExprFunction::LambertW0, expr_complex(1, 1e-6)), {}).error,
              "LambertW of a complex number");
    // An imaginary part within 1e-12 of the scale counts as real.
    EXPECT_NEAR(eval_ok(F(ExprFunction::LambertW0, expr_complex(1, 1e-13))).re,
                0.567143290409783873, 1e-15);
    EXPECT_EQ(eval_expr(F(ExprFunction::LambertWm1, N(0.5)), {}).error,
              "the lower branch of LambertW is real only for -1/e <= x < 0");
    EXPECT_EQ(eval_expr(expr_call(ExprFunction::Sin, {}), {}).error, "no argument for sin");
    // Only the first argument is evaluated.
    EXPECT_EQ(eval_ok(expr_call(ExprFunction::Exp, {N(0), S("unset")})).re, 1);
}

TEST(ExprEval, TreesCopyDeeply) {
    ExprNode copy;
    {
        const ExprNode original = expr_power(expr_sum({S("x"), N(1)}), N(2));
        copy = original;
    }  // the original's children are gone; the copy owns its own
    EXPECT_EQ(eval_ok(copy, {{"x", 2}}).re, 9);
}

// --- Lambert W --------------------------------------------------------------

TEST(LambertW, ValuesOnBothBranches) {
    // mpmath 1.3.0, mp.dps = 30: lambertw(x, k).
    struct Case {
        double x;
        bool lower;
        double want;
    };
    const Case cases[] = {
        {1, false, 0.567143290409783873},  // the omega constant
        {-0.1, false, -0.11183255915896297182},
        {-0.1, true, -3.5771520639572971414},
        {-0.2, true, -2.5426413577735263328},
        {0.5, false, 0.35173371124919582602},
        {2.5, false, 0.95858635672870291217},
        {10, false, 1.7455280027406993831},
        {1e300, false, 684.24720862976084929},
        {1e-5, false, 9.9999000014999741519e-6},
        {-1e-300, true, -697.32277629546016097},
        // The series alone, within 2.3e-15 of -1/e: exact only when 1 + e x
        // is formed without cancelling its digits away.
        {-0.36787944117144, false, -0.99999988771640612313},
        {-0.36787944117144, true, -1.0000001122836022819},
    };
    for (const Case& c : cases) {
        const ExprResult<double> w = lambert_w(c.x, c.lower);
        ASSERT_TRUE(w.ok) << c.x << ": " << w.error;
        EXPECT_NEAR(w.value, c.want, 1e-15 * std::fabs(c.want)) << c.x << (c.lower ? " lower" : "");
    }
    // Near the branch point W is ill-conditioned (dW/dx = W / (x (1 + W)),
    // about 130 at -0.3678): the rounding of w e^w - x limits Halley's steps
    // to a few 1e-15.
    EXPECT_NEAR(lambert_w(-0.3678, false).value, -0.97936071495783051713, 1e-14);
    EXPECT_NEAR(lambert_w(-0.3678, true).value, -1.0209272394094254568, 1e-14);
}

TEST(LambertW, BranchPointZeroAndInfinity) {
    const double minus_inv_e = -0.36787944117144233;  // the double nearest -1/e
    EXPECT_EQ(lambert_w(minus_inv_e, false).value, -1.0);
    EXPECT_EQ(lambert_w(minus_inv_e, true).value, -1.0);
    EXPECT_TRUE(lambert_w(minus_inv_e, true).ok);
    // A few units in the last place below -1/e still round to the branch point.
    EXPECT_EQ(lambert_w(-0.3678794411714425, false).value, -1.0);
    EXPECT_EQ(lambert_w(0.0, false).value, 0.0);
    EXPECT_TRUE(lambert_w(0.0, false).ok);
    EXPECT_EQ(lambert_w(kInf, false).value, kInf);
}

TEST(LambertW, Errors) {
    struct Case {
        double x;
        bool lower;
        const char* error;
    };
    const Case cases[] = {
        {std::nan(""), false, "LambertW of NaN"},
        {-0.5, false, "LambertW below -1/e has no real value"},
        {-0.5, true, "LambertW below -1/e has no real value"},
        {-kInf, false, "LambertW below -1/e has no real value"},
        // Below -1/e by more than the rounding slack.
        {-0.36787944117145, false, "LambertW below -1/e has no real value"},
        {0.5, true, "the lower branch of LambertW is real only for -1/e <= x < 0"},
        {0.0, true, "the lower branch of LambertW is real only for -1/e <= x < 0"},
        {kInf, true, "the lower branch of LambertW is real only for -1/e <= x < 0"},
    };
    for (const Case& c : cases) {
        const ExprResult<double> w = lambert_w(c.x, c.lower);
        EXPECT_FALSE(w.ok) << c.x;
        EXPECT_EQ(w.error, c.error) << c.x;
    }
}

// --- bounded evaluation -----------------------------------------------------

TEST(ExprBounded, LeavesCarryTheirRepresentationError) {
    EXPECT_EQ(bounded_ok(N(-4)).err, 4 * kEps);
    EXPECT_EQ(bounded_ok(expr_complex(3, 4)).err, 5 * kEps);
    EXPECT_EQ(bounded_ok(S("x"), {{"x", 0.5}}).err, 0.5 * kEps);
    EXPECT_EQ(bounded_ok(expr_sum({})).err, 0);
    EXPECT_EQ(bounded_ok(expr_product({})).err, kEps);
}

TEST(ExprBounded, CancellationIsCoveredByTheBound) {
    // 0.1 + 0.2 - 0.3 is 5.55e-17 in doubles and 0 in decimals.
    const BoundedValue v = bounded_ok(expr_sum({N(0.1), N(0.2), N(-0.3)}));
    EXPECT_EQ(v.re, 0.1 + 0.2 - 0.3);
    EXPECT_GE(v.err, std::fabs(v.re));
    EXPECT_NEAR(v.err, 1.2 * kEps, 1e-30);
}

TEST(ExprBounded, ProductWithAZeroFactor) {
    // (1 - 1) has value 0 and error 4 eps; times 3 the error scales by 3.
    const ExprNode zero = expr_sum({N(1), N(-1)});
    EXPECT_EQ(bounded_ok(zero).err, 4 * kEps);
    const BoundedValue v = bounded_ok(expr_product({zero, N(3)}));
    EXPECT_EQ(v.re, 0);
    EXPECT_EQ(v.err, 12 * kEps);
    // Nonzero factors add relative errors: 2 * 3 = 6 with 3 eps relative.
    EXPECT_EQ(bounded_ok(expr_product({N(2), N(3)})).err, 6 * (kEps + (kEps + kEps)));
}

TEST(ExprBounded, Powers) {
    // 3^2: eps|w| + |w| (err_x |ln 3| + err_b |x| / |b|).
    const BoundedValue sq = bounded_ok(expr_power(N(3), N(2)));
    EXPECT_EQ(sq.re, 9);
    EXPECT_NEAR(sq.err, 9 * kEps + 9 * (2 * kEps * std::log(3.0) + 3 * kEps * 2 / 3), 1e-28);
    // An uncertain zero under a negative exponent is unbounded.
    const ExprNode zero = expr_sum({N(1), N(-1)});
    EXPECT_EQ(bounded_ok(expr_power(zero, N(-1))).err, kInf);
    // An uncertain zero under a positive exponent: err_b^x.
    const BoundedValue z2 = bounded_ok(expr_power(zero, N(2)));
    EXPECT_EQ(z2.re, 0);
    EXPECT_EQ(z2.err, std::pow(4 * kEps, 2.0));
    // An exact zero base stays exact.
    EXPECT_EQ(bounded_ok(expr_power(N(0), N(2))).err, 0);
    // The cube-root rule is plain evaluation's only: here 8^(1/3) is
    // pow(8, 1/3).
    const BoundedValue cr = bounded_ok(expr_power(N(8), expr_ratio(1, 3)));
    EXPECT_NEAR(cr.re, 2, 1e-15);
}

TEST(ExprBounded, Calls) {
    const BoundedValue s = bounded_ok(F(ExprFunction::Sin, N(1)));
    EXPECT_EQ(s.re, std::sin(1.0));
    EXPECT_EQ(s.err, kEps + 2 * kEps * std::sin(1.0));
    // At asin's singularity the square-root cap replaces eps / m.
    const BoundedValue a = bounded_ok(F(ExprFunction::Asin, N(1)));
    EXPECT_EQ(a.err, std::sqrt(2 * kEps) + 2 * kEps * (M_PI / 2));
    // Likewise LambertW at the branch point.
    const double x = -0.36787944117144233;
    const BoundedValue w = bounded_ok(F(ExprFunction::LambertW0, N(x)));
    EXPECT_EQ(w.re, -1);
    EXPECT_EQ(w.err, std::sqrt(5.43656365691809 * (kEps * -x)) + 2 * kEps);
    // exp magnifies by its value.
    const BoundedValue e = bounded_ok(F(ExprFunction::Exp, N(10)));
    EXPECT_NEAR(e.err, std::exp(10.0) * 10 * kEps + 2 * kEps * std::exp(10.0), 1e-20);
    // Errors of the call itself pass through.
    EXPECT_EQ(eval_expr_bounded(F(ExprFunction::Atan, expr_complex(0, 1)), {}).error,
              "complex atan");
    EXPECT_EQ(eval_expr_bounded(F(ExprFunction::LambertWm1, N(1)), {}).error,
              "the lower branch of LambertW is real only for -1/e <= x < 0");
}

}  // namespace

// What the analyses know about values that plain evaluation cannot give.
#include "qv-engine/src/expr/expr.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using namespace qv;

// The spacing of doubles just above 1, 2^-52. The error bounds expected below are multiples of it.
constexpr double kEps = 2.220446049250313e-16;
// Dividing by ln 10 turns the argument of exp into a decimal magnitude: 1000 / 2.302585 is about
// 434.29.
constexpr double kLn10 = 2.302585092994046;

ExprNode N(double x) { return expr_num(x); }
ExprNode S(const char* name) { return expr_symbol(name); }
ExprNode Pow(ExprNode b, ExprNode e) { return expr_power(std::move(b), std::move(e)); }
ExprNode Exp(ExprNode arg) { return expr_call(ExprFunction::Exp, {std::move(arg)}); }
// Negation is a product with -1, so it follows the product rules for sign and error and its bound
// includes the rounding of one multiplication.
ExprNode Neg(ExprNode x) { return expr_product({N(-1), std::move(x)}); }

// 10^400, beyond the double range.
ExprNode huge() { return Pow(N(10), N(400)); }
// 0.1 + 0.2 - 0.3: 5.55e-17 in doubles, 0 in decimals.
ExprNode cancelled() { return expr_sum({N(0.1), N(0.2), N(-0.3)}); }
// An exponent whose rounding error is large: 1e20 + 1 - 1e20.
ExprNode uncertain() { return expr_sum({N(1e20), N(1), N(-1e20)}); }

TEST(ExprValueKnown, Cases) {
    EXPECT_TRUE(expr_value_known(N(1), {}));
    EXPECT_TRUE(expr_value_known(N(0), {}));  // exactly zero
    EXPECT_TRUE(expr_value_known(expr_complex(0, 2), {}));
    // The value is 5.55e-17 but its bound is about 1.2 kEps, or 2.7e-16, so the true value may
    // well be zero.
    EXPECT_FALSE(expr_value_known(cancelled(), {}));  // error exceeds half the value
    EXPECT_FALSE(expr_value_known(expr_sum({N(1), N(-1)}), {}));  // zero, but not exactly
    EXPECT_FALSE(expr_value_known(huge(), {}));  // infinite
    EXPECT_FALSE(expr_value_known(S("x"), {}));  // fails
}

TEST(ExprMagnitude, BeyondTheDoubleRange) {
    struct Case {
        const char* what;
        ExprNode node;
        std::optional<double> magnitude;
    };
    // A magnitude is log10 of the absolute value, so -1000 gives 3 and zero has none. Products add
    // magnitudes, 400 - 500 = -100, which works even where a factor overflows. An overflowing sum
    // takes the magnitude of its largest term, but only if that term clearly dominates: 400
    // against 0 is enough, 400 against 390 is not, and an unset term rules out the comparison.
    const Case cases[] = {
        {"exp(1000)", Exp(N(1000)), 1000 / kLn10},
        {"1e300 + 1, plainly", expr_sum({N(1e300), N(1)}), 300},
        {"10^400 + 1, from the terms", expr_sum({huge(), N(1)}), 400},
        {"10^400 - 1", expr_sum({huge(), N(-1)}), 400},
        {"10^400 + 10^390: too close", expr_sum({huge(), Pow(N(10), N(390))}), std::nullopt},
        {"10^400 + 10^400: a tie", expr_sum({huge(), huge()}), std::nullopt},
        {"10^400 + x, x unset", expr_sum({huge(), S("x")}), std::nullopt},
        {"10^400 * 10^-500", expr_product({huge(), Pow(N(10), N(-500))}), -100},
        {"2 * 0", expr_product({N(2), N(0)}), std::nullopt},
        {"empty product", expr_product({}), 0},
        {"10^(i)", Pow(N(10), expr_complex(0, 1)), std::nullopt},
        {"0^2", Pow(N(0), N(2)), std::nullopt},
        {"exp(i)", Exp(expr_complex(0, 1)), std::nullopt},
        {"0", N(0), std::nullopt},
        {"x unset", S("x"), std::nullopt},
        {"-1000", N(-1000), 3},
    };
    for (const Case& c : cases) {
        const std::optional<double> m = expr_magnitude(c.node, {});
        // A mismatch ends the whole test here, because the comparison below dereferences both
        // optionals.
        ASSERT_EQ(m.has_value(), c.magnitude.has_value()) << c.what;
        if (m) {
            // The tolerance is relative for large magnitudes and never drops below 1e-12, so an
            // expected magnitude of 0 can still match.
            EXPECT_NEAR(*m, *c.magnitude, 1e-12 * std::fmax(1.0, std::fabs(*m))) << c.what;
        }
    }
}

TEST(ExprSign, Cases) {
    struct Case {
        const char* what;
        ExprNode node;
        std::optional<double> sign;
    };
    // The sign is 1 or -1, and nullopt where the value is zero, complex or undecided. Some signs
    // follow from structure alone: exp of an unset symbol and a positive base under an unset
    // exponent are both positive. A negative base needs a known integer exponent, whose parity
    // decides: 401 is odd, so (-10)^401 is negative although it overflows.
    const Case cases[] = {
        {"exp(1000)", Exp(N(1000)), 1},
        {"exp(x), x unset: positive without evaluation", Exp(S("x")), 1},
        {"(-2)^3", Pow(N(-2), N(3)), -1},
        {"(-2)^2", Pow(N(-2), N(2)), 1},
        {"(-2)^0.5", Pow(N(-2), N(0.5)), std::nullopt},
        {"(-2)^x, x unset", Pow(N(-2), S("x")), std::nullopt},
        {"(-10)^401", Pow(N(-10), N(401)), -1},
        {"2^x, x unset: a positive base", Pow(N(2), S("x")), 1},
        {"-(10^400)", Neg(huge()), -1},
        {"-(10^400) + 1", expr_sum({Neg(huge()), N(1)}), -1},
        {"1 - 10^400", expr_sum({N(1), Neg(huge())}), -1},
        {"10^400 - 10^400", expr_sum({huge(), Neg(huge())}), std::nullopt},
        {"3 - 5", expr_sum({N(3), N(-5)}), -1},
        {"2 * 0", expr_product({N(2), N(0)}), std::nullopt},
        {"empty product", expr_product({}), 1},
        {"0", N(0), std::nullopt},
        {"i", expr_complex(0, 1), std::nullopt},
        {"x unset", S("x"), std::nullopt},
        {"log(0.5)", expr_call(ExprFunction::Log, {N(0.5)}), -1},
    };
    for (const Case& c : cases) {
        const std::optional<double> s = expr_sign(c.node, {});
        ASSERT_EQ(s.has_value(), c.sign.has_value()) << c.what;
        if (s) {
            EXPECT_EQ(*s, *c.sign) << c.what;
        }
    }
}

TEST(ExprMagnitudeReliable, Cases) {
    struct Case {
        const char* what;
        ExprNode node;
        bool reliable;
    };
    // A magnitude is reliable when rounding errors in the operands cannot move it noticeably. In
    // the uncertain exponent each 1e20 alone carries an error of 1e20 * kEps, about 22204, which
    // would shift a power of ten by thousands of decades. Over base 1 the same error is multiplied
    // by log10(1) = 0 and does no harm.
    const Case cases[] = {
        {"10^400", huge(), true},
        {"10^(1e20 + 1 - 1e20)", Pow(N(10), uncertain()), false},
        {"10^x, x unset", Pow(N(10), S("x")), false},
        {"x^2, x unset", Pow(S("x"), N(2)), false},
        {"1^(1e20 + 1 - 1e20): no magnitude to move", Pow(N(1), uncertain()), true},
        {"exp(1000)", Exp(N(1000)), true},
        {"exp(1e20 + 1 - 1e20)", Exp(uncertain()), false},
        {"10^400 + 1", expr_sum({huge(), N(1)}), true},
        {"10^400 + 10^390", expr_sum({huge(), Pow(N(10), N(390))}), false},
        {"10^400 * exp(1000)", expr_product({huge(), Exp(N(1000))}), true},
        {"10^400 * x, x unset", expr_product({huge(), S("x")}), false},
        {"empty product", expr_product({}), true},
        {"1 - 1", expr_sum({N(1), N(-1)}), false},
        {"2.5", N(2.5), true},
    };
    for (const Case& c : cases) EXPECT_EQ(expr_magnitude_reliable(c.node, {}), c.reliable) << c.what;
}

TEST(ExprUsesLog1p, FindsTheCallAnywhere) {
    const ExprNode l1p = expr_call(ExprFunction::Log1p, {S("x")});
    EXPECT_TRUE(expr_uses_log1p(l1p));
    // The call sits in an exponent, inside a sum and then a product, so the search has to descend
    // through each kind of operator.
    EXPECT_TRUE(expr_uses_log1p(Pow(N(2), expr_sum({N(1), expr_product({N(3), l1p})}))));
    EXPECT_TRUE(expr_uses_log1p(expr_call(ExprFunction::Exp, {N(0), l1p})));  // any argument
    EXPECT_FALSE(expr_uses_log1p(
        Pow(expr_call(ExprFunction::Log, {S("x")}), expr_sum({N(1), expr_product({})}))));
}

TEST(EvalTermsWith, SetsTheSymbolAndSumsTheBounds) {
    const std::vector<ExprNode> terms{S("x"), Neg(S("y")), N(-1)};
    // x is added, y keeps its value.
    const auto r = eval_terms_with(terms, {{"y", 2}}, "x", 5);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->first, 2);
    // The terms' own bounds are added: 5 kEps for x, 2 * 3 kEps for the product -1 * y and kEps
    // for -1, 12 kEps in all. Nothing is added for rounding the outer sum.
    EXPECT_EQ(r->second, 5 * kEps + 2 * (kEps + kEps + kEps) + kEps);
    // A value already present is replaced.
    EXPECT_EQ(eval_terms_with(terms, {{"x", 100}, {"y", 2}}, "x", 3)->first, 0);
    // A term that fails, is complex or is not finite gives none.
    EXPECT_FALSE(eval_terms_with(terms, {}, "x", 5).has_value());
    EXPECT_FALSE(eval_terms_with({S("x"), expr_complex(1, 1)}, {}, "x", 5).has_value());
    EXPECT_FALSE(eval_terms_with({S("x"), huge()}, {}, "x", 5).has_value());
    // No terms is a valid sum of 0 with bound 0, distinct from the nullopt of a failing term.
    const auto empty = eval_terms_with({}, {}, "x", 5);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->first, 0);
    EXPECT_EQ(empty->second, 0);
}

}  // namespace

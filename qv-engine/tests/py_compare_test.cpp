/*
 * Pins down the comparison and conversion rules of runtime values with tables of operands and
 * expected outcomes. value_eq answers with a plain bool, while value_cmp returns a result that
 * holds either an order or an error and must be checked before it is read. The number rows stress
 * the places where exact integers and fractions meet doubles. The later tests cover truth,
 * conversion to and from doubles, and iteration into a vector.
 */
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/tests/py_show.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qv {
namespace {

using test::big;
using test::frac;
using test::pow2;

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(PyCompare, Equality) {
    struct Case {
        PyValue a, b;
        bool equal;
    };
    // Numbers compare by value across kinds: 1/2 equals 0.5, but 1/10 differs from 0.1 because
    // that double is really 3602879701896397/36028797018963968. A list and a tuple with equal
    // items still differ, and neither dict nor set equality depends on order. NaN is unequal to
    // itself, also as one part of a complex number.
    const Case cases[] = {
        {py_int(1), py_float(1.0), true},
        {py_bool(true), py_int(1), true},
        {frac(1, 2), py_float(0.5), true},
        {py_float(0.1 + 0.2), py_float(0.3), false},
        {frac(1, 10), py_float(0.1), false},
        // The Int is rounded to a double first; a BigInt is compared exactly.
        {py_int(9007199254740993), py_float(9007199254740992.0), true},
        {big(pow2(64) + 1), py_float(18446744073709551616.0), false},
        {big(pow2(64)), py_float(18446744073709551616.0), true},
        {py_float(kNan), py_float(kNan), false},
        {py_list({py_int(1), py_int(2)}), py_list({py_int(1), py_int(2)}), true},
        {py_list({py_int(1), py_int(2)}), py_tuple({py_int(1), py_int(2)}), false},
        {py_dict({{py_int(1), py_int(2)}, {py_int(3), py_int(4)}}),
         py_dict({{py_int(3), py_int(4)}, {py_int(1), py_int(2)}}), true},
        {py_dict({{py_int(1), py_int(2)}}), py_dict({{py_int(1), py_int(3)}}), false},
        {set_value_new({py_int(1), py_int(2)}), set_value_new({py_int(2), py_int(1)}), true},
        {py_complex(1, 0), py_int(1), true},
        {py_float(1.0), py_complex(1, 0), true},
        {py_complex(1, kNan), py_complex(1, kNan), false},
        {py_none(), py_int(0), false},
        {py_str("a"), py_list({py_str("a")}), false},
        {py_str("ab"), py_str("ab"), true},
        {py_float(kInf), big(pow2(2000)), false},
        {frac(4, 2), py_int(2), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(value_eq(c.a, c.b), c.equal) << value_repr(c.a) << " == " << value_repr(c.b);
        // The swapped call guards against a rule that exists for just one order of the two kinds.
        EXPECT_EQ(value_eq(c.b, c.a), c.equal) << value_repr(c.b) << " == " << value_repr(c.a);
    }
    PyValue f = function_value_new([](const PyValue*, std::size_t) -> PyResult { return py_none(); });
    // Even the same function value is not equal to itself, so there is no shortcut for identical
    // operands here.
    EXPECT_FALSE(value_eq(f, f));
}

TEST(PyCompare, Order) {
    struct Case {
        PyValue a, b;
        int order;  // -1, 0, 1
    };
    // Sequences are decided by their first unequal items, so (2,) is above (1, 9); when one runs
    // out first, the shorter is less. 1/3 is above 0.3333333333333333 because that double is
    // 6004799503160661/2^54, a little under a third.
    const Case cases[] = {
        {py_int(1), py_bool(true), 0},
        {py_int(-3), py_float(-2.5), -1},
        {big(pow2(64)), py_int(5), 1},
        {big(-pow2(64)), py_float(-kInf), 1},
        {frac(1, 3), py_float(0.3333333333333333), 1},
        {py_list({py_int(1), py_int(2)}), py_list({py_int(1), py_int(2), py_int(0)}), -1},
        {py_tuple({py_int(2)}), py_tuple({py_int(1), py_int(9)}), 1},
        {py_str("B"), py_str("a"), -1},
        {py_str("ab"), py_str("abc"), -1},
        {py_str("b"), py_str("b"), 0},
    };
    for (const Case& c : cases) {
        auto r = value_cmp(c.a, c.b);
        ASSERT_TRUE(r.ok()) << value_repr(c.a) << " <> " << value_repr(c.b);
        EXPECT_EQ(static_cast<int>(r.value()), c.order) << value_repr(c.a) << " <> " << value_repr(c.b);
    }
}

TEST(PyCompare, OrderFailures) {
    struct Case {
        PyValue a, b;
        const char* debug;
    };
    // NaN gives Unsupported whichever side it is on, while kinds without an order give Type. In
    // the first tuple pair the equal 1s are passed over and the error comes from comparing "a"
    // with 2.
    const Case cases[] = {
        {py_float(kNan), py_int(1), "Unsupported(\"nan\")"},
        {py_int(1), py_float(kNan), "Unsupported(\"nan\")"},
        {big(pow2(70)), py_float(kNan), "Unsupported(\"nan\")"},
        {py_complex(0, 1), py_int(1), "Type(\"'<' not supported\")"},
        {py_complex(0, 1), big(pow2(70)), "Type(\"unsupported operand for <\")"},
        {py_tuple({py_int(1), py_str("a")}), py_tuple({py_int(1), py_int(2)}), "Type(\"'<' not supported\")"},
        {py_list({py_int(1)}), py_tuple({py_int(1)}), "Type(\"'<' not supported\")"},
        {py_str("a"), py_int(1), "Type(\"'<' not supported\")"},
        {py_none(), py_none(), "Type(\"'<' not supported\")"},
    };
    for (const Case& c : cases) {
        auto r = value_cmp(c.a, c.b);
        ASSERT_TRUE(r.is_error()) << value_repr(c.a) << " <> " << value_repr(c.b);
        EXPECT_EQ(error_debug(r.error()), c.debug) << value_repr(c.a) << " <> " << value_repr(c.b);
    }
}

TEST(PyCompare, Truth) {
    struct Case {
        PyValue v;
        bool truth;
    };
    // Containers and strings are judged by length alone, so "0" and [0] are true. A number is
    // false when it equals zero, which makes -0.0 false and NaN true; a complex number needs both
    // parts zero to be false.
    const Case cases[] = {
        {py_none(), false},         {py_float(0.0), false},       {py_float(-0.0), false},
        {py_str(""), false},        {py_list({}), false},         {dict_value_new({}), false},
        {set_value_new({}), false}, {py_tuple({}), false},        {py_complex(0, 0), false},
        {frac(0, 5), false},        {py_int(0), false},           {py_bool(false), false},
        {py_float(kNan), true},     {py_str("0"), true},          {py_list({py_int(0)}), true},
        {py_complex(0, kNan), true}, {big(pow2(80)), true},       {frac(1, 5), true},
    };
    for (const Case& c : cases) EXPECT_EQ(value_truthy(c.v), c.truth) << value_repr(c.v);
}

TEST(PyCompare, ToFloat) {
    // 2^1023 is the largest power of two a double can hold; 2^1024 must be reported as Overflow,
    // not turned into infinity.
    EXPECT_EQ(to_float(big(pow2(1023))).value(), std::ldexp(1.0, 1023));
    auto overflow = to_float(big(pow2(1024)));
    ASSERT_TRUE(overflow.is_error());
    EXPECT_EQ(overflow.error().kind, PyErrorKind::Overflow);
    // Rounds to nearest (ties to even), never truncates.
    EXPECT_EQ(to_float(big(pow2(64) + pow2(11) + 1)).value(), 18446744073709555712.0);
    // Doubles just above 2^64 are 4096 apart, and 2^11 is exactly half of that, so this tie goes
    // down to the even neighbour, 2^64. The extra 1 in the check above tips it up to 2^64 + 4096.
    EXPECT_EQ(to_float(big(pow2(64) + pow2(11))).value(), 18446744073709551616.0);
    EXPECT_EQ(to_float(big(-(pow2(65) - 1))).value(), -36893488147419103232.0);
    // Just below 2^1024 still rounds up to it: Overflow.
    EXPECT_TRUE(to_float(big(pow2(1024) - 1)).is_error());
    EXPECT_EQ(to_float(frac(1, 3)).value(), 1.0 / 3.0);
    EXPECT_EQ(to_float(frac(-2, 3)).value(), -2.0 / 3.0);
    EXPECT_EQ(to_float(fraction_value_new(mpq_class(mpz_class(1), pow2(1074)))).value(),
              std::numeric_limits<double>::denorm_min());
    // Halfway below the smallest subnormal rounds to even (zero); just above, up.
    EXPECT_EQ(to_float(fraction_value_new(mpq_class(mpz_class(1), pow2(1075)))).value(), 0.0);
    // 3/2^1076 is 0.75 of the smallest subnormal, 2^-1074, so it is nearer to that than to zero.
    EXPECT_EQ(to_float(fraction_value_new(mpq_class(mpz_class(3), pow2(1076)))).value(),
              std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(to_float(py_bool(true)).value(), 1.0);
    auto text = to_float(py_str("1"));
    ASSERT_TRUE(text.is_error());
    EXPECT_EQ(error_debug(text.error()), "Type(\"a number is required\")");
}

TEST(PyCompare, FractionFromFloat) {
    EXPECT_EQ(fraction_from_float(0.75).value(), mpq_class(3, 4));
    // The fraction is the double's exact value, not the decimal 1/10, hence a denominator of 2^55.
    EXPECT_EQ(fraction_from_float(0.1).value().get_den(), pow2(55));
    EXPECT_EQ(fraction_from_float(-0.0).value(), mpq_class(0));
    EXPECT_EQ(fraction_from_float(-6.0).value(), mpq_class(-6));
    EXPECT_EQ(fraction_from_float(std::numeric_limits<double>::denorm_min()).value(),
              mpq_class(mpz_class(1), pow2(1074)));
    auto nan = fraction_from_float(kNan);
    ASSERT_TRUE(nan.is_error());
    EXPECT_EQ(error_debug(nan.error()), "Value(\"cannot convert NaN to integer ratio\")");
    auto inf = fraction_from_float(-kInf);
    ASSERT_TRUE(inf.is_error());
    EXPECT_EQ(inf.error().kind, PyErrorKind::Overflow);
}

TEST(PyCompare, IterToVec) {
    // The text is six bytes but five characters: the bytes C3 A9 must stay together as one item.
    auto chars = value_iter_to_vec(py_str("h\xC3\xA9llo"));
    ASSERT_TRUE(chars.ok());
    ASSERT_EQ(chars.value().size(), 5u);
    EXPECT_EQ(chars.value()[1].as_str(), "\xC3\xA9");
    // Iterating a dict yields its keys, in insertion order, without the values.
    EXPECT_EQ(value_repr(list_value_new(value_iter_to_vec(
                  py_dict({{py_str("k"), py_int(1)}, {py_int(2), py_int(3)}})).take())),
              "['k', 2]");
    auto five = value_iter_to_vec(py_int(5));
    ASSERT_TRUE(five.is_error());
    EXPECT_EQ(error_debug(five.error()), "Type(\"object is not iterable\")");
}

}  // namespace
}  // namespace qv

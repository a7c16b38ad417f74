// The difference of two output values, the debug form of errors and the text
// of residuals.
#include "geospatial-analytics/src/procedures/framework/result_difference.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/text.hpp"

namespace geo {
namespace {

using namespace qv;

// Serves both as an input and as the expected result for two values that do not match at all.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Numbers differ by |a - b| over the larger magnitude, so 100 against 101 gives 1/101. Matching
// values give 0 and values that cannot be matched give infinity. A sequence takes the largest
// difference among its pairs, and sequences of unequal length do not match.
TEST(ResultDifference, Cases) {
    struct Case {
        PyValue a;
        PyValue b;
        // Compared exactly, without a tolerance, so the table writes the same double arithmetic:
        // (3.3 - 3) / 3.3 and not a rounded decimal.
        double expected;
    };
    // Against 0, 1e-16 counts as equal but 1e-15 does not: there the difference is 1e-15 / 1e-15 =
    // 1. With 1e308 and -1e308 the subtraction itself overflows to infinity. The last row pairs a
    // complex number with an integer too large for a double: the result is infinity and no
    // overflow error, because the first operand settles it.
    const Case cases[] = {
        // Relative difference against the larger magnitude, either order.
        {py_float(100), py_float(101), 1.0 / 101},
        {py_float(101), py_float(100), 1.0 / 101},
        {py_int(-3), py_float(-4.5), 1.5 / 4.5},
        {py_int(2), py_float(2.0), 0},
        {py_float(-0.0), py_float(0.0), 0},
        {fraction_value_new(mpq_class(1, 2)), py_float(0.5), 0},
        // The magnitude floor is strict.
        {py_int(0), py_float(1e-16), 0},
        {py_int(0), py_float(1e-15), 1},
        {py_int(0), py_float(1e-12), 1},
        {py_float(1e308), py_float(-1e308), kInf},
        // Non-finite floats agree only with the same infinity.
        {py_float(kInf), py_float(kInf), 0},
        {py_float(kInf), py_float(-kInf), kInf},
        {py_float(kNaN), py_float(kNaN), kInf},
        {py_float(kNaN), py_float(1.0), kInf},
        // Exact kinds.
        {py_bool(true), py_int(1), 0},
        {py_bool(true), py_bool(false), kInf},
        {py_str("a"), py_str("a"), 0},
        {py_str("3"), py_int(3), kInf},
        {py_none(), py_none(), 0},
        {py_none(), py_int(0), kInf},
        // Sequences, a list against a tuple like two lists.
        {py_list({py_int(1), py_int(2)}), py_tuple({py_int(1), py_int(2)}), 0},
        {py_list({py_int(1), py_int(2)}), py_list({py_int(1), py_int(2), py_int(3)}), kInf},
        {py_list({}), py_list({}), 0},
        {py_list({py_int(1)}), py_int(1), kInf},
        {py_int(1), py_tuple({py_int(1)}), kInf},
        {py_list({py_int(1), py_list({py_int(2), py_int(3)})}),
         py_list({py_int(1), py_list({py_int(2), py_float(3.3)})}), (3.3 - 3) / 3.3},
        {py_list({py_float(1), py_str("N")}), py_list({py_float(1), py_str("S")}), kInf},
        // No float conversion: unmatched even when equal.
        {py_dict({{py_str("a"), py_int(1)}}), py_dict({{py_str("a"), py_int(1)}}), kInf},
        {py_complex(1, 2), py_complex(1, 2), kInf},
        {set_value_new({py_int(1)}), set_value_new({py_int(1)}), kInf},
        {py_complex(1, 2), int_value_from_bigint(mpz_class(1) << 1100), kInf},  // `a` fails first
    };
    for (const Case& c : cases) {
        PyResultOf<double> d = result_difference(c.a, c.b);
        // Stops the test at the first error, since the next line reads a value that an error
        // result does not hold.
        ASSERT_TRUE(d.ok()) << value_repr(c.a) << " vs " << value_repr(c.b);
        EXPECT_EQ(d.value(), c.expected) << value_repr(c.a) << " vs " << value_repr(c.b);
    }
}

TEST(ResultDifference, ConversionOverflowIsPassedOn) {
    // 2^1100 is an exact integer, but the largest double lies just below 2^1024, so converting it
    // to a float must overflow.
    PyValue huge = int_value_from_bigint(mpz_class(1) << 1100);
    // Covers the large value on either side and inside a list. In the list the first pair, 0 and
    // 0, matches, so the error has to come out of the second pair and must not turn into an
    // infinite difference.
    for (auto [a, b] : {std::pair{huge, py_float(1.0)}, std::pair{py_float(1.0), huge},
                        std::pair{py_list({py_int(0), huge}), py_list({py_int(0), py_float(1.0)})}}) {
        PyResultOf<double> d = result_difference(a, b);
        ASSERT_TRUE(d.is_error());
        EXPECT_EQ(d.error().kind, PyErrorKind::Overflow);
    }
}

// The comparison's -, < and / count against the thread's work limit like
// the procedures' own arithmetic.
TEST(ResultDifference, CountsWorkSteps) {
    struct Case {
        PyValue a;
        PyValue b;
        std::uint64_t steps;
    };
    // The second operand is tested for being tiny only if the first one is, hence 5 steps for
    // 1e-16 against 1 but 4 the other way round. Infinities and strings need no counted
    // arithmetic. In the list row, 1 against 1 stops after the subtraction (1), 2 against 3 takes
    // the full 4, and finding the maximum adds 2, which makes 7.
    const Case cases[] = {
        {py_float(100), py_float(101), 4},                // -, <, the larger, /
        {py_int(2), py_float(2.0), 1},                    // - only: equal
        {py_int(0), py_float(1e-16), 3},                  // -, <, <: both tiny
        {py_float(1e-16), py_float(1), 5},                // -, <, <, the larger, /
        {py_float(1), py_float(1e-16), 4},                // the second < is not asked
        {py_float(kInf), py_float(kInf), 0},
        {py_str("a"), py_str("a"), 0},
        {py_list({py_int(1), py_int(2)}), py_list({py_int(1), py_int(3)}), 1 + 4 + 2},  // pairs, then the maximum
    };
    for (const Case& c : cases) {
        // The counter keeps growing from case to case, so only the increase across one call is
        // compared.
        std::uint64_t before = work_limit_state().work_steps;
        ASSERT_TRUE(result_difference(c.a, c.b).ok());
        EXPECT_EQ(work_limit_state().work_steps - before, c.steps) << value_repr(c.a) << " vs " << value_repr(c.b);
    }
    // Comparing 100 with 101 takes 4 steps, one more than this limit allows. It is declared after
    // the loop so that the counts above are taken without it.
    GovernedWork governed(3);
    PyResultOf<double> d = result_difference(py_float(100), py_float(101));
    ASSERT_TRUE(d.is_error());
    EXPECT_EQ(fmt_debug_py_error(d.error()), "Unsupported(\"work limit\")");
}

// Kinds without a message print as a bare name, the others as the name with the message quoted in
// parentheses.
TEST(ResultDifference, DebugFormOfErrors) {
    EXPECT_EQ(fmt_debug_py_error(zero_division_error()), "ZeroDivision");
    EXPECT_EQ(fmt_debug_py_error(overflow_error()), "Overflow");
    EXPECT_EQ(fmt_debug_py_error(index_error()), "Index");
    EXPECT_EQ(fmt_debug_py_error(type_error("a number is required")), "Type(\"a number is required\")");
    EXPECT_EQ(fmt_debug_py_error(key_error("'lat'")), "Key(\"'lat'\")");
    // The newline, the double quotes and the backslash each come out escaped, and the C++ literal
    // escapes that text once more. Single quotes, as in the key error above, stay as they are.
    EXPECT_EQ(fmt_debug_py_error(value_error("two\nlines \"q\" \\")), "Value(\"two\\nlines \\\"q\\\" \\\\\")");
    EXPECT_EQ(fmt_debug_py_error(unsupported_error("work limit")), "Unsupported(\"work limit\")");
    EXPECT_EQ(fmt_debug_py_error(other_error("")), "Other(\"\")");
}

// Residuals print in plain decimals at every size, with no exponent and no trailing ".0" on whole
// numbers.
TEST(ResultDifference, ResidualText) {
    struct Case {
        double residual;
        const char* text;
    };
    // The neighbour of 1e-9 needs many more digits than 1e-9 itself, which shows that the text
    // keeps adjacent doubles apart. 1e22 is written out in full, and the two non-finite values
    // have fixed spellings, "inf" and "NaN".
    const Case cases[] = {
        {0, "0"},
        {1, "1"},
        {3.5, "3.5"},
        {1.5e-7, "0.00000015"},
        {1e-9, "0.000000001"},
        {std::nextafter(1e-9, 1.0), "0.0000000010000000000000003"},
        {1.0 / 101, "0.009900990099009901"},
        {1e22, "10000000000000000000000"},
        {123.25, "123.25"},
        {kInf, "inf"},
        {kNaN, "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(residual_text(c.residual), c.text);
}

}  // namespace
}  // namespace geo

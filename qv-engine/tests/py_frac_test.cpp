/*
 * Checks the two ways to build an exact fraction: fraction_new, which takes one or two runtime
 * values, and fraction_from_decimal_str, which reads a text. Results come out reduced, with the
 * sign on the numerator. Outcomes are compared as text, so values and errors can share one table.
 */
#include "qv-engine/src/py/pyfrac.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/tests/py_show.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace qv {
namespace {

using test::big;
using test::frac;
using test::pow2;
using test::show;

// fraction_new takes a pointer and a count, and the count picks the form: one value is converted,
// two are divided.
std::string make(std::vector<PyValue> args) { return show(fraction_new(args.data(), args.size())); }

TEST(PyFraction, Constructor) {
    struct Case {
        const char* what;
        std::vector<PyValue> args;
        const char* expected;
    };
    // The pair form refuses Float and Str, although each of them works as a single argument. 6/-4
    // becomes -3/2, and 1/2 over 3/4 becomes 2/3. A single Float is converted exactly, so 0.1
    // gives its binary value and not 1/10.
    const Case cases[] = {
        {"6/4", {py_int(6), py_int(4)}, "Fraction(3, 2)"},
        {"-6/4", {py_int(-6), py_int(4)}, "Fraction(-3, 2)"},
        {"6/-4", {py_int(6), py_int(-4)}, "Fraction(-3, 2)"},
        {"0/5", {py_int(0), py_int(5)}, "Fraction(0, 1)"},
        {"Fraction over Fraction", {frac(1, 2), frac(3, 4)}, "Fraction(2, 3)"},
        {"BigInt over Bool", {big(pow2(64)), py_bool(true)}, "Fraction(18446744073709551616, 1)"},
        {"1/0", {py_int(1), py_int(0)}, "ZeroDivision"},
        {"Float in the pair form", {py_float(1.5), py_int(2)}, "Type(\"unsupported operand for Fraction\")"},
        {"Str in the pair form", {py_int(1), py_str("2")}, "Type(\"unsupported operand for Fraction\")"},
        {"3", {py_int(3)}, "Fraction(3, 1)"},
        {"True", {py_bool(true)}, "Fraction(1, 1)"},
        {"0.5", {py_float(0.5)}, "Fraction(1, 2)"},
        {"0.1 exactly", {py_float(0.1)}, "Fraction(3602879701896397, 36028797018963968)"},
        {"NaN", {py_float(std::numeric_limits<double>::quiet_NaN())},
         "Value(\"cannot convert NaN to integer ratio\")"},
        {"infinity", {py_float(-std::numeric_limits<double>::infinity())}, "Overflow"},
        {"None", {py_none()}, "Type(\"argument should be a string or a Rational instance\")"},
        {"a text", {py_str(" -3/6\n")}, "Fraction(-1, 2)"},
    };
    for (const Case& c : cases) EXPECT_EQ(make(c.args), c.expected) << c.what;
}

TEST(PyFraction, FromText) {
    struct Case {
        const char* text;
        const char* expected;  // the rational as n/d, or the error's debug form
    };
    // The limit of 100000 applies to the exponent after the digits behind the point are taken off:
    // 0.000001e100005 gives 100005 - 6 = 99999 and passes, 0.5e-100000 gives -100001 and fails. A
    // sign may stand before the numerator but not the denominator, and a point needs digits on at
    // least one side. Errors quote the text as given, outer spaces included.
    const Case cases[] = {
        {" 3/4 ", "3/4"},
        {"\u00a03/4\u2003", "3/4"},  // Unicode white space around it
        {"-3/6", "-1/2"},
        {"+3/6", "1/2"},
        {"1.25", "5/4"},
        {"-.5", "-1/2"},
        {"5.", "5"},
        {"1e3", "1000"},
        {"1.5E-2", "3/200"},
        {"0.50", "1/2"},
        {"007", "7"},
        {"-0", "0"},
        {"0.000001e100005", ""},  // k = 99,999: accepted (checked below)
        {"3/0", "ZeroDivision"},
        {"1e100001", "Unsupported(\"a decimal exponent beyond 100000\")"},
        {"1e-100001", "Unsupported(\"a decimal exponent beyond 100000\")"},
        {"0.5e-100000", "Unsupported(\"a decimal exponent beyond 100000\")"},
        {"1e99999999999999999999", "Value(\"Invalid literal for Fraction: '1e99999999999999999999'\")"},
        {"3/-4", "Value(\"Invalid literal for Fraction: '3/-4'\")"},
        {"1 / 2", "Value(\"Invalid literal for Fraction: '1 / 2'\")"},
        {"1/2/3", "Value(\"Invalid literal for Fraction: '1/2/3'\")"},
        {"/2", "Value(\"Invalid literal for Fraction: '/2'\")"},
        {"1.5/2", "Value(\"Invalid literal for Fraction: '1.5/2'\")"},
        {"1e", "Value(\"Invalid literal for Fraction: '1e'\")"},
        {"1e+", "Value(\"Invalid literal for Fraction: '1e+'\")"},
        {"e5", "Value(\"Invalid literal for Fraction: 'e5'\")"},
        {".", "Value(\"Invalid literal for Fraction: '.'\")"},
        {"", "Value(\"Invalid literal for Fraction: ''\")"},
        {"+-1", "Value(\"Invalid literal for Fraction: '+-1'\")"},
        {"1_000", "Value(\"Invalid literal for Fraction: '1_000'\")"},
        {"inf", "Value(\"Invalid literal for Fraction: 'inf'\")"},
        {"1.2.3", "Value(\"Invalid literal for Fraction: '1.2.3'\")"},
        {" 1 2 ", "Value(\"Invalid literal for Fraction: ' 1 2 '\")"},
    };
    for (const Case& c : cases) {
        auto q = fraction_from_decimal_str(c.text);
        // get_str leaves out a denominator of 1, which is why whole results are expected as 5 and
        // not 5/1.
        std::string got = q.ok() ? q.value().get_str() : error_debug(q.error());
        // This row is checked as a number because its text would be 100,000 digits long; the
        // continue below keeps its empty expected text from being compared.
        if (std::string(c.text) == "0.000001e100005") {
            ASSERT_TRUE(q.ok()) << got;
            mpz_class ten_k;
            mpz_ui_pow_ui(ten_k.get_mpz_t(), 10, 99999);
            EXPECT_EQ(q.value(), mpq_class(ten_k));
            continue;
        }
        EXPECT_EQ(got, c.expected) << "'" << c.text << "'";
    }
}

}  // namespace
}  // namespace qv

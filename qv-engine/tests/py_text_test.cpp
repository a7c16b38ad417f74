/*
 * Checks how values turn into text: str_repr for quoted strings, value_repr and value_str for
 * whole values, and bigint_to_decimal for large integers. In these tables value_str differs from
 * value_repr for a text or a fraction at the top level, while strings inside a container keep
 * their quotes. The last test walks the edge of the 4300-digit limit.
 */
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qv {
namespace {

TEST(PyText, StrRepr) {
    struct Case {
        const char* text;
        const char* repr;
    };
    // Single quotes are the default; double quotes are used if the text has a single quote and no
    // double one, and with both kinds the single one is escaped. Control characters without a
    // short escape get two hex digits, and the UTF-8 letters pass through unchanged.
    const Case cases[] = {
        {"abc", "'abc'"},
        {"it's", "\"it's\""},
        {"it's \"x\"", "'it\\'s \"x\"'"},
        {"say \"x\"", "'say \"x\"'"},
        {"a\nb\tc\rd", "'a\\nb\\tc\\rd'"},
        {"back\\slash", "'back\\\\slash'"},
        {"\x1b[0m", "'\\x1b[0m'"},
        {"\x7f", "'\\x7f'"},
        {"caf\xC3\xA9 \xCE\xB1", "'caf\xC3\xA9 \xCE\xB1'"},
        {"", "''"},
    };
    for (const Case& c : cases) EXPECT_EQ(str_repr(c.text), c.repr) << c.text;
    // The explicit length keeps the zero byte, where a C string would end after the a.
    EXPECT_EQ(str_repr(std::string_view("a\0b", 3)), "'a\\x00b'");
}

TEST(PyText, ReprAndStrOfValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        PyValue v;
        const char* repr;
        const char* str;
    };
    // A complex number drops a real part of +0.0 but shows -0.0, so the sign of zero survives, and
    // whole parts lose their .0. A one-item tuple needs its comma, and an empty set is set()
    // because {} is the dict.
    const Case cases[] = {
        {py_none(), "None", "None"},
        {py_bool(false), "False", "False"},
        {py_int(-42), "-42", "-42"},
        {py_float(2.5), "2.5", "2.5"},
        {py_float(1e16), "1e+16", "1e+16"},
        {py_str("a'b"), "\"a'b\"", "a'b"},
        {py_tuple({py_int(1)}), "(1,)", "(1,)"},
        {py_tuple({}), "()", "()"},
        {py_tuple({py_int(1), py_str("x")}), "(1, 'x')", "(1, 'x')"},
        {set_value_new({}), "set()", "set()"},
        {set_value_new({py_int(3), py_int(1)}), "{3, 1}", "{3, 1}"},
        {dict_value_new({}), "{}", "{}"},
        {py_dict({{py_str("k"), py_list({py_none()})}}), "{'k': [None]}", "{'k': [None]}"},
        {py_list({py_int(1), py_str("a"), py_none()}), "[1, 'a', None]", "[1, 'a', None]"},
        {py_complex(0.0, 1.0), "1j", "1j"},
        {py_complex(-0.0, 1.0), "(-0+1j)", "(-0+1j)"},
        {py_complex(1.0, -0.0), "(1-0j)", "(1-0j)"},
        {py_complex(1.5, 2.0), "(1.5+2j)", "(1.5+2j)"},
        {py_complex(0.0, -2.0), "-2j", "-2j"},
        {py_complex(0.0, nan), "nanj", "nanj"},
        {py_complex(1.0, nan), "(1+nanj)", "(1+nanj)"},
        {py_complex(inf, -inf), "(inf-infj)", "(inf-infj)"},
        {fraction_value_new(mpq_class(3, 4)), "Fraction(3, 4)", "3/4"},
        {fraction_value_new(mpq_class(-4, 2)), "Fraction(-2, 1)", "-2"},
        {function_value_new([](const PyValue*, std::size_t) -> PyResult { return py_none(); }), "<function>",
         "<function>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(value_repr(c.v), c.repr);
        EXPECT_EQ(value_str(c.v), c.str);
    }
}

TEST(PyText, BigIntegerDigitLimit) {
    mpz_class two_14284;
    mpz_ui_pow_ui(two_14284.get_mpz_t(), 2, 14284);
    std::string digits = two_14284.get_str();
    ASSERT_EQ(digits.size(), 4300u);
    EXPECT_EQ(value_repr(int_value_from_bigint(two_14284)), digits);
    EXPECT_EQ(value_repr(int_value_from_bigint(-two_14284)), "-" + digits);

    mpz_class ten_4300;
    mpz_ui_pow_ui(ten_4300.get_mpz_t(), 10, 4300);
    // 10^4300 has 4301 digits but the same 14285 bits as 2^14284, which has 4300. Bit length alone
    // cannot decide here, so the digits must be counted.
    ASSERT_EQ(mpz_sizeinbase(ten_4300.get_mpz_t(), 2), 14285u);
    // The repr swaps in a placeholder with no sign, while bigint_to_decimal below reports an error
    // to its caller.
    EXPECT_EQ(value_repr(int_value_from_bigint(ten_4300)), "<int of 14285 bits>");
    EXPECT_EQ(value_repr(int_value_from_bigint(-ten_4300)), "<int of 14285 bits>");
    auto refused = bigint_to_decimal(ten_4300);
    ASSERT_TRUE(refused.is_error());
    EXPECT_EQ(refused.error().kind, PyErrorKind::Value);
    EXPECT_EQ(refused.error().message,
              "Exceeds the limit (4300 digits) for integer string conversion; "
              "use sys.set_int_max_str_digits() to increase the limit");
    // 10^4300 - 1 has 4300 digits in the band that is counted.
    EXPECT_EQ(bigint_to_decimal(ten_4300 - 1).value().size(), 4300u);
    // Fractions have no digit limit.
    mpq_class q(ten_4300, mpz_class(3));
    // The numerator's 4301 digits plus the two characters of /3; 10^4300 is not a multiple of 3,
    // so nothing cancels.
    EXPECT_EQ(value_str(fraction_value_new(q)).size(), 4301u + 2);
}

}  // namespace
}  // namespace qv

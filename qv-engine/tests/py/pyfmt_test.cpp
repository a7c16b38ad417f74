/*
 * Checks how values are written under a format spec: first the parser on its own, then the whole
 * formatter on integers, floats, fractions, complex numbers and a few other kinds. Tables of
 * value, spec and expected text or error go through two shared helpers. The value's kind decides
 * which rules apply, and an integer can be handed on to the float rules depending on the spec.
 * Expected strings are exact, padding and signs included.
 */
#include "qv-engine/src/py/pyfmt.hpp"

#include "qv-engine/src/py/facade.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using qv::PyErrorKind;
using qv::PyValue;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

PyValue big(const char* decimal) { return qv::int_value_from_bigint(mpz_class(decimal)); }
// mpq_class does not reduce its arguments, and GMP arithmetic expects lowest terms with a positive
// denominator, so pass them that way.
PyValue fraction(long num, long den) { return qv::fraction_value_new(mpq_class(num, den)); }
// 10^e has e + 1 decimal digits, so ten_to(4300) is the smallest number that exceeds a limit of
// 4300 digits.
PyValue ten_to(unsigned long e) {
    mpz_class n;
    mpz_ui_pow_ui(n.get_mpz_t(), 10, e);
    return qv::int_value_from_bigint(n);
}

struct Case {
    PyValue value;
    const char* spec;
    std::string expected;
};

void expect_texts(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        qv::PyResult r = qv::builtin_format(c.value, c.spec);
        // A failed ASSERT leaves only this helper, skipping the remaining rows of the table. The
        // spec is printed because the reported line is the same for every row.
        ASSERT_TRUE(r.ok()) << "spec '" << c.spec << "': " << qv::error_debug(r.error());
        EXPECT_EQ(r.value().as_str(), c.expected) << "spec '" << c.spec << "'";
    }
}

struct ErrorCase {
    PyValue value;
    const char* spec;
    PyErrorKind kind;
    std::string message;
};

void expect_errors(const std::vector<ErrorCase>& cases) {
    for (const auto& c : cases) {
        qv::PyResult r = qv::builtin_format(c.value, c.spec);
        // error() is read below, so a call that succeeded has to stop the loop here.
        ASSERT_TRUE(r.is_error()) << "spec '" << c.spec << "'";
        EXPECT_EQ(r.error().kind, c.kind) << "spec '" << c.spec << "'";
        EXPECT_EQ(r.error().message, c.message) << "spec '" << c.spec << "'";
    }
}

TEST(FormatSpec, ParsesEachPartInOrder) {
    // The parts must come in this order: fill and alignment, sign, #, 0, width, grouping,
    // precision, type. The 0 is taken as the zero flag and the width is 12. The explicit ^ and *
    // stay in force although the flag is set.
    auto spec = qv::parse_format_spec("*^+#012,.3f");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->fill, "*");
    EXPECT_EQ(spec->align, '^');
    EXPECT_EQ(spec->sign, '+');
    EXPECT_TRUE(spec->alternate);
    EXPECT_TRUE(spec->zero);
    EXPECT_EQ(spec->width, 12u);
    EXPECT_EQ(spec->grouping, ',');
    EXPECT_EQ(spec->precision, 3u);
    EXPECT_EQ(spec->type, "f");

    // Without an explicit alignment the zero flag supplies both fill and alignment: '=' puts the
    // zeros between sign and digits, which is why -42 under "05d" becomes -0042.
    auto zero_pad = qv::parse_format_spec("08");
    ASSERT_TRUE(zero_pad);
    EXPECT_EQ(zero_pad->fill, "0");
    EXPECT_EQ(zero_pad->align, '=');

    auto wide_fill = qv::parse_format_spec("\xC3\xA9<4");  // a two-byte fill
    ASSERT_TRUE(wide_fill);
    // The fill is one character but may be several bytes, so it is held as a string.
    EXPECT_EQ(wide_fill->fill, "\xC3\xA9");

    // In turn: a point with no digits after it, a width one above the largest accepted, letters
    // that form no spec, and a character left over after the type.
    for (const char* invalid : {".f", "1048577d", "abc", "5.2ff"}) {
        EXPECT_FALSE(qv::parse_format_spec(invalid)) << invalid;
    }
    EXPECT_TRUE(qv::parse_format_spec("1048576d"));
}

TEST(BuiltinFormat, Integers) {
    // Underscores group hexadecimal digits by four, so 65535 stays ffff and 1048575 becomes
    // f_ffff. Width counts characters, not bytes: the two-byte letter for 233 still gets two
    // spaces at width 3. A bool prints its name only under an empty spec and is otherwise the
    // integer 1. The smallest 64-bit integer has a magnitude of 2^63, which does not fit its own
    // type, so negating it directly would overflow.
    expect_texts({
        {qv::py_int(42), "", "42"},
        {qv::py_int(7), "02d", "07"},
        {qv::py_int(123), "05d", "00123"},
        {qv::py_int(-42), "05d", "-0042"},
        {qv::py_int(255), "#x", "0xff"},
        {qv::py_int(255), "#X", "0XFF"},
        {qv::py_int(255), "08b", "11111111"},
        {qv::py_int(8), "#o", "0o10"},
        {qv::py_int(1234567), ",", "1,234,567"},
        {qv::py_int(1234567), "_d", "1_234_567"},
        {qv::py_int(65535), "_x", "ffff"},
        {qv::py_int(1048575), "_x", "f_ffff"},
        {qv::py_int(5), "+d", "+5"},
        {qv::py_int(5), " d", " 5"},
        {qv::py_int(42), "*^7", "**42***"},
        {qv::py_int(42), "<5", "42   "},
        {qv::py_int(-42), "=+6", "-   42"},
        {qv::py_int(65), "c", "A"},
        {qv::py_int(233), ">3c", "  \xC3\xA9"},
        {qv::py_int(65), "3c", "A  "},  // "c" defaults to the left
        {qv::py_int(5), ".2f", "5.00"},
        {qv::py_int(5), "%", "500.000000%"},
        {qv::py_int(5), "s", "5.0"},
        {qv::py_int(5), "1048577d", "5.0"},  // invalid: written by the float rules
        {qv::py_int(std::numeric_limits<std::int64_t>::min()), "x", "-8000000000000000"},
        {qv::py_bool(true), "", "True"},
        {qv::py_bool(true), "d", "1"},
        {qv::py_bool(true), ">3", "  1"},
        {big("123456789012345678901234567890"), ",", "123,456,789,012,345,678,901,234,567,890"},
        {big("-123456789012345678901"), "_", "-123_456_789_012_345_678_901"},
        {big("100000000000000000000"), ".3e", "1.000e+20"},
    });
}

TEST(BuiltinFormat, IntegerErrors) {
    // The bounds for "c" are probed at -1, at the first surrogate 0xD800 and at 0x110000, one past
    // the last code point. The digit limit holds for "d" and for a spec with no type. 10^400 fails
    // differently under ".2f", as it must first fit a double, whose largest value is about
    // 1.8e308.
    expect_errors({
        {qv::py_int(5), ".2d", PyErrorKind::Value, "Precision not allowed in integer format specifier"},
        {qv::py_int(255), ",x", PyErrorKind::Value, "Cannot specify ',' with 'x'."},
        {qv::py_int(-1), "c", PyErrorKind::Value, "%c arg not in range(0x110000)"},
        {qv::py_int(0xD800), "c", PyErrorKind::Value, "%c arg not in range(0x110000)"},
        {qv::py_int(0x110000), "c", PyErrorKind::Value, "%c arg not in range(0x110000)"},
        {ten_to(4300), "d", PyErrorKind::Value,
         "Exceeds the limit (4300 digits) for integer string conversion; "
         "use sys.set_int_max_str_digits() to increase the limit"},
        {ten_to(4300), ">5", PyErrorKind::Value,
         "Exceeds the limit (4300 digits) for integer string conversion; "
         "use sys.set_int_max_str_digits() to increase the limit"},
        {ten_to(400), ".2f", PyErrorKind::Overflow, ""},
        {qv::py_str("abc"), ">5", PyErrorKind::Unsupported, "format spec >5 for this value"},
        {qv::py_list({}), "d", PyErrorKind::Unsupported, "format spec d for this value"},
    });
    // Other bases have no digit limit.
    qv::PyResult hex = qv::builtin_format(ten_to(4300), "x");
    ASSERT_TRUE(hex.ok());
    // 10^4300 takes 4300 x 3.3219, so 14285 bits, and at four bits a digit that rounds up to 3572
    // hexadecimal digits.
    EXPECT_EQ(hex.value().as_str().size(), 3572u);
}

TEST(BuiltinFormat, Floats) {
    // Exact ties go to the even digit: 2.5 gives 2 and 1234.5 gives 1.234e+03. Width includes the
    // sign, so 3.5 and -3.5 both fill eight characters under "08.2f", with one zero fewer for the
    // negative. Infinities and nan ignore the precision but still take sign and padding, and -0.0
    // keeps its minus.
    expect_texts({
        {qv::py_float(2.5), "", "2.5"},
        {qv::py_float(3.14159), ".2f", "3.14"},
        {qv::py_float(2.5), ".0f", "2"},
        {qv::py_float(1234.5678), ",.2f", "1,234.57"},
        {qv::py_float(-1234567.5), ",", "-1,234,567.5"},
        {qv::py_float(0.125), ".2%", "12.50%"},
        {qv::py_float(1234.5), ".3e", "1.234e+03"},
        {qv::py_float(1234.5), ".3E", "1.234e+03"},
        {qv::py_float(1500.0), "e", "1.500000e+03"},
        {qv::py_float(0.000123456), ".12g", "0.000123456"},
        {qv::py_float(1234567.0), "g", "1.23457e+06"},
        {qv::py_float(0.1), ".17", "0.10000000000000001"},
        {qv::py_float(1.0 / 3.0), ",", "0.333333333333"},  // empty type: 12 significant digits
        {qv::py_float(1.5), "+.1f", "+1.5"},
        {qv::py_float(3.5), "08.2f", "00003.50"},
        {qv::py_float(-3.5), "08.2f", "-0003.50"},
        {qv::py_float(1.5), " .1f", " 1.5"},
        {qv::py_float(2.0), ">6", "   2.0"},
        {qv::py_float(2.5), "*<+8.2f", "+2.50***"},
        {qv::py_float(1.5), "abc", "1.5"},
        {qv::py_float(1.5), "_.2f", "1.500000"},
        {qv::py_float(1.5), "-.2f", "1.500000"},
        {qv::py_float(inf), ".2f", "inf"},
        {qv::py_float(inf), "+.2f", "+inf"},
        {qv::py_float(-inf), "e", "-inf"},
        {qv::py_float(nan), "8.1f", "     nan"},
        {qv::py_float(-0.0), ".1f", "-0.0"},
    });
}

TEST(BuiltinFormat, FractionsComplexAndOtherKinds) {
    // With ".Nf" a fraction's ties also go to even: 1/8 = 0.125 gives 0.12, 3/8 = 0.375 gives 0.38
    // and -5/2 gives -2. A negative value that rounds to zero keeps its sign, as -1/1000 shows. A
    // complex number has the precision applied to both parts and loses its parentheses, which
    // appear only under the empty spec.
    expect_texts({
        {fraction(1, 3), ".3f", "0.333"},
        {fraction(2, 3), ".0f", "1"},
        {fraction(1, 8), ".2f", "0.12"},
        {fraction(3, 8), ".2f", "0.38"},
        {fraction(-1, 1000), ".2f", "-0.00"},
        {fraction(-5, 2), ".+0f", "-2"},
        {fraction(1, 3), ".3e", "3.333e-01"},  // not ".Nf": written by the float rules
        {fraction(3, 4), "", "3/4"},
        {qv::py_complex(1.0, 2.0), ".1f", "1.0+2.0j"},
        {qv::py_complex(1.0, -2.0), ".1f", "1.0-2.0j"},
        {qv::py_complex(1.0, 2.0), "", "(1+2j)"},
        {qv::py_str("abc"), "", "abc"},
        {qv::py_none(), "", "None"},
    });
}

}  // namespace

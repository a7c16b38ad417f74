/*
 * Tests value_pow across integers, floats, fractions and complex numbers, by kind of result as
 * well as by value. The kinds of both operands pick the route: whole exponents can keep integers
 * and fractions exact, a negative Int exponent moves an integer base to floats, and a fractional
 * exponent leaves exact arithmetic. The exact routes carry size limits that refuse a huge result
 * with an error. Tables with a text outcome go through check_cases, while complex results are
 * compared part by part.
 */
#include "qv-engine/src/py/power.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/tests/py_show.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qv {
namespace {

using test::big;
using test::frac;
using test::pow2;
using test::show;

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// Also the expected message for results over the size limit, not just for exponents wider than 64
// bits. A modest result such as 3 ** 40 may pass that width and becomes a BigInt.
const char* const kBeyond64 = "Unsupported(\"an integer beyond 64 bits\")";

struct Case {
    const char* what;
    PyValue a, b;
    std::string expected;
};

void check_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(show(value_pow(c.a, c.b)), c.expected) << c.what;
}

TEST(PyPower, Integers) {
    // Bases 0, 1 and -1 escape the size limit, since their powers do not grow; sign or parity of
    // the exponent settles them. Elsewhere the result picks the kind: 3 ** 39 fits in 64 bits, 3
    // ** 40 does not, and (-2) ** 63 is exactly the lowest Int. 2^1100 ** -1 is an Overflow
    // because the base does not fit in a double, however tiny the quotient.
    check_cases({
        {"2 ** -2", py_int(2), py_int(-2), "Float 0.25"},
        {"0 ** -1", py_int(0), py_int(-1), "ZeroDivision"},
        {"0 ** 0", py_int(0), py_int(0), "Int 1"},
        {"True ** 5", py_bool(true), py_int(5), "Int 1"},
        {"(-1) ** 2^40", py_int(-1), py_int(1LL << 40), "Int 1"},
        {"(-1) ** (2^40 + 1)", py_int(-1), py_int((1LL << 40) + 1), "Int -1"},
        {"1 ** 2^40", py_int(1), py_int(1LL << 40), "Int 1"},
        {"0 ** 2^40", py_int(0), py_int(1LL << 40), "Int 0"},
        {"2 ** 2^32", py_int(2), py_int(1LL << 32), kBeyond64},
        {"10 ** 2^33", py_int(10), py_int(1LL << 33), kBeyond64},
        {"2 ** 4194305", py_int(2), py_int(4194305), kBeyond64},
        {"3 ** 40", py_int(3), py_int(40), "BigInt 12157665459056928801"},
        {"3 ** 39 fits", py_int(3), py_int(39), "Int 4052555153018976267"},
        {"2 ** 63", py_int(2), py_int(63), "BigInt 9223372036854775808"},
        {"(-2) ** 63 is back in 64 bits", py_int(-2), py_int(63), "Int -9223372036854775808"},
        {"(-3) ** 3", py_int(-3), py_int(3), "Int -27"},
        {"BigInt ** 2", big(pow2(64)), py_int(2), "BigInt 340282366920938463463374607431768211456"},
        {"2 ** BigInt", py_int(2), big(pow2(64)), kBeyond64},
        {"0 ** BigInt", py_int(0), big(pow2(70)), "Int 0"},
        {"(-1) ** odd BigInt", py_int(-1), big(pow2(70) + 1), "Int -1"},
        {"BigInt ** -1 on the float path", big(pow2(64)), py_int(-1), "Float 5.421010862427522e-20"},
        {"0 ** negative BigInt", py_int(0), big(-pow2(70)), "ZeroDivision"},
        {"BigInt beyond doubles ** -1", big(pow2(1100)), py_int(-1), "Overflow"},
    });
    // 2 ** 4194304 has 4,194,305 bits and is allowed; 3 ** 4194305 is refused.
    PyResult edge = value_pow(py_int(2), py_int(4194304));
    ASSERT_TRUE(edge.ok());
    // mpz_sizeinbase is exact for base 2, so it counts bits: 2 ** 4194304 is a one followed by
    // 4194304 zeros.
    EXPECT_EQ(mpz_sizeinbase(edge.value().as_bigint().get_mpz_t(), 2), 4194305u);
    EXPECT_EQ(show(bigint_pow(mpz_class(3), 4194305)), kBeyond64);
    EXPECT_EQ(show(bigint_pow(mpz_class(-5), 3)), "Int -125");
}

TEST(PyPower, Floats) {
    // A zero base with a finite negative exponent is a division by zero, but with -inf it gives
    // inf. 1.0 ** NaN and NaN ** 0 are both 1.0, as with pow in C. Too large a result is an error
    // while too small a one is quietly 0.0, and an infinite base gives inf without counting as
    // overflow.
    check_cases({
        {"0.0 ** -1.0", py_float(0.0), py_float(-1.0), "ZeroDivision"},
        {"-0.0 ** -3", py_float(-0.0), py_int(-3), "ZeroDivision"},
        {"0.0 ** -inf", py_float(0.0), py_float(-kInf), "Float inf"},
        {"1.0 ** NaN", py_float(1.0), py_float(kNan), "Float 1.0"},
        {"NaN ** 0", py_float(kNan), py_int(0), "Float 1.0"},
        {"2.0 ** NaN", py_float(2.0), py_float(kNan), "Float nan"},
        {"10.0 ** 400", py_float(10.0), py_int(400), "Overflow"},
        {"10.0 ** -400 underflows quietly", py_float(10.0), py_int(-400), "Float 0.0"},
        {"1.5 ** -2000 underflows quietly", py_float(1.5), py_float(-2000.0), "Float 0.0"},
        {"inf ** 2", py_float(kInf), py_int(2), "Float inf"},
        {"2 ** 0.5", py_int(2), py_float(0.5), "Float 1.4142135623730951"},
        {"(-2.0) ** 3.0", py_float(-2.0), py_float(3.0), "Float -8.0"},
        {"Str ** 2", py_str("a"), py_int(2), "Type(\"unsupported operand for **\")"},
        {"2 ** None", py_int(2), py_none(), "Type(\"unsupported operand for **\")"},
    });
    // A negative base with a fractional exponent is a complex power
    // (python3 -c "print(repr((-8.0)**(1/3)))").
    PyResult cube_root = value_pow(py_float(-8.0), py_float(1.0 / 3.0));
    ASSERT_TRUE(cube_root.ok() && cube_root.value().is(PyTag::Complex)) << show(cube_root);
    // This is the principal root, near 1 + 1.732i, and not the real root -2. The comparison is
    // exact to the last bit, so reordering the floating-point steps could break it.
    EXPECT_EQ(cube_root.value().complex_re(), 1.0000000000000002);
    EXPECT_EQ(cube_root.value().complex_im(), 1.7320508075688772);
}

TEST(PyPower, Fractions) {
    // A negative exponent swaps numerator and denominator and keeps the sign on top: (-2/3) ** -3
    // is -27/8. A whole Fraction as exponent keeps a negative power exact, so 2 ** Fraction(-1, 1)
    // is 1/2 where an Int exponent gives a Float. The exponent limit is 100000, but size counts as
    // well: squaring 2^4000000 / 3 would take 8,000,001 bits for the numerator.
    check_cases({
        {"Fraction 1/2 ** -2", frac(1, 2), py_int(-2), "Fraction(4, 1)"},
        {"Fraction -2/3 ** 3", frac(-2, 3), py_int(3), "Fraction(-8, 27)"},
        {"Fraction -2/3 ** -3", frac(-2, 3), py_int(-3), "Fraction(-27, 8)"},
        {"Fraction 0 ** -1", frac(0, 1), py_int(-1), "ZeroDivision"},
        {"Fraction ** 100001", frac(1, 2), py_int(100001), "Unsupported(\"an exact power beyond 100000\")"},
        {"2 ** Fraction -1", py_int(2), frac(-1, 1), "Fraction(1, 2)"},
        {"2 ** Fraction -100001", py_int(2), frac(-100001, 1), "Unsupported(\"an exact power beyond 100000\")"},
        {"2 ** Fraction 3/1", py_int(2), frac(3, 1), "Int 8"},
        {"2 ** Fraction 1/2", py_int(2), frac(1, 2), "Float 1.4142135623730951"},
        {"Fraction ** Fraction 1/2", frac(4, 1), frac(1, 2), "Float 2.0"},
        {"Fraction ** Float", frac(1, 2), py_float(0.5), "Float 0.7071067811865476"},
        {"Float ** whole Fraction", py_float(2.0), frac(2, 1), "Float 4.0"},
        {"whole Fraction exponent beyond 64 bits", py_int(2), fraction_value_new(mpq_class(pow2(64))), kBeyond64},
        // The exponent bound alone would let a large numerator grow past any memory.
        {"Fraction with a huge numerator", fraction_value_new(mpq_class(pow2(4000000), 3)), py_int(2), kBeyond64},
        {"Fraction with a huge denominator", fraction_value_new(mpq_class(3, pow2(4000000))), py_int(-2), kBeyond64},
        {"Fraction ** Str", frac(1, 2), py_str("a"), "Type(\"a number is required\")"},
        {"Str ** Fraction", py_str("a"), frac(1, 1), "Type(\"unsupported operand for **\")"},
    });
}

TEST(PyPower, Complex) {
    struct CCase {
        const char* what;
        PyValue a, b;
        double re, im;
    };
    // Small whole exponents give exact parts: (1+1j) ** 2 is 2j, and its inverse is -0.5j. 2 ** 1j
    // has size 1 and angle ln 2, hence the cosine and sine.
    const CCase exact[] = {
        {"1j ** 2", py_complex(0, 1), py_int(2), -1.0, 0.0},
        {"0j ** 2", py_complex(0, 0), py_int(2), 0.0, 0.0},
        {"0j ** 0", py_complex(0, 0), py_int(0), 1.0, 0.0},
        {"(1+1j) ** -2", py_complex(1, 1), py_int(-2), 0.0, -0.5},
        {"2 ** 1j is the polar form", py_int(2), py_complex(0, 1), std::cos(std::log(2.0)), std::sin(std::log(2.0))},
    };
    for (const CCase& c : exact) {
        PyResult r = value_pow(c.a, c.b);
        ASSERT_TRUE(r.ok() && r.value().is(PyTag::Complex)) << c.what << ": " << show(r);
        EXPECT_EQ(r.value().complex_re(), c.re) << c.what;
        EXPECT_EQ(r.value().complex_im(), c.im) << c.what;
    }
    // Exponents beyond 100 go through the polar form, so (1+1j) ** 101 is
    // close to, not exactly, -2^50 (1+1j).
    PyResult polar = value_pow(py_complex(1, 1), py_int(101));
    ASSERT_TRUE(polar.ok());
    // The size is 2^50.5 and the angle 101 * 45 degrees ends at 225, where both parts are
    // negative. Dividing by -2^50 makes the tolerance a relative one.
    EXPECT_NEAR(polar.value().complex_re() / -1125899906842624.0, 1.0, 1e-13);
    EXPECT_NEAR(polar.value().complex_im() / -1125899906842624.0, 1.0, 1e-13);
    // A complex zero base fails for an imaginary exponent as well as for negative ones, whole or
    // fractional.
    EXPECT_EQ(show(value_pow(py_complex(0, 0), py_complex(0, 1))), "ZeroDivision");
    EXPECT_EQ(show(value_pow(py_complex(0, 0), py_int(-1))), "ZeroDivision");
    EXPECT_EQ(show(value_pow(py_complex(0, 0), py_float(-0.5))), "ZeroDivision");
    // Squaring 1e200 gives 1e400, past the largest double of about 1.8e308.
    EXPECT_EQ(show(value_pow(py_complex(1e200, 1e200), py_int(2))), "Overflow");
    EXPECT_EQ(show(value_pow(py_complex(1, 1), py_str("a"))), "Type(\"unsupported operand for **\")");
}

}  // namespace
}  // namespace qv

// Multiprecision numbers: the working precision and its keywords, the mpf
// constructor, bit-exact rounding, the nearest double, and the module's
// attributes with the pi cache.
#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/mp_constants.hpp"
#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/py/pymp.hpp"
#include "qv-engine/tests/py_show.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace qv {
namespace {

using test::frac;
using test::show;

// Tests move the working precision freely, and putting back 53 here keeps one test from changing
// what the next one sees, even after a failed ASSERT.
class MpNumber : public ::testing::Test {
protected:
    void TearDown() override { mp_restore_precision(53); }
};

// A number from its significand words (most significant first) and exponent.
BigFloat from_words(std::initializer_list<std::uint64_t> top_first, long exponent, bool negative = false) {
    // The precision is 64 bits for each word. The first word must have its top bit set, as MPFR
    // expects of a regular number. The significand is read as a fraction from 0.5 up to 1, so a
    // first word of 2^63 with exponent 1 is 0.5 * 2 = 1.
    BigFloat x(static_cast<mpfr_prec_t>(64 * top_first.size()));
    mpfr_set_ui(x.get(), 1, MPFR_RNDN);  // a regular number to overwrite
    std::size_t i = top_first.size();
    // Limbs are stored with the least significant first, so the index runs down from the highest
    // while the words are read from the top.
    for (std::uint64_t w : top_first) x.limbs()[--i] = w;
    mpfr_set_exp(x.get(), exponent);
    if (negative) mpfr_neg(x.get(), x.get(), MPFR_RNDN);
    return x;
}

TEST_F(MpNumber, PrecisionKeywords) {
    struct Case {
        const char* keyword;
        PyValue value;
        std::uint64_t from, to;
    };
    // The workdps rows agree with round((digits + 1) * 3.3219): 20 digits give 69.76, so 70 bits.
    // workprec drops the fraction, 2.9 to 2, and zero, negative numbers and NaN end at the minimum
    // of 1. extradps can lower the precision, from 53 to 51 for -1, but extraprec treats -7 as no
    // change. An unknown keyword adds bits as extraprec does: 100 and 5 give 105.
    const Case cases[] = {
        {"workdps", py_int(15), 53, 53},     {"workdps", py_int(16), 53, 56},
        {"workdps", py_int(20), 53, 70},     {"workdps", py_int(30), 53, 103},
        {"workprec", py_int(0), 53, 1},      {"workprec", py_int(-5), 53, 1},
        {"workprec", py_float(NAN), 53, 1},  {"workprec", py_float(2.9), 53, 2},
        {"extradps", py_int(10), 53, 87},    {"extradps", py_int(0), 53, 53},
        {"extradps", py_int(-1), 53, 51},    {"extraprec", py_int(10), 53, 63},
        {"extraprec", py_int(-7), 53, 53},   {"anything", py_int(5), 100, 105},
        {"extradps", py_int(-1), 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + value_repr(c.value));
        mp_restore_precision(c.from);
        auto previous = mp_enter_precision(c.keyword, c.value);
        ASSERT_TRUE(previous.ok());
        // The call hands back the precision it replaced, which a caller needs to restore it later.
        EXPECT_EQ(previous.value(), c.from);
        EXPECT_EQ(mp_precision(), c.to);
    }
}

TEST_F(MpNumber, KeywordWithoutANumberLeavesThePrecision) {
    mp_restore_precision(80);
    // Digits given as text are not read as a number, and the refusal must come before the
    // precision is touched.
    auto r = mp_enter_precision("workdps", py_str("30"));
    ASSERT_TRUE(r.is_error());
    EXPECT_EQ(error_debug(r.error()), "Type(\"a number is required\")");
    EXPECT_EQ(mp_precision(), 80u);
}

PyResult third_at_30_digits(bool fail_early) {
    // The scope lives until the function returns, so both the early error and the normal result
    // leave through its destructor. The result is computed while the 30 digits still hold.
    QV_TRY(MpPrecisionScope scope, MpPrecisionScope::enter("workdps", py_int(30)));
    if (fail_early) return value_error("early");
    return mpmath_mpf(frac(1, 3));
}

TEST_F(MpNumber, ScopeGuardRestoresOnEveryPath) {
    PyResult ok = third_at_30_digits(false);
    EXPECT_EQ(mp_precision(), 53u);
    ASSERT_TRUE(ok.ok());
    // The number was made at 103 bits and stays an Mpf after the precision is back at 53; what it
    // is was settled when it was made.
    EXPECT_EQ(show(ok), "Mpf mpf('0.3333333333333333')");
    EXPECT_TRUE(third_at_30_digits(true).is_error());
    EXPECT_EQ(mp_precision(), 53u);
    // Nested blocks restore the outer block's precision.
    {
        auto outer = MpPrecisionScope::enter("workprec", py_int(200));
        ASSERT_TRUE(outer.ok());
        {
            // extraprec adds to the enclosing block's 200 bits, not to the default 53. Leaving the
            // blocks undoes them from the inside out, 210 to 200 to 53.
            auto inner = MpPrecisionScope::enter("extraprec", py_int(10));
            EXPECT_EQ(mp_precision(), 210u);
        }
        EXPECT_EQ(mp_precision(), 200u);
    }
    EXPECT_EQ(mp_precision(), 53u);
}

TEST_F(MpNumber, MpfConstructor) {
    // At 53 bits: plain Floats, and text refused by the constructor itself
    // (the call by name reads text as float() does).
    EXPECT_EQ(show(mpmath_mpf(py_int(2))), "Float 2.0");
    EXPECT_EQ(show(mpmath_mpf(py_str("2"))), "Type(\"a number is required\")");
    // The temporary vector lives until the end of the full expression, so the pointer from data()
    // stays valid for the call.
    EXPECT_EQ(show(mpmath_call("mpf", std::vector<PyValue>{py_str("2")}.data(), 1, nullptr, 0)), "Float 2.0");

    mp_restore_precision(100);
    struct Case {
        PyValue x;
        const char* shown;
    };
    // Space around the text is ignored and a signed "inf" is read, while "nan" is refused. True
    // counts as 1. Bad text is a Value error, and a value of an unsuitable type is a Type error.
    const Case cases[] = {
        {py_str("  1.5\n"), "Mpf mpf('1.5')"},
        {py_str("-inf"), "Mpf mpf('-inf')"},
        {py_str("+1.25E+2"), "Mpf mpf('125.0')"},
        {py_str(".5"), "Mpf mpf('0.5')"},
        {py_str("abc"), "Value(\"cannot create mpf from 'abc'\")"},
        {py_str("nan"), "Value(\"cannot create mpf from 'nan'\")"},
        // Forms MPFR alone would read, refused by the grammar.
        {py_str("0x10"), "Value(\"cannot create mpf from '0x10'\")"},
        {py_str("@inf@"), "Value(\"cannot create mpf from '@inf@'\")"},
        {py_str("infinity"), "Value(\"cannot create mpf from 'infinity'\")"},
        {py_str("1e"), "Value(\"cannot create mpf from '1e'\")"},
        {py_str("."), "Value(\"cannot create mpf from '.'\")"},
        {py_none(), "Type(\"cannot create mpf from this value\")"},
        {py_complex(1, 2), "Type(\"cannot create mpf from this value\")"},
        {frac(1, 3), "Mpf mpf('0.3333333333333333')"},
        {py_bool(true), "Mpf mpf('1.0')"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(mpmath_mpf(c.x)), c.shown) << value_repr(c.x);
}

TEST_F(MpNumber, MpfKeepsItsBitsAboveTheDouble) {
    mp_restore_precision(100);
    PyValue text = mpmath_mpf(py_str("0.1")).take();
    // The double 0.1 is already rounded to 53 bits, and the wider precision keeps that error
    // instead of repairing it.
    PyValue from_double = mpmath_mpf(py_float(0.1)).take();
    EXPECT_FALSE(value_eq(text, from_double));  // 0.1 read at 100 bits is not the double 0.1
    EXPECT_EQ(value_repr(text), "mpf('0.1')");
    // The Fraction 1/3 is 1 / 3 at 128 bits, then rounded to 100 bits.
    mpfr_t third;
    mpfr_init2(third, 100);
    mpfr_set_ui(third, 1, MPFR_RNDN);
    mpfr_div_ui(third, third, 3, MPFR_RNDN);
    // The reference is rounded once, straight to 100 bits, so equality here means that going
    // through 128 bits first did not change the last bit.
    EXPECT_EQ(mpfr_cmp(mpmath_mpf(frac(1, 3)).value().as_mpf().value.number.get(), third), 0);
    mpfr_clear(third);
}

TEST_F(MpNumber, RoundingToBits) {
    struct Case {
        const char* label;
        BigFloat x;
        std::uint64_t bits;
        BigFloat expected;
    };
    // With exponent 1 this word is the number 1. Bit k of the second word is then worth 2^(k -
    // 127), so bit 27 is 2^-100, and bit 28 is the last one kept at 100 bits.
    const std::uint64_t top = std::uint64_t{1} << 63;
    const Case cases[] = {
        // 1 + 2^-100: rounding bit set, nothing below, last kept bit 0: down to 1.
        {"tie to even, down", from_words({top, std::uint64_t{1} << 27}, 1), 100, from_words({top, 0}, 1)},
        // 1 + 2^-99 + 2^-100: tie with an odd last bit rounds up.
        {"tie to even, up", from_words({top, std::uint64_t{3} << 27}, 1), 100,
         from_words({top, std::uint64_t{1} << 29}, 1)},
        {"sticky word below", from_words({top, std::uint64_t{1} << 27, 1}, 1), 100,
         from_words({top, std::uint64_t{1} << 28, 0}, 1)},
        {"all ones carry into a new top bit", from_words({~std::uint64_t{0}, ~std::uint64_t{0}}, 5), 70,
         from_words({top, 0}, 6)},
        {"negative numbers round their magnitude", from_words({top | 3, 0}, 0, true), 63,
         from_words({top | 4, 0}, 0, true)},
        {"rounding at the word boundary", from_words({top | 1, top}, 0), 64, from_words({top | 2, 0}, 0)},
    };
    // Rounding keeps the word count of its input, so the dropped bits have to be zero in place,
    // and the comparison with the expected number would show any left over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BigFloat r = mp_round_to_precision(c.x, c.bits);
        EXPECT_EQ(r.words(), c.x.words());
        EXPECT_EQ(mpfr_cmp(r.get(), c.expected.get()), 0);
        EXPECT_EQ(mpfr_signbit(r.get()), mpfr_signbit(c.expected.get()));
    }
    // A carry past the largest exponent is infinity of the sign.
    BigFloat huge = from_words({~std::uint64_t{0}}, INT32_MAX, true);
    // Ten bits of ones carry into a new top bit, which would need the exponent INT32_MAX + 1.
    BigFloat r = mp_round_to_precision(huge, 10);
    EXPECT_TRUE(r.is_inf());
    EXPECT_TRUE(r.is_negative());
}

TEST_F(MpNumber, NearestDouble) {
    const std::uint64_t top = std::uint64_t{1} << 63;
    struct Case {
        const char* label;
        BigFloat x;
        double expected;
    };
    // A double keeps 53 bits, so bit 11 of the first word is the last one kept and 0x400, bit 10,
    // is exactly half of it. 0x400 alone is a tie that falls to the even 1.0; 0xC00 has bit 11 set
    // as well, so its tie goes up to 1 + 2^-51. Exponent 1025 means 2^1024, just past the range,
    // and -1073 means 2^-1074, the smallest subnormal.
    const Case cases[] = {
        {"negative zero gives +0.0", mp_zero(64, true), 0.0},
        {"beyond the double range", from_words({top}, 1025), HUGE_VAL},
        {"beyond the double range, negative", from_words({top}, 1025, true), -HUGE_VAL},
        {"half-way, even: down", from_words({top | 0x400}, 1), 1.0},
        {"half-way, sticky lower word: up", from_words({top | 0x400, 1}, 1), 1.0 + 0x1p-52},
        {"half-way, odd: up", from_words({top | 0xC00}, 1), 1.0 + 0x1p-51},
        {"subnormal", from_words({top}, -1073), 0x1p-1074},
        {"below the subnormals", from_words({top}, -1080), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        double d = bigfloat_to_f64(c.x);
        EXPECT_EQ(d, c.expected);
        // 0.0 and -0.0 compare equal, so the sign needs its own check for the negative zero row to
        // mean anything.
        EXPECT_EQ(std::signbit(d), std::signbit(c.expected));
    }
    // NaN equals nothing, itself included, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(bigfloat_to_f64(mp_nan(64))));
}

TEST_F(MpNumber, ResultsAreFloatsUpTo53Bits) {
    // The number is made once and wrapped three times, so the differences below come from the
    // working precision at the time of wrapping.
    BigFloat third = *value_to_bigfloat(frac(1, 3));
    EXPECT_EQ(show(mpf_value_from_bigfloat(third)), "Float 0.3333333333333333");
    mp_restore_precision(100);
    EXPECT_EQ(show(mpf_value_from_bigfloat(third)), "Mpf mpf('0.3333333333333333')");
    // At 54 bits the number is a tie between two doubles and shows the even one.
    mp_restore_precision(54);
    // The double nearest 1/3 ends in a 1 bit. The 54th bit of 1/3 rounds up to 1, which puts the
    // number halfway between two doubles, and the even one is the upper.
    EXPECT_EQ(show(mpf_value_from_bigfloat(third)), "Mpf mpf('0.33333333333333337')");
}

TEST_F(MpNumber, Attributes) {
    EXPECT_EQ(show(mpmath_getattr("pi")), "Float 3.141592653589793");
    // Unlike pi, these three stay Floats above 53 bits, and eps keeps its value for doubles.
    for (std::uint64_t p : {53u, 103u}) {
        mp_restore_precision(p);
        EXPECT_EQ(show(mpmath_getattr("eps")), "Float 2.220446049250313e-16");
        EXPECT_EQ(show(mpmath_getattr("inf")), "Float inf");
        EXPECT_EQ(show(mpmath_getattr("nan")), "Float nan");
    }
    EXPECT_EQ(show(mpmath_getattr("e")), "Unsupported(\"mpmath.e\")");
}

TEST_F(MpNumber, PiIsCachedPerPrecision) {
    // The cache belongs to a thread, so a new thread starts with an empty one and at 53 bits,
    // whatever earlier tests have done.
    std::thread([] {
        EXPECT_EQ(show(mpmath_getattr("pi")), "Float 3.141592653589793");
        // pi at 53 bits is a plain Float and leaves no entry in the cache.
        EXPECT_EQ(mp_pi_cache_size(), 0u);
        mp_restore_precision(103);
        PyValue a = mpmath_getattr("pi").take();
        PyValue b = mpmath_getattr("pi").take();
        ASSERT_TRUE(a.is(PyTag::Mpf));
        // Equal numbers would not prove a cache hit; the same box shows that the second read
        // returned the stored object.
        EXPECT_EQ(a.box(), b.box());
        mpfr_t pi;
        mpfr_init2(pi, 103);
        mpfr_const_pi(pi, MPFR_RNDN);
        EXPECT_EQ(mpfr_cmp(a.as_mpf().value.number.get(), pi), 0);
        mpfr_clear(pi);
        mp_restore_precision(53);
        // The entry for 103 bits must not be served at a lower precision.
        EXPECT_TRUE(mpmath_getattr("pi").value().is(PyTag::Float));

        // With 103, 32 entries fill the cache; the 33rd precision empties it first.
        for (std::uint64_t p = 54; p < 54 + 31; ++p) {
            mp_restore_precision(p);
            ASSERT_TRUE(mpmath_getattr("pi").ok());
        }
        EXPECT_EQ(mp_pi_cache_size(), 32u);
        // 200 has not been asked for before, so it needs a new entry, and after the emptying it is
        // the sole one left.
        mp_restore_precision(200);
        ASSERT_TRUE(mpmath_getattr("pi").ok());
        EXPECT_EQ(mp_pi_cache_size(), 1u);
    }).join();
}

TEST_F(MpNumber, PrecisionIsPerThread) {
    mp_restore_precision(100);
    // Zero is not a precision the thread could report, so a thread that did not run cannot pass
    // for one that saw 53.
    std::uint64_t seen = 0;
    std::thread([&] {
        seen = mp_precision();
        // The change to 300 is made in the other thread and must not reach this one, which still
        // reads 100 after the join.
        mp_restore_precision(300);
    }).join();
    EXPECT_EQ(seen, 53u);
    EXPECT_EQ(mp_precision(), 100u);
}

TEST_F(MpNumber, ConstantsCellIsBorrowedOnce) {
    // The first borrow is held to the end of the test, so the second one meets a cell already in
    // use and its constructor throws.
    MpConstantsBorrow first;
    EXPECT_THROW(MpConstantsBorrow second, Panic);
}

}  // namespace
}  // namespace qv

/*
 * Covers multiprecision numbers under different working precisions. The precision is shared state
 * reached through mp_context(), so a test sets it before the calls that depend on it, and the
 * fixture puts it back. mpf_value_from_bigfloat uses it twice: to round, and to choose between a
 * Float and an Mpf result.
 */
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/py/boundary.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/services.hpp"
#include "qv-engine/src/py/text.hpp"

#include <gtest/gtest.h>

namespace qv {
namespace {

// An mpf of num/den at the given precision.
PyValue mpf_of(long num, long den, mpfr_prec_t prec) {
    Mpf m{BigFloat(prec)};
    mpfr_set_si(m.number.get(), num, MPFR_RNDN);
    // The quotient is rounded to prec bits, so a third at 200 bits is not just a widened double.
    mpfr_div_si(m.number.get(), m.number.get(), den, MPFR_RNDN);
    return mpf_value_new(std::move(m));
}

class PyMpf : public ::testing::Test {
protected:
    // The precision outlives the fixture object; without this reset a test's 100 or 200 bits would
    // carry over into the next one in the same process.
    void TearDown() override { mp_restore_precision(53); }
};

TEST_F(PyMpf, ReprShowsDoublePrecisionWhateverTheWorkingPrecision) {
    EXPECT_EQ(value_repr(mpf_of(1, 3, 53)), "mpf('0.3333333333333333')");
    mp_context().precision = 200;
    EXPECT_EQ(value_repr(mpf_of(1, 3, 200)), "mpf('0.3333333333333333')");
    EXPECT_EQ(json_write(value_to_json(mpf_of(1, 3, 200))), "0.3333333333333333");
}

TEST_F(PyMpf, ComparisonsGoThroughTheWorkingPrecision) {
    // At 53 bits a third would round to the very double it is compared with below.
    mp_context().precision = 200;
    PyValue third = mpf_of(1, 3, 200);
    EXPECT_TRUE(value_eq(mpf_of(1, 2, 200), fraction_value_new(mpq_class(1, 2))));
    EXPECT_TRUE(value_eq(py_float(0.5), mpf_of(1, 2, 200)));
    // At 200 bits a third is not the double nearest to it.
    EXPECT_FALSE(value_eq(third, py_float(1.0 / 3.0)));
    EXPECT_EQ(value_cmp(py_float(1.0 / 3.0), third).value(), PyOrder::Less);
    EXPECT_FALSE(value_eq(third, py_str("x")));

    auto complex = value_cmp(py_complex(1, 0), third);
    ASSERT_TRUE(complex.is_error());
    EXPECT_EQ(error_debug(complex.error()), "Unsupported(\"nan or not a number\")");
    EXPECT_TRUE(value_truthy(third));
    EXPECT_FALSE(value_truthy(mpf_of(0, 1, 200)));
}

TEST_F(PyMpf, ResultsRoundToTheWorkingPrecision) {
    BigFloat x = *value_to_bigfloat(fraction_value_new(mpq_class(1, 3)));
    // Storage comes in whole 64-bit words, so this is 64 although the working precision is 53. The
    // tag below follows the working precision, hence Float; at 100 bits the result is an Mpf in
    // two words.
    EXPECT_EQ(x.precision(), 64);
    PyValue as_float = mpf_value_from_bigfloat(x);
    ASSERT_EQ(as_float.tag(), PyTag::Float);
    EXPECT_EQ(as_float.as_float(), 1.0 / 3.0);
    mp_context().precision = 100;
    PyValue as_mpf = mpf_value_from_bigfloat(*value_to_bigfloat(fraction_value_new(mpq_class(1, 3))));
    ASSERT_EQ(as_mpf.tag(), PyTag::Mpf);
    // Stored in whole words, holding a third rounded to 100 bits.
    const BigFloat& n = as_mpf.as_mpf().value.number;
    EXPECT_EQ(n.precision(), 128);
    mpfr_t third;
    mpfr_init2(third, 100);
    mpfr_set_ui(third, 1, MPFR_RNDN);
    mpfr_div_ui(third, third, 3, MPFR_RNDN);
    // mpfr_cmp compares exact values across precisions, so a quotient left at 128 bits would
    // differ from this 100-bit one. An EXPECT, unlike an ASSERT, lets the test go on to
    // mpfr_clear.
    EXPECT_EQ(mpfr_cmp(n.get(), third), 0);
    mpfr_clear(third);
    EXPECT_FALSE(value_to_bigfloat(py_complex(1, 0)).has_value());
}

}  // namespace
}  // namespace qv

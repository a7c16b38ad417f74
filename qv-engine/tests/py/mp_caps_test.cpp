// The runtime under hostile numbers: precisions, counts and coefficients that
// used to abort in GMP's allocator, run for minutes or give wrong values are
// refused up front, and sums whose partials overflow stay exact.
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/py/pymath.hpp"
#include "qv-engine/src/py/pymp.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/tests/py_show.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace qv {
namespace {

using test::show;

// Keyword arguments default to none, in which case a count of zero goes with the pointer. Both
// vectors outlive the call.
PyResult call(std::string_view name, std::vector<PyValue> args, std::vector<KwArg> kwargs = {}) {
    return mpmath_call(name, args.data(), args.size(), kwargs.data(), kwargs.size());
}

// The working precision outlasts a test, so it is put back to 53 bits afterwards. TearDown also
// runs when an ASSERT has ended the test early, which a reset at the end of the body would not
// survive.
class MpCaps : public ::testing::Test {
protected:
    void TearDown() override { mp_restore_precision(53); }
};

TEST_F(MpCaps, PrecisionAboveTheCapIsRefusedAndLeavesThePrecision) {
    // The text closes the quote and bracket that the rows open, since error_debug wraps the
    // message in Value("...").
    const std::string tail = " asks for more than 262144 bits of working precision\")";
    struct Case {
        const char* keyword;
        PyValue value;
        std::string shown;
    };
    // The limit is on bits, whatever unit the keyword takes: 100000 digits look small but need
    // about 332000 bits. 262145 is one bit too many. The extraprec row is 2^64 - 1, which added to
    // the current 80 would wrap round in 64 bits to 79 and look harmless.
    const Case cases[] = {
        {"workprec", py_float(INFINITY), "Value(\"workprec(inf)" + tail},
        {"workprec", py_float(1e300), "Value(\"workprec(1e+300)" + tail},
        {"workprec", py_float(1099511627776.0), "Value(\"workprec(1099511627776.0)" + tail},
        {"workprec", py_int(262145), "Value(\"workprec(262145)" + tail},
        {"extraprec", int_value_from_bigint(mpz_class("18446744073709551615")),
         "Value(\"extraprec(18446744073709551615)" + tail},
        {"workdps", py_int(100000), "Value(\"workdps(100000)" + tail},
        {"extradps", py_float(INFINITY), "Value(\"extradps(inf)" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + value_repr(c.value));
        // 80 differs from the usual 53, so a refusal that reset the precision instead of leaving
        // it alone would show.
        mp_restore_precision(80);
        auto r = mp_enter_precision(c.keyword, c.value);
        ASSERT_TRUE(r.is_error());
        EXPECT_EQ(error_debug(r.error()), c.shown);
        EXPECT_EQ(mp_precision(), 80u);
    }
    // The cap itself is allowed, and a number made there is quick.
    ASSERT_TRUE(mp_enter_precision("workprec", py_int(262144)).ok());
    EXPECT_EQ(mp_precision(), 262144u);
    // The time bound is loose on purpose of scale: it tells seconds from minutes, not fast from
    // slightly slower.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(show(call("mpf", {py_str("1.5")})), "Mpf mpf('1.5')");
    EXPECT_TRUE(call("exp", {py_int(1)}).ok());
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    // A derivative needs twice the precision: refused at the cap, with why.
    EXPECT_EQ(show(call("diff", {function_value_new([](const PyValue* a, std::size_t) -> PyResult { return a[0]; }),
                                 py_int(1)})),
              "Value(\"diff at 262144 bits needs 524328 bits of working precision, more than 262144\")");
}

TEST_F(MpCaps, CountsAreRefusedBeforeAnyWork) {
    // The integrand reads its argument as a double and squares it; its integral from 0 to 1 is
    // 1/3.
    PyValue square = function_value_new([](const PyValue* a, std::size_t) -> PyResult {
        double x = a[0].as_float();
        return py_float(x * x);
    });
    // A whole float is taken as a count and shown as it was given. The next check makes exactly
    // 1000000 points, so the limit itself is allowed.
    EXPECT_EQ(show(call("linspace", {py_int(0), py_int(1), py_float(1e8)})),
              "Value(\"linspace of 100000000.0 points: at most 1000000 points are made\")");
    EXPECT_EQ(call("linspace", {py_int(0), py_int(1), py_int(1000000)}).value().as_list().items.size(), 1000000u);
    EXPECT_EQ(show(call("quad", {square, py_float_list({0, 1})}, {{"maxdegree", py_int(1000)}})),
              "Value(\"quad: maxdegree 1000 is more than 14 levels\")");
    // A high precision no longer buys levels the doubles cannot use.
    mp_restore_precision(262144);
    auto start = std::chrono::steady_clock::now();
    PyResult q = call("quad", {square, py_float_list({0, 1})});
    ASSERT_TRUE(q.ok()) << show(q);
    EXPECT_NEAR(q.value().as_float(), 1.0 / 3, 1e-15);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
}

TEST_F(MpCaps, FsumIsExactWhenPartialsOverflow) {
    PyValue items = py_float_list({1e308, 1e308, -1e308});
    // Added from the left, the first two items pass the largest double, about 1.8e308, and would
    // leave inf, although the true sum is 1e308.
    EXPECT_EQ(show(call("fsum", {items})), "Float 1e+308");
    EXPECT_EQ(show(math_fsum(items)), "Float 1e+308");
    EXPECT_EQ(show(math_fsum(py_float_list({1e308, 1e308}))), "Float inf");  // the sum itself is too large
    // Two of the largest double with a minus sign and one with a plus leave one negative. The
    // 1e-300 is far below its last bit and must not disturb the rounding.
    EXPECT_EQ(show(math_fsum(py_float_list({-1.7976931348623157e308, -1.7976931348623157e308, 1.7976931348623157e308,
                                            1e-300}))),
              "Float -1.7976931348623157e+308");
    EXPECT_TRUE(std::isnan(math_fsum(py_float_list({INFINITY, -INFINITY})).value().as_float()));
    mp_restore_precision(100);
    // Above 53 bits the same sum comes back as an Mpf instead of a Float.
    EXPECT_EQ(show(call("fsum", {items})), "Mpf mpf('1e+308')");
}

TEST_F(MpCaps, PolyrootsRefusesNonFiniteCoefficients) {
    // Coefficients are numbered from 1 in the message. The text is shared because the check must
    // answer alike at 53 and at 100 bits.
    const char* shown = "Value(\"polyroots: coefficient 2 is inf, not a finite number\")";
    EXPECT_EQ(show(call("polyroots", {py_list({py_int(1), py_float(INFINITY), py_int(1)})})), shown);
    EXPECT_EQ(show(call("polyroots", {py_list({py_int(1), py_int(0), py_float(NAN)})})),
              "Value(\"polyroots: coefficient 3 is nan, not a finite number\")");
    EXPECT_EQ(show(call("polyroots", {py_list({py_complex(1, INFINITY), py_int(1)})})),
              "Value(\"polyroots: coefficient 1 is (1+infj), not a finite number\")");
    mp_restore_precision(100);
    EXPECT_EQ(show(call("polyroots", {py_list({py_int(1), py_float(INFINITY), py_int(1)})})), shown);
    // The polynomial x^2 - 1 shows that finite coefficients, a zero among them, still pass at 100
    // bits.
    EXPECT_TRUE(call("polyroots", {py_list({py_int(1), py_int(0), py_int(-1)})}).ok());
}

}  // namespace
}  // namespace qv

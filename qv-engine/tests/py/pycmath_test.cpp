/*
 * Calls the complex functions by name on interpreter values and checks the kind, value and error
 * of what comes back. Integers, fractions and floats are accepted beside complex numbers and act
 * as points on the real axis. Most names give a complex value, but phase gives a float, polar a
 * pair and the predicates a bool. Failures arrive as an error kind with an exact message.
 */
#include "qv-engine/src/py/pycmath.hpp"

#include "qv-engine/src/py/facade.hpp"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

using qv::PyErrorKind;
using qv::PyTag;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double pi = 3.141592653589793;

TEST(CmathFunction, ConvertsRealArgumentsAndGivesComplex) {
    // The integer becomes -4 + 0i with a positive zero, which lies on the upper side of the cut,
    // so the root is +2i and not -2i.
    qv::PyResult r = qv::cmath_function("sqrt", qv::py_int(-4));
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r.value().is(PyTag::Complex));
    EXPECT_EQ(r.value().complex_re(), 0.0);
    EXPECT_EQ(r.value().complex_im(), 2.0);

    qv::PyResult l = qv::cmath_function("log", qv::fraction_value_new(mpq_class(-1)));
    ASSERT_TRUE(l.ok());
    EXPECT_EQ(l.value().complex_re(), 0.0);
    EXPECT_EQ(l.value().complex_im(), pi);
}

TEST(CmathFunction, PhasePolarAndPredicates) {
    qv::PyResult phase = qv::cmath_function("phase", qv::py_int(-1));
    ASSERT_TRUE(phase.ok());
    EXPECT_EQ(phase.value().as_float(), pi);
    // The negative zero puts the point just under the negative real axis, so the angle flips from
    // pi to -pi.
    qv::PyResult below = qv::cmath_function("phase", qv::py_complex(-1.0, -0.0));
    ASSERT_TRUE(below.ok());
    EXPECT_EQ(below.value().as_float(), -pi);

    qv::PyResult polar = qv::cmath_function("polar", qv::py_complex(3.0, 4.0));
    ASSERT_TRUE(polar.ok());
    // The pair is compared through its printed form, with the angle taken from std::atan2 so that
    // its digits need not be typed in.
    EXPECT_EQ(qv::value_repr(polar.value()), "(5.0, " + qv::value_repr(qv::py_float(std::atan2(4.0, 3.0))) + ")");
    // An infinite part makes the modulus infinite even beside a nan. polar answers such input,
    // whereas exp refuses it.
    qv::PyResult polar_inf = qv::cmath_function("polar", qv::py_complex(inf, nan));
    ASSERT_TRUE(polar_inf.ok());
    EXPECT_EQ(qv::value_repr(polar_inf.value()), "(inf, nan)");
    // Both parts are finite, but the modulus is 1.5e308 x 1.414, about 2.12e308, beyond the
    // largest double of about 1.8e308.
    qv::PyResult polar_big = qv::cmath_function("polar", qv::py_complex(1.5e308, 1.5e308));
    ASSERT_TRUE(polar_big.is_error());
    EXPECT_EQ(polar_big.error().kind, PyErrorKind::Overflow);

    struct Predicate {
        const char* name;
        qv::PyValue arg;
        bool expected;
    };
    const Predicate predicates[] = {
        {"isnan", qv::py_complex(1.0, nan), true},
        {"isnan", qv::py_int(3), false},
        {"isfinite", qv::py_float(inf), false},
        {"isfinite", qv::fraction_value_new(mpq_class(1, 3)), true},
    };
    for (const auto& p : predicates) {
        qv::PyResult r = qv::cmath_function(p.name, p.arg);
        // The tag is read only if the call succeeded, because && stops at the first false operand.
        ASSERT_TRUE(r.ok() && r.value().is(PyTag::Bool)) << p.name;
        EXPECT_EQ(r.value().as_bool(), p.expected) << p.name;
    }
}

TEST(CmathFunction, Errors) {
    struct Case {
        const char* name;
        qv::PyValue arg;
        PyErrorKind kind;
        std::string message;
    };
    // The order of checks shows in the two string rows: an unknown name is reported before the
    // argument is looked at, so "sinx" gives Unsupported and "sin" gives Type. Messages for
    // infinite or nan input name the function that tested it, so log10 mentions cmath.log and sin
    // mentions cmath.sinh.
    const Case cases[] = {
        {"exp", qv::py_complex(inf, 0.0), PyErrorKind::Unsupported, "cmath.exp of an infinite or nan argument"},
        {"log10", qv::py_float(nan), PyErrorKind::Unsupported, "cmath.log of an infinite or nan argument"},
        {"sin", qv::py_float(inf), PyErrorKind::Unsupported, "cmath.sinh of an infinite or nan argument"},
        {"log", qv::py_int(0), PyErrorKind::Value, "math domain error"},
        {"atanh", qv::py_int(-1), PyErrorKind::Value, "math domain error"},
        {"exp", qv::py_int(710), PyErrorKind::Overflow, ""},
        {"sinx", qv::py_str("a"), PyErrorKind::Unsupported, "cmath.sinx"},
        {"sin", qv::py_str("a"), PyErrorKind::Type, "unsupported operand for sin"},
        {"isnan", qv::py_none(), PyErrorKind::Type, "unsupported operand for isnan"},
    };
    for (const auto& c : cases) {
        qv::PyResult r = qv::cmath_function(c.name, c.arg);
        ASSERT_TRUE(r.is_error()) << c.name;
        EXPECT_EQ(r.error().kind, c.kind) << c.name;
        EXPECT_EQ(r.error().message, c.message) << c.name;
    }
}

}  // namespace

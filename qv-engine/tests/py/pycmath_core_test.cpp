/*
 * Checks the complex elementary functions on plain re/im pairs, covering both their values and the
 * three ways they refuse an argument. A small dispatcher turns a function name into a call, so
 * tables of names, inputs and expected outputs drive the tests. Each outcome carries a result, a
 * failure kind and the name of the function that tested the argument; the result is compared only
 * once the failure is known to be none. Signed zeros matter throughout, since they choose the side
 * of a branch cut.
 */
#include "qv-engine/src/py/pycmath_core.hpp"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

using qv::CmathFailure;
using qv::CmathOutcome;
using qv::Complex64;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Whatever is not matched above the last line runs as tan, so a new function needs its own line
// here before a table may name it.
CmathOutcome call(const std::string& name, Complex64 z) {
    if (name == "exp") return qv::cmath_exp(z);
    if (name == "log") return qv::cmath_log(z);
    if (name == "log10") return qv::cmath_log10(z);
    if (name == "sqrt") return qv::cmath_sqrt(z);
    if (name == "acos") return qv::cmath_acos(z);
    if (name == "acosh") return qv::cmath_acosh(z);
    if (name == "asinh") return qv::cmath_asinh(z);
    if (name == "atanh") return qv::cmath_atanh(z);
    if (name == "asin") return qv::cmath_asin(z);
    if (name == "atan") return qv::cmath_atan(z);
    if (name == "cosh") return qv::cmath_cosh(z);
    if (name == "sinh") return qv::cmath_sinh(z);
    if (name == "tanh") return qv::cmath_tanh(z);
    if (name == "cos") return qv::cmath_cos(z);
    if (name == "sin") return qv::cmath_sin(z);
    return qv::cmath_tan(z);
}

struct Case {
    const char* name;
    Complex64 z;
    Complex64 expected;
};

// Reference: python3 -c "import cmath; r = cmath.NAME(complex(X, Y)); print(repr(r.real), repr(r.imag))"
TEST(CmathCore, MatchesReferenceOnEveryBranch) {
    // Many rows sit where a direct formula breaks down. exp(709.9) overflows a double, yet
    // cosh(709.9 + 0.5i) needs only half of it and fits. Doubling 1e308 overflows too, but the
    // logarithm of the doubled value, 709.89, is what acos and asinh return. For log(0.8 + 0.6i)
    // the modulus is so near 1 that rounding it first would lose the 2.8e-17. The inputs of 1e-310
    // are subnormal and have few bits left.
    const Case cases[] = {
        {"exp", {0.0, 0.0}, {1.0, 0.0}},
        {"exp", {709.5, 0.0}, {1.3549863193146326e+308, 0.0}},
        {"exp", {1.0, 2.0}, {-1.1312043837568135, 2.4717266720048188}},
        {"log", {-1.0, 0.0}, {0.0, 3.141592653589793}},
        {"log", {1e-320, 0.0}, {-736.8272408909739, 0.0}},
        {"log", {0.8, 0.6}, {2.7755575615628914e-17, 0.6435011087932844}},
        {"log", {1e+308, 1e+308}, {709.542782232446, 0.7853981633974483}},
        {"log10", {100.0, 0.0}, {2.0, 0.0}},
        {"sqrt", {-4.0, 0.0}, {0.0, 2.0}},
        {"sqrt", {-4.0, -0.0}, {0.0, -2.0}},
        {"sqrt", {1e-310, 1e-310}, {1.0986841134678082e-155, 4.550898605622267e-156}},
        {"sqrt", {3.0, 4.0}, {2.0, 1.0}},
        {"acos", {0.5, 0.3}, {1.0777570862092782, -0.3342998177749379}},
        {"acos", {1e+308, 1.0}, {1e-308, -709.889355822726}},
        {"acosh", {2.0, 1.0}, {1.4693517443681852, 0.5073563032171445}},
        {"asinh", {0.5, -2.0}, {1.3618009008578458, -1.2930420702371825}},
        {"asinh", {-1e+308, 1.0}, {-709.889355822726, 1e-308}},
        {"atanh", {1.0, 1e-200}, {230.60508288968455, 0.7853981633974483}},
        {"atanh", {0.3, 0.4}, {0.2614921387956719, 0.4088225229163512}},
        {"atanh", {-2.0, 0.0}, {-0.5493061443340549, 1.5707963267948966}},
        {"atanh", {1e+200, 1.0}, {1e-200, 1.5707963267948966}},
        {"asin", {2.0, 0.0}, {1.5707963267948966, 1.3169578969248166}},
        {"atan", {0.5, 0.5}, {0.5535743588970452, 0.40235947810852507}},
        {"cosh", {709.9, 0.5}, {8.869735975099369e+307, 4.845558847453826e+307}},
        {"sinh", {-709.9, 0.5}, {-8.869735975099369e+307, 4.845558847453826e+307}},
        {"tanh", {1.0, 2.0}, {1.16673625724092, -0.24345820118572534}},
        {"tanh", {800.0, 1.0}, {1.0, 0.0}},
        {"cos", {1.0, 2.0}, {2.0327230070196656, -3.0518977991518}},
        {"sin", {1.0, 2.0}, {3.165778513216168, 1.9596010414216063}},
        {"tan", {1.0, 2.0}, {0.0338128260798967, 1.0147936161466335}},
    };
    for (const auto& c : cases) {
        CmathOutcome r = call(c.name, c.z);
        // A refused argument has no result worth comparing, so the row must succeed before its
        // parts are read.
        ASSERT_EQ(r.failure, CmathFailure::none) << c.name << " " << c.z.re << " " << c.z.im;
        EXPECT_DOUBLE_EQ(r.z.re, c.expected.re) << c.name << " " << c.z.re << " " << c.z.im;
        EXPECT_DOUBLE_EQ(r.z.im, c.expected.im) << c.name << " " << c.z.re << " " << c.z.im;
        // EXPECT_DOUBLE_EQ treats 0.0 and -0.0 as equal, so the sign of the imaginary part needs
        // its own check. It is what separates sqrt(-4 + 0i) = 2i from sqrt(-4 - 0i) = -2i.
        EXPECT_EQ(std::signbit(r.z.im), std::signbit(c.expected.im)) << c.name;
    }
}

TEST(CmathCore, RefusalsNameTheTestingFunction) {
    struct Refusal {
        const char* name;
        Complex64 z;
        // The function whose finiteness test rejected the argument, which may differ from the one
        // called: log10 reports log, sin reports sinh and atan reports atanh, while exp, acos and
        // sqrt report themselves.
        const char* tested_by;
    };
    const Refusal refusals[] = {
        {"exp", {inf, 0.0}, "exp"},   {"log10", {nan, 0.0}, "log"}, {"sin", {inf, 0.0}, "sinh"},
        {"cos", {nan, 0.0}, "cosh"},  {"tan", {0.0, inf}, "tanh"},  {"asin", {nan, 1.0}, "asinh"},
        {"atan", {1.0, inf}, "atanh"}, {"acos", {inf, 0.0}, "acos"}, {"sqrt", {0.0, nan}, "sqrt"},
    };
    for (const auto& r : refusals) {
        CmathOutcome o = call(r.name, r.z);
        EXPECT_EQ(o.failure, CmathFailure::nonfinite) << r.name;
        EXPECT_EQ(o.tested_by, r.tested_by) << r.name;
    }
    // Finite arguments fail in two further ways: domain at the poles, which are zero for the
    // logarithms and +1 and -1 for atanh, and range when the result is too large.
    EXPECT_EQ(qv::cmath_log({0.0, 0.0}).failure, CmathFailure::domain);
    EXPECT_EQ(qv::cmath_log10({-0.0, 0.0}).failure, CmathFailure::domain);
    EXPECT_EQ(qv::cmath_atanh({1.0, 0.0}).failure, CmathFailure::domain);
    EXPECT_EQ(qv::cmath_atanh({-1.0, 0.0}).failure, CmathFailure::domain);
    // The largest double is about e^709.78, so exp fails at 710. cosh and sinh halve the
    // exponential and last until about 710.47, hence 711. The sine reaches the same limit through
    // its imaginary part.
    EXPECT_EQ(qv::cmath_exp({710.0, 0.0}).failure, CmathFailure::range);
    EXPECT_EQ(qv::cmath_cosh({711.0, 0.0}).failure, CmathFailure::range);
    EXPECT_EQ(qv::cmath_sin({0.0, 711.0}).failure, CmathFailure::range);
}

TEST(CmathCore, SqrtOfZeroKeepsTheImaginarySign) {
    CmathOutcome r = qv::cmath_sqrt({0.0, -0.0});
    // This comparison accepts a zero of either sign; only the imaginary part's sign is pinned, by
    // the next check.
    EXPECT_EQ(r.z.re, 0.0);
    EXPECT_TRUE(std::signbit(r.z.im));
}

}  // namespace

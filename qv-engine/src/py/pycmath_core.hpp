// Complex functions of the runtime's cmath module on pairs of doubles:
// principal branches, computed with the library functions of doubles and
// reformulated near the ends of the double range so that no intermediate
// overflows or underflows where the result is representable. An argument with
// an infinite or NaN part is refused (there are no tables of special values);
// the refusal names the function that makes the test, so sin reports sinh.
#pragma once

#include <cstdint>
#include <string_view>

namespace qv {

struct Complex64 {
    double re = 0.0;
    double im = 0.0;
};

enum class CmathFailure : std::uint8_t {
    none,
    domain,     // "math domain error"
    range,      // Overflow
    nonfinite,  // "cmath.{} of an infinite or nan argument", `tested_by` naming the function
};

struct CmathOutcome {
    Complex64 z;
    CmathFailure failure = CmathFailure::none;
    std::string_view tested_by;
};

// Thresholds (LARGE is a quarter of the largest double).
inline constexpr double cm_large = 4.4942328371557893e307;
inline constexpr double cm_log_large = 708.3964185322641;
inline constexpr double cm_sqrt_large = 6.703903964971298e153;
inline constexpr double cm_sqrt_tiny = 1.4916681462400413e-154;
inline constexpr double cm_tiny = 2.2250738585072014e-308;

CmathOutcome cmath_exp(Complex64 z);
CmathOutcome cmath_log(Complex64 z);
CmathOutcome cmath_log10(Complex64 z);
CmathOutcome cmath_sqrt(Complex64 z);
CmathOutcome cmath_acos(Complex64 z);
CmathOutcome cmath_acosh(Complex64 z);
CmathOutcome cmath_asinh(Complex64 z);
CmathOutcome cmath_atanh(Complex64 z);
CmathOutcome cmath_asin(Complex64 z);
CmathOutcome cmath_atan(Complex64 z);
CmathOutcome cmath_cosh(Complex64 z);
CmathOutcome cmath_sinh(Complex64 z);
CmathOutcome cmath_tanh(Complex64 z);
CmathOutcome cmath_cos(Complex64 z);
CmathOutcome cmath_sin(Complex64 z);
CmathOutcome cmath_tan(Complex64 z);

}  // namespace qv

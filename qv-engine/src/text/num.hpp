// Number text: the locale-free texts of 64-bit floats used by the engine, the
// value runtime and the figures. Pure functions: float in, new text out.
#pragma once

#include <cstddef>
#include <string>

namespace qv {

// Largest count of significant digits format_significant honours; larger
// counts are clamped to it.
inline constexpr unsigned kMaxSignificantDigits = 65536;

// x rounded to n significant digits (n = 0 counts as 1), the exact binary
// value rounded to nearest with ties to even. Exponent form (1.23457e+06,
// 1e-05) when the rounded value's decimal exponent is below -4 or not below n,
// plain form otherwise; trailing zeros of the fraction are dropped.
// "nan", "inf", "-inf", "0", "-0" for the special values.
std::string format_significant(double x, unsigned n);

// The shortest text that reads back as exactly x: exponent form when the
// decimal exponent is below -4 or from 16 on (1e+16, 1.5e-07), otherwise plain
// with at least one fraction digit (5.0, 0.001). "nan", "inf", "-inf", "0.0", "-0.0".
std::string float_repr(double x);

// One part of a complex number's text: float_repr without a final ".0".
std::string format_complex_part(double x);

// The shortest round-trip decimal digits of a finite, non-zero magnitude:
// |x| reads as digits[0].digits[1..len) times ten to the power exponent.
// Among equally short digit strings the nearest to |x| is chosen.
struct ShortestDecimal {
    char digits[20];
    int len = 0;
    int exponent = 0;
};
ShortestDecimal shortest_decimal(double x);

// The two styles of shortest round-trip text:
// - Repr: exponent form when the decimal exponent is below -4 or from 16 on,
//   the exponent with its sign and at least two digits (float_repr);
// - Json: exponent form below -5 or from 16 on, the exponent with "-" only
//   and no padding (the answer form of JSON).
// The plain form always has a digit after the point; zero is "0.0" or "-0.0".
enum class FloatStyle { Repr, Json };
inline constexpr std::size_t kShortestFloatTextMax = 32;
// Writes the text of finite x into out (kShortestFloatTextMax bytes); returns its length.
std::size_t shortest_float_text(double x, FloatStyle style, char* out);

}  // namespace qv

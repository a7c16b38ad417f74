// Text formatting of one runtime value under a format specification:
// [[fill]align][sign][z][#][0][width][grouping][.precision][type].
//
// Integers are written by the integer rules (bases, prefixes, grouping,
// padding); floats by the float rules, which pad only when the format spec
// asks for it and otherwise read the text directly ("simple route"), so an
// unusual specification still gives text instead of an error. Fractions under
// ".Nf" are written exactly. Invalid specifications are never errors by
// themselves: they fall back to the float rules.
#pragma once

#include "qv-engine/src/py/value.hpp"

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Widths above this make a specification invalid.
inline constexpr std::uint32_t kMaxFormatWidth = 1048576;

struct FormatSpec {
    std::string fill = " ";  // one code point, UTF-8
    char align = 0;          // '<', '>', '=', '^', or 0 for none given
    char sign = '-';         // '-', '+' or ' '
    bool alternate = false;  // '#'
    bool zero = false;       // '0'
    std::uint32_t width = 0;
    char grouping = 0;       // ',', '_', or 0
    std::optional<std::uint64_t> precision;
    std::string type;        // at most one code point; empty when absent
};

// A format spec read from its text; nothing when it is invalid.
std::optional<FormatSpec> parse_format_spec(std::string_view text);

// sign + prefix + body padded to the format spec's width with its fill,
// placed by its alignment or else by `default_align`.
std::string pad_field(std::string_view sign, std::string_view prefix, std::string_view body,
                      char default_align, const FormatSpec& spec);

// An integer of any size as sign and magnitude: `small` unless `big` is set
// (machine integers skip the big-integer arithmetic).
struct IntMagnitude {
    bool negative = false;
    std::uint64_t small = 0;
    const mpz_class* big = nullptr;
};

// An integer under a specification. A specification that is invalid or has a
// non-integer type hands the value to the float rules (Overflow when it is
// too large for a double).
PyResultOf<std::string> format_int_spec(const IntMagnitude& n, std::string_view spec);

// A double under a specification; never fails.
std::string format_float_spec(double x, std::string_view spec);

// The exact decimal of a rational with `digits` digits after the point,
// rounded half to even; "-" for a negative value even when it rounds to zero.
std::string format_rational_fixed(const mpq_class& q, std::uint64_t digits);

// The runtime's format(value, spec).
PyResult builtin_format(const PyValue& value, std::string_view spec);

}  // namespace qv

/*
 * Does exact rational arithmetic on the exponents of dimensions, reads exponents from text and
 * converts a value with a unit to SI. Results that may be fractions go through one reduction step,
 * which works in 128 bits and gives lowest terms with a positive denominator. Failure, such as a
 * zero denominator or a result outside 64 bits, comes back as an empty optional, which callers
 * pass on.
 */
#include "qv-engine/src/units.hpp"

#include "qv-engine/src/unit_char.hpp"

#include <limits>

namespace qv {

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

// Negates after the cast to unsigned, where wrapping is defined, so even the lowest 128-bit value
// has a magnitude.
u128 magnitude(i128 v) { return v < 0 ? -static_cast<u128>(v) : static_cast<u128>(v); }

// Euclid's algorithm. With a zero first argument it returns the second, so a zero numerator
// reduces to 0/1.
u128 gcd_u128(u128 a, u128 b) {
    while (b != 0) {
        const u128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

bool fits_i64(i128 v) {
    return v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max();
}

// Every intermediate of exponent arithmetic on 64-bit fields fits 128 bits:
// a·d ± c·b is below 2^127 in magnitude.
std::optional<Exponent> reduce(i128 num, i128 den) {
    if (den == 0) return std::nullopt;
    // The sign moves to the numerator, giving equal exponents equal fields: 4/-6 becomes -4/6,
    // then -2/3 after division by 2.
    if (den < 0) num = -num, den = -den;
    const u128 g = gcd_u128(magnitude(num), static_cast<u128>(den));
    if (g >= 2) {
        num /= static_cast<i128>(g);
        den /= static_cast<i128>(g);
    }
    if (num == 0) den = 1;
    // Checked after reduction, so a large fraction that cancels is kept. 1 over the lowest int64
    // fails, because its denominator becomes 2^63, one past the maximum.
    if (!fits_i64(num) || !fits_i64(den)) return std::nullopt;
    return Exponent{static_cast<int64_t>(num), static_cast<int64_t>(den)};
}

// a·b or, with `subtract`, a/b: exponents added or subtracted by position.
std::optional<Dimension> combine(const Dimension& a, const Dimension& b, bool subtract) {
    Dimension out;
    for (int i = 0; i < dimension_count; ++i) {
        const Exponent& x = a.exps[i];
        const Exponent& y = b.exps[i];
        if (x.den == 1 && y.den == 1) {
            // Whole exponents, the usual case: nothing to reduce.
            int64_t r;
            const bool overflow = subtract ? __builtin_sub_overflow(x.num, y.num, &r)
                                           : __builtin_add_overflow(x.num, y.num, &r);
            if (overflow) return std::nullopt;
            out.exps[i] = Exponent{r, 1};
            continue;
        }
        // Cross-multiplies over the common denominator: 1/2 + 1/3 gives (3 + 2)/6 = 5/6, and 1/2 +
        // 1/2 gives 4/4, reduced to 1/1.
        const i128 ad = static_cast<i128>(x.num) * y.den;
        const i128 cb = static_cast<i128>(y.num) * x.den;
        const auto e = reduce(subtract ? ad - cb : ad + cb, static_cast<i128>(x.den) * y.den);
        if (!e) return std::nullopt;
        out.exps[i] = *e;
    }
    return out;
}

// A signed 64-bit decimal integer: an optional "+" or "-", then ASCII digits
// only, at least one.
std::optional<int64_t> read_i64(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    u128 v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + static_cast<unsigned>(ch - '0');
        // Testing after each digit keeps v at or below 2^63 before the next multiplication, so
        // long input cannot overflow it. 2^63 itself passes here because it is valid with a minus
        // sign; the test after the loop refuses it without one.
        if (v > (u128{1} << 63)) return std::nullopt;
    }
    if (!negative && v == (u128{1} << 63)) return std::nullopt;
    const i128 signed_v = negative ? -static_cast<i128>(v) : static_cast<i128>(v);
    return static_cast<int64_t>(signed_v);
}

}  // namespace

std::optional<Exponent> make_exponent(int64_t num, int64_t den) { return reduce(num, den); }

std::optional<Dimension> add_dimensions(const Dimension& a, const Dimension& b) {
    return combine(a, b, false);
}

std::optional<Dimension> subtract_dimensions(const Dimension& a, const Dimension& b) {
    return combine(a, b, true);
}

// Multiplies each exponent by p/q, as raising a unit to that power does: exponent 3 with p/q = 1/2
// becomes 3/2. A negative q is fine, since the reduction moves its sign to the numerator.
std::optional<Dimension> scale_dimension(const Dimension& d, int64_t p, int64_t q) {
    if (q == 0) return std::nullopt;
    Dimension out;
    for (int i = 0; i < dimension_count; ++i) {
        const Exponent& x = d.exps[i];
        auto e = reduce(static_cast<i128>(x.num) * p, static_cast<i128>(x.den) * q);
        if (!e) return std::nullopt;
        out.exps[i] = *e;
    }
    return out;
}

std::optional<Exponent> parse_rational_exponent(std::string_view text) {
    text = trim_unicode_space(text);

    // The slash is looked for first, and both sides must then be whole numbers, so "1.5/2" is
    // refused. White space around either number is allowed.
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        const auto num = read_i64(trim_unicode_space(text.substr(0, slash)));
        const auto den = read_i64(trim_unicode_space(text.substr(slash + 1)));
        if (!num || !den || *den == 0) return std::nullopt;
        return reduce(*num, *den);
    }

    if (const auto dot = text.find('.'); dot != std::string_view::npos) {
        const bool negative = text.starts_with('-');
        std::string_view int_part = text.substr(0, dot);
        const std::string_view frac_part = text.substr(dot + 1);
        while (!int_part.empty() && (int_part[0] == '+' || int_part[0] == '-')) {
            int_part.remove_prefix(1);
        }
        // 10^19 does not fit 64 bits.
        if (frac_part.size() > 18) return std::nullopt;
        // The digits on both sides of the point are read as one integer over a power of ten:
        // "-0.5" joins to "05", read as 5, over 10, and reduces to -1/2. Either side may be empty,
        // but "." alone leaves no digits and fails.
        std::string joined;
        joined.reserve(int_part.size() + frac_part.size());
        joined.append(int_part).append(frac_part);
        const auto digits = read_i64(joined);
        if (!digits) return std::nullopt;
        i128 den = 1;
        for (std::size_t i = 0; i < frac_part.size(); ++i) den *= 10;
        // The sign was stripped from the integer part, so it is put back here.
        const i128 num = negative ? -static_cast<i128>(*digits) : static_cast<i128>(*digits);
        return reduce(num, den);
    }

    const auto whole = read_i64(text);
    if (!whole) return std::nullopt;
    return Exponent{*whole, 1};
}

SiConversion convert_to_si(double v, std::string_view unit_text, const Dimension& kind_dim,
                           bool difference) {
    // The unit is read before its dimension is compared, so unreadable text is reported as such
    // and only that case carries a message. On failure the value is 0.0, so callers must check the
    // status first.
    UnitParse parsed = parse_unit(unit_text);
    if (!parsed) return {SiStatus::unreadable_unit, 0.0, std::move(parsed.error)};
    if (parsed.unit->dim != kind_dim) return {SiStatus::wrong_dimension, 0.0, {}};
    return {SiStatus::converted, si_value(v, *parsed.unit, difference), {}};
}

}  // namespace qv

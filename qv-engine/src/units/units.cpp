/*
 * Does exact rational arithmetic on the exponents of a dimension, reads such exponents from text,
 * and turns a value with its unit text into an SI value. Fractions that may need reducing go
 * through reduce, which restores lowest terms, a positive denominator and zero as 0/1. Products
 * are formed in 128 bits and narrowed to 64 only at the end, so an overflow comes back as a failed
 * result. The in-place functions do the work; the copying ones wrap them.
 */
#include "qv-engine/src/units/units.hpp"

#include "qv-engine/src/units/unit_char.hpp"

#include <limits>

namespace qv {

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

// Negates after the cast to unsigned, where wraparound is defined, so even the lowest 128-bit
// value has a magnitude.
u128 magnitude(i128 v) { return v < 0 ? -static_cast<u128>(v) : static_cast<u128>(v); }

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

uint64_t gcd_u64(uint64_t a, uint64_t b) {
    while (b != 0) {
        const uint64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// Every intermediate of exponent arithmetic on 64-bit fields fits 128 bits:
// a·d ± c·b is below 2^127 in magnitude. The 64-bit gcd serves whenever the
// operands fit, which is nearly always.
std::optional<Exponent> reduce(i128 num, i128 den) {
    if (den == 0) return std::nullopt;
    if (num == 0) return Exponent{0, 1};
    // Both negations hang on this one if through the comma operator: 1/-2 becomes -1/2, and den is
    // positive for the unsigned cast below.
    if (den < 0) num = -num, den = -den;
    const u128 n = magnitude(num);
    const u128 d = static_cast<u128>(den);
    const u128 g = (n >> 64) == 0 && (d >> 64) == 0
                       ? gcd_u64(static_cast<uint64_t>(n), static_cast<uint64_t>(d))
                       : gcd_u128(n, d);
    if (g >= 2) {
        num /= static_cast<i128>(g);
        den /= static_cast<i128>(g);
    }
    // Checked after the reduction, so a large fraction with a common factor still passes:
    // 2/INT64_MIN becomes -1/2^62, while INT64_MIN/-1 would be 2^63 and is refused.
    if (!fits_i64(num) || !fits_i64(den)) return std::nullopt;
    return Exponent{static_cast<int64_t>(num), static_cast<int64_t>(den)};
}

bool all_whole(const Dimension& d) {
    bool whole = true;
    for (const Exponent& e : d.exps) whole &= e.den == 1;
    return whole;
}

// a·b or, with `subtract`, a/b into a: exponents added or subtracted by position.
bool combine_into(Dimension& a, const Dimension& b, bool subtract) {
    if (all_whole(a) && all_whole(b)) {
        // The usual case: whole exponents, nothing to reduce, no branch per position.
        bool overflow = false;
        // An overflow does not stop the loop: the wrapped value is stored and the flag reports it
        // at the end, so a has already changed when this gives false.
        for (int i = 0; i < dimension_count; ++i) {
            overflow |= subtract ? __builtin_sub_overflow(a.exps[i].num, b.exps[i].num, &a.exps[i].num)
                                 : __builtin_add_overflow(a.exps[i].num, b.exps[i].num, &a.exps[i].num);
        }
        return !overflow;
    }
    for (int i = 0; i < dimension_count; ++i) {
        Exponent& x = a.exps[i];
        const Exponent& y = b.exps[i];
        if (x.den == 1 && y.den == 1) {
            // Whole exponents, the usual case: nothing to reduce.
            const bool overflow = subtract ? __builtin_sub_overflow(x.num, y.num, &x.num)
                                           : __builtin_add_overflow(x.num, y.num, &x.num);
            if (overflow) return false;
            continue;
        }
        // Cross-multiplies to a common denominator: 1/2 + 1/3 gives 3 + 2 over 6, which is 5/6,
        // and 1/2 + 1/2 gives 4/4, which reduce brings to 1/1.
        const i128 ad = static_cast<i128>(x.num) * y.den;
        const i128 cb = static_cast<i128>(y.num) * x.den;
        const auto e = reduce(subtract ? ad - cb : ad + cb, static_cast<i128>(x.den) * y.den);
        if (!e) return false;
        x = *e;
    }
    return true;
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
        // Tested after each digit, so v is at most 2^63 before the next multiplication and cannot
        // wrap 128 bits however long the text is. 2^63 itself passes here because it is the
        // magnitude of INT64_MIN; without a minus sign it is refused below.
        if (v > (u128{1} << 63)) return std::nullopt;
    }
    if (!negative && v == (u128{1} << 63)) return std::nullopt;
    const i128 signed_v = negative ? -static_cast<i128>(v) : static_cast<i128>(v);
    return static_cast<int64_t>(signed_v);
}

}  // namespace

std::optional<Exponent> make_exponent(int64_t num, int64_t den) { return reduce(num, den); }

bool multiply_dimension_into(Dimension& d, const Dimension& other) {
    return combine_into(d, other, false);
}

bool divide_dimension_into(Dimension& d, const Dimension& other) {
    return combine_into(d, other, true);
}

bool scale_dimension_in_place(Dimension& d, int64_t p, int64_t q) {
    // Comes before the loop, so that a dimension of zeros is refused too instead of being skipped
    // through.
    if (q == 0) return false;
    for (Exponent& x : d.exps) {
        if (x.num == 0) continue;  // stays 0/1
        if (x.den == 1 && q == 1) {
            // A whole power of a whole exponent, the usual case.
            if (__builtin_mul_overflow(x.num, p, &x.num)) return false;
            if (x.num == 0) x.den = 1;
            continue;
        }
        const auto e = reduce(static_cast<i128>(x.num) * p, static_cast<i128>(x.den) * q);
        if (!e) return false;
        x = *e;
    }
    return true;
}

std::optional<Dimension> add_dimensions(const Dimension& a, const Dimension& b) {
    // Works on a copy, so a failure halfway leaves the caller's a as it was.
    Dimension out = a;
    if (!multiply_dimension_into(out, b)) return std::nullopt;
    return out;
}

std::optional<Dimension> subtract_dimensions(const Dimension& a, const Dimension& b) {
    Dimension out = a;
    if (!divide_dimension_into(out, b)) return std::nullopt;
    return out;
}

std::optional<Dimension> scale_dimension(const Dimension& d, int64_t p, int64_t q) {
    Dimension out = d;
    if (!scale_dimension_in_place(out, p, q)) return std::nullopt;
    return out;
}

std::optional<Exponent> parse_rational_exponent(std::string_view text) {
    text = trim_unicode_space(text);

    // The slash is looked for before the dot and both sides must be integers, so "0.5/2" is
    // refused.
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
        // Reads the digits around the dot as one integer over a power of ten: "-0.25" joins to
        // "025", giving 25 over 100, and with the sign put back reduces to -1/4. An empty side
        // adds no digits, so ".5" is 5/10, but "." alone leaves nothing to read and fails.
        std::string joined;
        joined.reserve(int_part.size() + frac_part.size());
        joined.append(int_part).append(frac_part);
        const auto digits = read_i64(joined);
        if (!digits) return std::nullopt;
        i128 den = 1;
        for (std::size_t i = 0; i < frac_part.size(); ++i) den *= 10;
        const i128 num = negative ? -static_cast<i128>(*digits) : static_cast<i128>(*digits);
        return reduce(num, den);
    }

    const auto whole = read_i64(text);
    if (!whole) return std::nullopt;
    return Exponent{*whole, 1};
}

// The text must parse before there is a dimension to compare, and only a unit of exactly the
// kind's dimension reaches the conversion. Both failures leave si at 0.0, so a caller has to look
// at the status before the number.
SiConversion convert_to_si(double v, std::string_view unit_text, const Dimension& kind_dim,
                           bool difference) {
    UnitParse parsed = parse_unit(unit_text);
    if (!parsed) return {SiStatus::unreadable_unit, 0.0, std::move(parsed.error)};
    if (parsed.unit->dim != kind_dim) return {SiStatus::wrong_dimension, 0.0, {}};
    return {SiStatus::converted, to_si_value(v, *parsed.unit, difference), {}};
}

}  // namespace qv

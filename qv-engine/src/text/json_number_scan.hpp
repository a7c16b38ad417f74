// The numbers of number blocks: decimals read straight into doubles, a
// word of digits at a time, and the commas that separate them found 64
// bytes at once. Each value is the one json_number_i64, else
// json_number_f64, gives for the same text. Used by the JSON reader alone.
#pragma once

#include "qv-engine/src/text/json.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv::json_number_scan {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// 5^k for k = 0 .. 27, the largest power of five below 2^64 / 2.
constexpr std::array<std::uint64_t, 28> kPowersOfFive = [] {
    std::array<std::uint64_t, 28> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 5;
    return p;
}();

// 10^k for k = 0 .. 19, and as doubles for k = 0 .. 22 (all exact).
constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
    return p;
}();
constexpr std::array<double, 23> kExactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 5^k moved up to its top bit, with its reciprocal for dividing a 128-bit
// number by it with multiplications, floor((2^128 - 1) / d) - 2^64, and
// 63 + k + the bit length of 5^k, which places the quotient's binary point.
struct NormalisedDivisor {
    std::uint64_t d;
    std::uint64_t reciprocal;
    int scale;
};
constexpr std::array<NormalisedDivisor, 28> kNormalisedPowersOfFive = [] {
    std::array<NormalisedDivisor, 28> out{};
    for (std::size_t k = 0; k < out.size(); ++k) {
        const int zeros = std::countl_zero(kPowersOfFive[k]);
        const std::uint64_t d = kPowersOfFive[k] << zeros;
        const unsigned __int128 all_ones = ~static_cast<unsigned __int128>(0);
        out[k] = {d, static_cast<std::uint64_t>(all_ones / d - (static_cast<unsigned __int128>(1) << 64)),
                  63 + static_cast<int>(k) + (64 - zeros)};
    }
    return out;
}();

// The quotient and remainder of u1 2^64 + u0 by a normalised divisor, for
// u1 < d: two multiplications and at most two corrections in place of a
// 128-bit division (Moller and Granlund, "Improved division by invariant
// integers", 2011).
struct QuotientRemainder {
    std::uint64_t q;
    std::uint64_t r;
};
[[gnu::always_inline]] inline QuotientRemainder divide_by_normalised(std::uint64_t u1, std::uint64_t u0,
                                                                     const NormalisedDivisor& divisor) {
    unsigned __int128 q = static_cast<unsigned __int128>(divisor.reciprocal) * u1;
    q += (static_cast<unsigned __int128>(u1 + 1) << 64) | u0;
    std::uint64_t q1 = static_cast<std::uint64_t>(q >> 64);
    const auto q0 = static_cast<std::uint64_t>(q);
    std::uint64_t r = u0 - q1 * divisor.d;
    // Taken about half the time, at random: without a branch.
    const std::uint64_t over = r > q0;
    q1 -= over;
    r += divisor.d & (0 - over);
    if (r >= divisor.d) [[unlikely]] {
        ++q1;
        r -= divisor.d;
    }
    return {q1, r};
}

// The double nearest w / 10^k, ties to even, for 0 < w < 2^64 and k <= 27
// (always a normal double). w / 10^k = (w / 5^k) 2^-k: the quotient by 5^k is
// taken to 63 or 64 bits in integers, its remainder kept as a sticky bit,
// and rounded once to 53 bits, so the result is the correctly rounded one
// that from_chars gives, at a fraction of its cost.
[[gnu::always_inline]] inline double decimal_fraction_to_double(std::uint64_t w, int k) {
    const NormalisedDivisor& divisor = kNormalisedPowersOfFive[static_cast<std::size_t>(k)];
    // w moved up to bit 126 of u1 2^64 + u0, and 5^k to bit 63: the
    // quotient, w 2^s / 5^k for s = 63 + (bits of 5^k) - (bits of w), lies
    // in [2^62, 2^64).
    const int w_zeros = __builtin_clzll(w);
    const std::uint64_t top = w << w_zeros;
    const QuotientRemainder division = divide_by_normalised(top >> 1, top << 63, divisor);
    const int shift = 10 + static_cast<int>(division.q >> 63);  // keeps 53 bits
    std::uint64_t mantissa = division.q >> shift;
    const std::uint64_t rest = division.q & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // Rounding up is a coin toss for most inputs: without a branch.
    mantissa += static_cast<std::uint64_t>(rest > half) |
                (static_cast<std::uint64_t>(rest == half) &
                 (static_cast<std::uint64_t>(division.r != 0) | (mantissa & 1)));
    // The value is mantissa 2^exponent with the mantissa in [2^52, 2^53];
    // added to the exponent field, a mantissa of 2^53 carries into it.
    const int exponent = shift + (64 - w_zeros) - divisor.scale;
    return std::bit_cast<double>((static_cast<std::uint64_t>(exponent + 1074) << 52) + mantissa);
}

// The value of eight ASCII digits, the first in the lowest byte
// (little-endian loads).
inline std::uint64_t eight_digits_value(std::uint64_t v) {
    v -= 0x3030303030303030;
    v = (v * 10) + (v >> 8);  // pairs of digits in every other byte
    return (((v & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32))) +
            (((v >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32)))) >>
           32;
}

inline std::uint64_t load_eight(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// How many of the eight bytes of v, from the first, are ASCII digits. A
// byte is not a digit where the mask has a non-zero byte (a carry from one
// byte only reaches later ones, so the first non-digit is found exactly).
inline int leading_digit_count(std::uint64_t v) {
    const std::uint64_t not_digit =
        ((v & 0xF0F0F0F0F0F0F0F0) | (((v + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) ^ 0x3333333333333333;
    return not_digit == 0 ? 8 : __builtin_ctzll(not_digit) / 8;
}

// The value of the first n (1 to 7) digits of v: '0's take the place of
// the bytes after them.
inline std::uint64_t leading_digits_value(std::uint64_t v, int n) {
    return eight_digits_value((v << (64 - 8 * n)) | (0x3030303030303030 >> (8 * n)));
}

// A run of digits from p: their value appended to w (wrapping past 2^64,
// which the caller then does not use), and the end of the run.
struct DigitRun {
    const char* end;
    std::uint64_t w;
};
[[gnu::always_inline]] inline DigitRun read_digit_run(const char* p, const char* end, std::uint64_t w) {
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time while eight remain.
        while (end - p >= 8) {
            const std::uint64_t v = load_eight(p);
            const int n = leading_digit_count(v);
            if (n == 8) {
                w = w * 100000000 + eight_digits_value(v);
                p += 8;
                continue;
            }
            if (n == 0) return {p, w};
            return {p + n, w * kPowersOfTen[static_cast<std::size_t>(n)] + leading_digits_value(v, n)};
        }
    }
    for (; p < end; ++p) {
        const auto d = static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
        if (d > 9) break;
        w = w * 10 + d;
    }
    return {p, w};
}

// The value of a decimal without exponent of at most 18 whole digits and
// no places, or of at most 19 digits with 1 to 27 places, as a request
// reads it: its digits as one integer w, over 10^places. Always finite.
[[gnu::always_inline]] inline double short_decimal_value(std::uint64_t w, int places, bool negative) {
    if (places == 0) {
        // A whole number as a 64-bit integer: "-0" is 0.
        const auto i = static_cast<std::int64_t>(w);
        return static_cast<double>(negative ? -i : i);
    }
    // Below 2^53 with at most 22 places, w and 10^places are both exact
    // doubles and one correctly rounded division gives the nearest.
    const double x = w < (std::uint64_t{1} << 53) && places <= 22
                         ? static_cast<double>(w) / kExactPowersOfTen[static_cast<std::size_t>(places)]
                     : w == 0 ? 0.0
                              : decimal_fraction_to_double(w, places);
    return negative ? -x : x;
}

// Where the commas are among the 64 bytes from p: bit i for p[i].
inline std::uint64_t comma_bits_within_64(const char* p) {
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const auto commas_of_16 = [&comma](const char* q) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma))));
    };
    bits = commas_of_16(p) | commas_of_16(p + 16) << 16 | commas_of_16(p + 32) << 32 | commas_of_16(p + 48) << 48;
#else
    for (int i = 0; i < 64; ++i) bits |= static_cast<std::uint64_t>(p[i] == ',') << i;
#endif
    return bits;
}

#if defined(__SSE2__)
// One entry a count n: a mask of 16 bytes keeping the last n.
constexpr std::array<std::array<unsigned char, 16>, 17> kLastLanes = [] {
    std::array<std::array<unsigned char, 16>, 17> out{};
    for (std::size_t n = 0; n < out.size(); ++n) {
        for (std::size_t i = 16 - n; i < 16; ++i) out[n][i] = 0xFF;
    }
    return out;
}();
inline __m128i last_lanes(int n) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLastLanes[static_cast<std::size_t>(n)].data()));
}

// The value of 16 ASCII digits, the first the most significant; false
// unless all are digits.
[[gnu::always_inline]] inline bool sixteen_digits_value(__m128i chars, std::uint64_t& value) {
    const __m128i digits = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
    // A digit is at most 9 as an unsigned byte.
    const __m128i none = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(digits, _mm_set1_epi8(9)), none)) != 0xFFFF) return false;
    // Pairs of digits, then fours, then eights: each step multiplies the
    // first of two neighbours up and adds the second.
    const __m128i tens = _mm_set1_epi32(1 << 16 | 10);
    const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, none), tens),
                                          _mm_madd_epi16(_mm_unpackhi_epi8(digits, none), tens));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(1 << 16 | 100));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(1 << 16 | 10000));
    const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(eights));
    value = (both & 0xFFFFFFFF) * 100000000 + (both >> 32);
    return true;
}

// The value of the places (1 to 16) that end just before the comma at e,
// read back from it; false unless they are all digits. Reads the 16 bytes
// before e.
[[gnu::always_inline]] inline bool places_value(const char* e, int places, std::uint64_t& value) {
    const __m128i keep = last_lanes(places);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e - 16));
    return sixteen_digits_value(_mm_or_si128(_mm_and_si128(keep, bytes), _mm_andnot_si128(keep, _mm_set1_epi8('0'))),
                                value);
}

// A decimal with a point and at most 16 digits, from `digits` to the comma
// at e, read in one step: the whole digits are taken from the 16 bytes one
// before the places' 16, which puts them next to the places. False when the
// text is not that form (it may still be a short decimal). Reads the 17
// bytes before e.
[[gnu::always_inline]] inline bool pointed_decimal_value(const char* digits, const char* e, std::uint64_t& w,
                                                         int& places) {
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e - 16));
    const auto points = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(last, _mm_set1_epi8('.'))));
    if (points == 0) return false;
    places = 15 - (31 - __builtin_clz(points));  // after the last point
    const int whole = static_cast<int>(e - digits) - places - 1;
    if (places == 0 || whole < 1 || whole + places > 16 || (whole > 1 && *digits == '0')) return false;
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e - 17));
    const __m128i keep_places = last_lanes(places);
    const __m128i keep_all = last_lanes(places + whole);
    const __m128i chars = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(keep_places, last), _mm_andnot_si128(keep_places, _mm_and_si128(keep_all, before))),
        _mm_andnot_si128(keep_all, _mm_set1_epi8('0')));
    return sixteen_digits_value(chars, w);
}
#else
// The n bytes (1 to 8) that end just before e, as eight bytes with '0's in
// place of the bytes before them.
inline std::uint64_t last_bytes_with_zeros(const char* e, int n) {
    const std::uint64_t keep = ~std::uint64_t{0} << (8 * (8 - n));
    return (load_eight(e - 8) & keep) | (0x3030303030303030 & ~keep);
}

// The value of the places (1 to 16) that end just before the comma at e,
// read back from it; false unless they are all digits. Reads the 16 bytes
// before e.
[[gnu::always_inline]] inline bool places_value(const char* e, int places, std::uint64_t& value) {
    const std::uint64_t last = last_bytes_with_zeros(e, places < 8 ? places : 8);
    if (leading_digit_count(last) != 8) return false;
    value = eight_digits_value(last);
    if (places > 8) {
        const std::uint64_t before = last_bytes_with_zeros(e - 8, places - 8);
        if (leading_digit_count(before) != 8) return false;
        value += eight_digits_value(before) * 100000000;
    }
    return true;
}
#endif

// The number from p to the comma after it, when it is a short decimal in
// JSON syntax: an optional minus sign, one to seven whole digits (no
// leading zero unless alone) and optionally a point and one to sixteen
// places, at most 19 digits in all. Its digits as one integer, its places
// and sign; false for anything else (which may still be a JSON number).
// Reads up to 16 bytes before p and 8 from the first digit.
struct ShortDecimal {
    std::uint64_t w = 0;
    int places = 0;
    bool negative = false;
};
[[gnu::always_inline]] inline bool short_decimal_before(const char* p, const char* comma, ShortDecimal& out) {
    const bool negative = *p == '-';
    const char* digits = p + static_cast<int>(negative);
    out.negative = negative;
#if defined(__SSE2__)
    if (pointed_decimal_value(digits, comma, out.w, out.places)) return true;
#endif
    const std::uint64_t head = load_eight(digits);
    const int whole = leading_digit_count(head);
    if (whole == 0 || whole == 8 || (whole > 1 && *digits == '0')) return false;
    const char* after = digits + whole;
    std::uint64_t w = leading_digits_value(head, whole);
    int places = 0;
    if (after != comma) {
        places = static_cast<int>(comma - after) - 1;
        if (*after != '.' || places < 1 || places > 16 || whole + places > 19) return false;
        std::uint64_t fraction = 0;
        if (!places_value(comma, places, fraction)) return false;
        w = w * kPowersOfTen[static_cast<std::size_t>(places)] + fraction;
    }
    out.w = w;
    out.places = places;
    return true;
}

// A JSON number at p, read as a request reads a number (json_number_i64,
// else json_number_f64): the end of its text, or null when the text there is
// not JSON number syntax. Plain decimals of at most 19 significant digits and
// 27 after the point, and whole numbers of at most 18 digits, are read here
// in one pass; the rest go to the general readers.
inline const char* read_request_number(const char* p, const char* end, double& value) {
    const char* start = p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    if (p == end || !is_digit(*p)) return nullptr;
    std::uint64_t w = 0;  // all the digits as one integer (leading zeros add nothing)
    const char* whole_begin = p;
    if (*p == '0') {
        ++p;
    } else {
        // Whole parts are mostly short: up to four digits one by one, then
        // any longer run eight at a time.
        w = static_cast<unsigned char>(*p++) - '0';
        for (int n = 1; n < 4 && p < end && is_digit(*p); ++n) w = w * 10 + (static_cast<unsigned char>(*p++) - '0');
        if (p < end && is_digit(*p)) {
            const DigitRun run = read_digit_run(p, end, w);
            p = run.end;
            w = run.w;
        }
    }
    const char* whole_end = p;
    const char* fraction_begin = p;
    if (p < end && *p == '.') {
        fraction_begin = ++p;
        if (p == end || !is_digit(*p)) return nullptr;
        const DigitRun run = read_digit_run(p, end, w);
        p = run.end;
        w = run.w;
    }
    const char* fraction_end = p;
    bool exponent = false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        exponent = true;
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (p == end || !is_digit(*p)) return nullptr;
        while (p < end && is_digit(*p)) ++p;
    }
    // Digits from the first non-zero one; a whole part other than "0" has
    // no leading zero. Up to 19 of them, w holds them exactly.
    const int fraction = static_cast<int>(fraction_end - fraction_begin);
    int significant = 0;
    if (*whole_begin != '0') {
        significant = static_cast<int>(whole_end - whole_begin) + fraction;
    } else {
        const char* q = fraction_begin;
        while (q < fraction_end && *q == '0') ++q;
        significant = static_cast<int>(fraction_end - q);
    }
    if (!exponent && (fraction == 0 ? significant <= 18 : fraction <= 27 && significant <= 19)) {
        value = short_decimal_value(w, fraction, negative);
        return p;
    }
    const std::string_view text(start, static_cast<std::size_t>(p - start));
    if (std::optional<std::int64_t> i = json_text_to_i64(text)) {
        value = static_cast<double>(*i);
    } else {
        value = *json_text_to_f64(text);
    }
    return p;
}

}  // namespace qv::json_number_scan

// JSON reader and writer.
//
// The reader is iterative (an explicit stack of open containers), so nesting
// depth costs heap, not stack; kJsonMaxDepth bounds it. Positions are turned
// into line and column only when an error is reported.
#include "qv-engine/src/text/json.hpp"

#include "qv-engine/src/text/utf8.hpp"

#include "qv-engine/src/text/num.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

// [SECTION] Errors

std::string json_error_text(const JsonError& error) {
    if (error.line == 0) return error.what;
    return error.what + " at line " + std::to_string(error.line) + " column " +
           std::to_string(error.column);
}

// [SECTION] Reader

namespace {

// Objects with more members than this are checked for repeated keys through
// a hash index instead of pairwise comparison.
constexpr std::size_t kIndexedObjectSize = 16;

// A container being read: its children so far sit at the end of the
// reader's scratch stacks, from `start` on.
struct OpenContainer {
    JsonKind kind;
    std::size_t start;
};

inline bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}


// Length of the well-formed UTF-8 sequence at p (lead byte >= 0x80), or 0.
// Rejects overlong forms, surrogates and code points above U+10FFFF.
std::size_t utf8_sequence_length(const unsigned char* p, const unsigned char* end) {
    unsigned char c = p[0];
    auto cont = [&](std::size_t i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && p[1] < 0xA0) return 0;  // overlong
        if (c == 0xED && p[1] > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && p[1] < 0x90) return 0;  // overlong
        if (c == 0xF4 && p[1] > 0x8F) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

// [SECTION] Numbers of number blocks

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
std::uint64_t eight_digits_value(std::uint64_t v) {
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
const char* read_request_number(const char* p, const char* end, double& value) {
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

class Reader {
public:
    explicit Reader(std::string_view text, std::size_t max_entries = SIZE_MAX,
                    const std::vector<std::string>* number_blocks_at = nullptr,
                    std::shared_ptr<const std::string> shared_text = nullptr)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), max_entries_(max_entries),
          number_blocks_at_(number_blocks_at && !number_blocks_at->empty() ? number_blocks_at : nullptr),
          shared_text_(shared_text && shared_text->data() == text.data() && shared_text->size() == text.size()
                           ? std::move(shared_text)
                           : nullptr) {}

    JsonParseResult run() {
        JsonParseResult result;
        if (!read_document(result.value)) {
            result.value = JsonValue{};
            result.error = make_error();
        }
        return result;
    }

private:
    const char* begin_;
    const char* p_;
    const char* end_;
    const char* error_at_ = nullptr;
    const char* error_what_ = nullptr;
    std::vector<OpenContainer> stack_;
    std::size_t max_entries_;
    // Entries of every array and object so far: many rows of a few thousand
    // numbers each pass any bound on one container, not this count.
    std::size_t entries_read_ = 0;
    std::string limit_what_;  // the text of an over-limit error
    bool over_limit_ = false;
    const std::vector<std::string>* number_blocks_at_;
    std::shared_ptr<const std::string> shared_text_;  // the text read, when shared

    bool fail(const char* what, const char* at) {
        error_what_ = what;
        error_at_ = at;
        return false;
    }

    JsonError make_error() const {
        JsonError e;
        e.what = error_what_;
        e.over_limit = over_limit_;
        std::uint32_t line = 1, column = 1;
        for (const char* q = begin_; q < error_at_; ++q) {
            if (*q == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(*q) & 0xC0) != 0x80) {
                ++column;
            }
        }
        e.line = line;
        e.column = column;
        return e;
    }

    void skip_space() {
        while (p_ < end_ && is_space(*p_)) ++p_;
    }

    // Children of open containers are gathered on two scratch stacks shared
    // by all levels and moved into an exactly sized vector when their
    // container closes; this avoids growing every container's own vector.
    std::vector<JsonValue> scratch_items_;
    std::vector<JsonMember> scratch_members_;

    // Where the next value goes: the document itself, a new array element, or
    // the member whose key was just read.
    JsonValue& next_slot(JsonValue& root) {
        if (stack_.empty()) return root;
        if (stack_.back().kind == JsonKind::Array) return scratch_items_.emplace_back();
        return scratch_members_.back().value;
    }

    JsonValue close_container() {
        OpenContainer open = stack_.back();
        stack_.pop_back();
        JsonValue v;
        v.kind = open.kind;
        if (open.kind == JsonKind::Array) {
            auto first = scratch_items_.begin() + static_cast<std::ptrdiff_t>(open.start);
            v.items.reserve(static_cast<std::size_t>(scratch_items_.end() - first));
            std::move(first, scratch_items_.end(), std::back_inserter(v.items));
            scratch_items_.erase(first, scratch_items_.end());
        } else {
            auto first = scratch_members_.begin() + static_cast<std::ptrdiff_t>(open.start);
            collect_members(first, scratch_members_.end(), v.members);
            scratch_members_.erase(first, scratch_members_.end());
        }
        return v;
    }

    // A repeated key keeps its first position and takes the later value.
    static void collect_members(std::vector<JsonMember>::iterator first,
                                std::vector<JsonMember>::iterator last, std::vector<JsonMember>& out) {
        std::size_t count = static_cast<std::size_t>(last - first);
        out.reserve(count);
        if (count <= kIndexedObjectSize) {
            for (auto it = first; it != last; ++it) {
                JsonMember* same = nullptr;
                for (JsonMember& m : out) {
                    if (m.key == it->key) {
                        same = &m;
                        break;
                    }
                }
                if (same != nullptr) {
                    same->value = std::move(it->value);
                } else {
                    out.push_back(std::move(*it));
                }
            }
            return;
        }
        // Views into `out`'s keys stay valid: `out` was reserved and never grows past it.
        std::unordered_map<std::string_view, std::size_t> index;
        index.reserve(count);
        for (auto it = first; it != last; ++it) {
            auto found = index.find(it->key);
            if (found != index.end()) {
                out[found->second].value = std::move(it->value);
                continue;
            }
            out.push_back(std::move(*it));
            index.emplace(out.back().key, out.size() - 1);
        }
    }

    bool read_document(JsonValue& root) {
        for (;;) {
            // A value starts here: a scalar is read into its slot at once, a
            // container is opened.
            skip_space();
            if (p_ == end_) return fail("expected value", p_);
            if (!stack_.empty() && entries_read_++ == max_entries_) {
                limit_what_ = "more than " + std::to_string(max_entries_) + " entries in all arrays and objects";
                over_limit_ = true;
                return fail(limit_what_.c_str(), p_);
            }
            char c = *p_;
            BlockRead block = c == '[' && number_block_here() ? read_number_block(next_slot(root)) : BlockRead::NotBlock;
            if (block == BlockRead::Failed) return false;
            if (block == BlockRead::Read) {
                // complete: on to its separator
            } else if (c == '{' || c == '[') {
                if (stack_.size() >= kJsonMaxDepth) return fail("nesting too deep", p_);
                ++p_;
                bool is_object = c == '{';
                stack_.push_back(OpenContainer{is_object ? JsonKind::Object : JsonKind::Array,
                                               is_object ? scratch_members_.size() : scratch_items_.size()});
                skip_space();
                if (p_ < end_ && *p_ == (is_object ? '}' : ']')) {
                    ++p_;
                    JsonValue v = close_container();
                    next_slot(root) = std::move(v);
                } else if (is_object) {
                    if (!read_key()) return false;
                    continue;
                } else {
                    continue;
                }
            } else if (!read_scalar(next_slot(root))) {
                return false;
            }

            // After a complete value: a separator continues its container, a
            // closing bracket completes the container as a value of its own.
            for (;;) {
                skip_space();
                if (stack_.empty()) {
                    if (p_ != end_) return fail("trailing characters", p_);
                    return true;
                }
                bool is_array = stack_.back().kind == JsonKind::Array;
                if (p_ < end_ && *p_ == ',') {
                    ++p_;
                    if (!is_array && !read_key()) return false;
                    break;
                }
                if (p_ < end_ && *p_ == (is_array ? ']' : '}')) {
                    ++p_;
                    JsonValue v = close_container();
                    next_slot(root) = std::move(v);
                    continue;
                }
                return fail(is_array ? "expected ',' or ']'" : "expected ',' or '}'", p_);
            }
        }
    }

    // [SECTION] Number blocks

    // Whether an array starting here is a member value of the object at
    // number_blocks_at_: every open container an object, each reached
    // through the member of that name.
    bool number_block_here() const {
        if (!number_blocks_at_ || stack_.size() != number_blocks_at_->size() + 1) return false;
        if (stack_.size() + 2 >= kJsonMaxDepth) return false;
        for (const OpenContainer& open : stack_) {
            if (open.kind != JsonKind::Object) return false;
        }
        for (std::size_t level = 0; level < number_blocks_at_->size(); ++level) {
            // The member an open object is reading is the last one it gave
            // before the next level opened.
            if (scratch_members_[stack_[level + 1].start - 1].key != (*number_blocks_at_)[level]) return false;
        }
        return true;
    }

    // Counts one entry as read_document does; past the bound, the error it
    // gives at the same place (everything before was read as it reads it).
    bool count_block_entry() {
        if (entries_read_++ != max_entries_) [[likely]] return true;
        return entry_limit_passed();
    }
    [[gnu::noinline]] bool entry_limit_passed() {
        limit_what_ = "more than " + std::to_string(max_entries_) + " entries in all arrays and objects";
        over_limit_ = true;
        return fail(limit_what_.c_str(), p_);
    }

    // The compact text of a block is the source without its white space:
    // runs between white space are copied whole.
    // Runs go to a scratch buffer as large as the rest of the text (no
    // block is longer), made once a reader and copied out when the block
    // is complete: far cheaper than growing a string run by run.
    struct BlockText {
        char* out;
        const char* run;
    };
    std::unique_ptr<char[]> block_scratch_;
    BlockText start_block_text() {
        if (!block_scratch_) block_scratch_.reset(new char[static_cast<std::size_t>(end_ - p_) + kRunSlack]);
        return BlockText{block_scratch_.get(), p_};
    }
    // Runs of up to this length are copied as a whole 32 bytes (two moves,
    // no call): the scratch has this much room past its end, and the
    // source must have 32 bytes from the run's start.
    static constexpr std::size_t kRunSlack = 32;
    static void copy_short_run(BlockText& text, const char* run_end) {
        const auto length = static_cast<std::size_t>(run_end - text.run);
        if (length > kRunSlack) {
            copy_run(text, run_end);
            return;
        }
        std::memcpy(text.out, text.run, kRunSlack);
        text.out += length;
    }
    static void copy_run(BlockText& text, const char* run_end) {
        const auto length = static_cast<std::size_t>(run_end - text.run);
        std::memcpy(text.out, text.run, length);
        text.out += length;
    }
    void skip_block_space(BlockText& text) {
        if (p_ == end_ || !is_space(*p_)) return;
        copy_run(text, p_);
        skip_space();
        text.run = p_;
    }

    // A number at p_ in JSON syntax, read into `block`; p_ after it. False,
    // with nothing reported, for anything else.
    bool read_block_number(JsonNumbers& block) {
        double x = 0;
        const char* after = read_request_number(p_, end_, x);
        if (!after) return false;
        p_ = after;
        block.finite = block.finite && std::isfinite(x);
        block.values.push_back(x);
        return true;
    }

    // p_ at a number: the run of short decimals each followed by a comma
    // (and a space, as many writers put it); p_ after the last comma or
    // space taken. The commas of 64 bytes are found at once, and each
    // number is read back from its comma, so the next number need not wait
    // for its digits. A number that is not a short decimal ending exactly
    // at its comma (other white space, anything unusual) is left to the
    // caller, as is the entry past the bound.
    void read_numbers_before_commas(JsonNumbers& block, BlockText& text) {
        const char* p = p_;
        // 64 bytes to look in, and 32 more: a number at their end and a run copied whole.
        // Digits are read back up to 16 bytes before a number.
        while (end_ - p >= 96 && p - begin_ >= 16) {
            const char* chunk = p;
            for (std::uint64_t commas = comma_bits_within_64(chunk); commas != 0; commas &= commas - 1) {
                const char* comma = chunk + std::countr_zero(commas);
                ShortDecimal number;
                if (entries_read_ == max_entries_ || !short_decimal_before(p, comma, number)) {
                    p_ = p;
                    return;
                }
                ++entries_read_;
                block.values.push_back(short_decimal_value(number.w, number.places, number.negative));
                p = comma + 1;
                if (*p == ' ') {
                    copy_short_run(text, p);
                    text.run = ++p;
                }
            }
            if (p == chunk) break;  // no comma in 64 bytes
        }
        p_ = p;
    }

    // p_ after a "[" and white space: numbers up to the closing "]". An
    // empty list is no block. Entries are counted where read_document counts
    // them: at each item's start, and not at the end of the text, which is
    // "expected value" first.
    bool read_block_numbers(JsonNumbers& block, BlockText& text) {
        if (p_ < end_ && *p_ == ']') return false;
        for (;;) {
            read_numbers_before_commas(block, text);
            skip_block_space(text);
            if (p_ == end_ || !count_block_entry() || !read_block_number(block)) return false;
            skip_block_space(text);
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            skip_block_space(text);
        }
    }

    enum class BlockRead { Read, NotBlock, Failed };

    // p_ at "[": the array as a number block into `slot`. When it is not
    // one, nothing is kept and the reader is back where it was, to read the
    // array as usual. Failed: the entry bound was passed inside it.
    BlockRead read_number_block(JsonValue& slot) {
        const char* open = p_;
        const std::size_t entries_before = entries_read_;
        auto block = std::make_shared<JsonNumbers>();
        BlockText text = start_block_text();
        ++p_;
        skip_block_space(text);
        bool complete = false;
        if (p_ < end_ && *p_ == '[') {
            block->rows = true;
            for (;;) {
                if (!count_block_entry()) break;
                ++p_;
                skip_block_space(text);
                if (!read_block_numbers(*block, text)) break;
                block->row_ends.push_back(block->values.size());
                skip_block_space(text);
                if (p_ < end_ && *p_ == ']') {
                    ++p_;
                    complete = true;
                    break;
                }
                if (p_ == end_ || *p_ != ',') break;
                ++p_;
                skip_block_space(text);
                if (p_ == end_ || *p_ != '[') break;
            }
        } else {
            complete = read_block_numbers(*block, text);
        }
        if (over_limit_) return BlockRead::Failed;
        if (!complete) {
            p_ = open;
            entries_read_ = entries_before;
            return BlockRead::NotBlock;
        }
        if (text.out != block_scratch_.get()) {
            copy_run(text, p_);
            block->set_text(std::string(block_scratch_.get(), text.out));
        } else if (shared_text_) {
            // Written without white space: the source as it stands.
            block->set_text(shared_text_, static_cast<std::size_t>(text.run - begin_),
                            static_cast<std::size_t>(p_ - text.run));
        } else {
            block->set_text(std::string(text.run, p_));
        }
        slot.kind = JsonKind::Array;
        slot.numbers = std::move(block);
        return BlockRead::Read;
    }

    // Reads `"key" :` into a new member of the open object.
    bool read_key() {
        skip_space();
        if (p_ == end_ || *p_ != '"') return fail("expected string key", p_);
        JsonMember& m = scratch_members_.emplace_back();
        if (!read_string(m.key)) return false;
        skip_space();
        if (p_ == end_ || *p_ != ':') return fail("expected ':'", p_);
        ++p_;
        return true;
    }

    // `value` is a fresh null value.
    bool read_scalar(JsonValue& value) {
        char c = *p_;
        if (c == '"') {
            value.kind = JsonKind::String;
            return read_string(value.text);
        }
        if (c == '-' || is_digit(c)) {
            value.kind = JsonKind::Number;
            return read_number(value.text);
        }
        if (c == 't' || c == 'f' || c == 'n') {
            const char* word = c == 't' ? "true" : c == 'f' ? "false" : "null";
            std::size_t len = std::strlen(word);
            if (static_cast<std::size_t>(end_ - p_) < len || std::memcmp(p_, word, len) != 0) {
                return fail("invalid literal", p_);
            }
            p_ += len;
            value.kind = c == 'n' ? JsonKind::Null : JsonKind::Bool;
            value.boolean = c == 't';
            return true;
        }
        return fail("expected value", p_);
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, kept as written.
    bool read_number(std::string& text) {
        const char* start = p_;
        if (*p_ == '-') ++p_;
        if (p_ == end_ || !is_digit(*p_)) return fail("invalid number", p_);
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ < end_ && is_digit(*p_)) ++p_;
        }
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !is_digit(*p_)) return fail("invalid number", p_);
            while (p_ < end_ && is_digit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !is_digit(*p_)) return fail("invalid number", p_);
            while (p_ < end_ && is_digit(*p_)) ++p_;
        }
        text.assign(start, p_);
        return true;
    }

    // p_ at the opening quotation mark; leaves p_ after the closing one.
    bool read_string(std::string& out) {
        const char* open_quote = p_;
        ++p_;
        for (;;) {
            // Copy the run of plain ASCII characters in one go.
            const char* run = p_;
            while (p_ < end_) {
                unsigned char c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            out.append(run, p_);
            if (p_ == end_) return fail("unterminated string", open_quote);
            unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c == '\\') {
                if (!read_escape(out)) return false;
            } else if (c < 0x20) {
                return fail("control character in string", p_);
            } else {
                auto* u = reinterpret_cast<const unsigned char*>(p_);
                std::size_t len = utf8_sequence_length(u, reinterpret_cast<const unsigned char*>(end_));
                if (len == 0) return fail("invalid UTF-8 in string", p_);
                out.append(p_, len);
                p_ += len;
            }
        }
    }

    bool read_hex4(std::uint32_t& cp) {
        if (end_ - p_ < 4) return fail("invalid unicode escape", p_);
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hex_value(p_[i]);
            if (h < 0) return fail("invalid unicode escape", p_ + i);
            cp = cp * 16 + static_cast<std::uint32_t>(h);
        }
        p_ += 4;
        return true;
    }

    // p_ at the reverse solidus.
    bool read_escape(std::string& out) {
        const char* escape = p_;
        ++p_;
        if (p_ == end_) return fail("unterminated string", escape);
        char c = *p_++;
        switch (c) {
            case '"': out.push_back('"'); return true;
            case '\\': out.push_back('\\'); return true;
            case '/': out.push_back('/'); return true;
            case 'b': out.push_back('\b'); return true;
            case 'f': out.push_back('\f'); return true;
            case 'n': out.push_back('\n'); return true;
            case 'r': out.push_back('\r'); return true;
            case 't': out.push_back('\t'); return true;
            case 'u': break;
            default: return fail("invalid escape", escape);
        }
        std::uint32_t cp = 0;
        if (!read_hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("lone surrogate in unicode escape", escape);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate must be followed by an escaped low one.
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
                return fail("lone surrogate in unicode escape", escape);
            }
            p_ += 2;
            std::uint32_t low = 0;
            if (!read_hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail("lone surrogate in unicode escape", escape);
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        utf8_append(out, static_cast<char32_t>(cp));
        return true;
    }
};

bool is_json_number_syntax(std::string_view t) {
    std::size_t i = 0, n = t.size();
    auto digits = [&] {
        std::size_t s = i;
        while (i < n && is_digit(t[i])) ++i;
        return i > s;
    };
    if (i < n && t[i] == '-') ++i;
    if (i < n && t[i] == '0') {
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < n && t[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == n;
}

}  // namespace

JsonParseResult json_parse(std::string_view text) { return Reader(text).run(); }

JsonParseResult json_parse(std::string_view text, std::size_t max_entries) {
    return Reader(text, max_entries).run();
}

JsonParseResult json_parse(std::string_view text, const JsonReadOptions& options) {
    return Reader(text, options.max_entries, &options.number_blocks_at, options.shared_text).run();
}

void JsonNumbers::set_text(std::string text) {
    own_text_ = std::move(text);
    shared_text_.reset();
}

void JsonNumbers::set_text(std::shared_ptr<const std::string> shared, std::size_t at, std::size_t size) {
    own_text_.clear();
    shared_text_ = std::move(shared);
    text_at_ = at;
    text_size_ = size;
}

const JsonValue& JsonNumbers::tree() const {
    if (!tree_) tree_ = std::make_unique<JsonValue>(json_parse(text()).value);
    return *tree_;
}

// [SECTION] Making values

JsonValue json_null() { return JsonValue{}; }

JsonValue json_bool(bool b) {
    JsonValue v;
    v.kind = JsonKind::Bool;
    v.boolean = b;
    return v;
}

JsonValue json_string(std::string s) {
    JsonValue v;
    v.kind = JsonKind::String;
    v.text = std::move(s);
    return v;
}

JsonValue json_array(std::vector<JsonValue> items) {
    JsonValue v;
    v.kind = JsonKind::Array;
    v.items = std::move(items);
    return v;
}

JsonValue json_object() {
    JsonValue v;
    v.kind = JsonKind::Object;
    return v;
}

JsonValue json_from_i64(std::int64_t i) {
    JsonValue v;
    v.kind = JsonKind::Number;
    v.text = std::to_string(i);
    return v;
}

JsonValue json_from_f64(double x) {
    if (!std::isfinite(x)) return json_null();
    JsonValue v;
    v.kind = JsonKind::Number;
    json_write_f64(v.text, x);
    return v;
}

std::optional<JsonValue> json_number_from_text(std::string_view text) {
    if (!is_json_number_syntax(text)) return std::nullopt;
    JsonValue v;
    v.kind = JsonKind::Number;
    v.text = std::string(text);
    return v;
}

void json_push(JsonValue& array, JsonValue item) { array.items.push_back(std::move(item)); }

void json_set(JsonValue& object, std::string key, JsonValue value) {
    for (JsonMember& m : object.members) {
        if (m.key == key) {
            m.value = std::move(value);
            return;
        }
    }
    object.members.push_back(JsonMember{std::move(key), std::move(value)});
}

// [SECTION] Reading values

const JsonValue* json_get(const JsonValue& object, std::string_view key) {
    if (object.kind != JsonKind::Object) return nullptr;
    for (const JsonMember& m : object.members) {
        if (m.key == key) return &m.value;
    }
    return nullptr;
}

JsonValue* json_get(JsonValue& object, std::string_view key) {
    return const_cast<JsonValue*>(json_get(static_cast<const JsonValue&>(object), key));
}

std::string_view json_get_string(const JsonValue& object, std::string_view key) {
    const JsonValue* v = json_get(object, key);
    if (v == nullptr || v->kind != JsonKind::String) return {};
    return v->text;
}

bool json_equal(const JsonValue& a, const JsonValue& b) {
    if (a.numbers || b.numbers) return json_equal(json_unpacked(a), json_unpacked(b));
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case JsonKind::Null:
            return true;
        case JsonKind::Bool:
            return a.boolean == b.boolean;
        case JsonKind::Number:
        case JsonKind::String:
            return a.text == b.text;
        case JsonKind::Array:
            if (a.items.size() != b.items.size()) return false;
            for (std::size_t i = 0; i < a.items.size(); ++i) {
                if (!json_equal(a.items[i], b.items[i])) return false;
            }
            return true;
        case JsonKind::Object:
            if (a.members.size() != b.members.size()) return false;
            for (const JsonMember& m : a.members) {
                const JsonValue* other = json_get(b, m.key);
                if (!other || !json_equal(m.value, *other)) return false;
            }
            return true;
    }
    return false;
}

std::string_view json_number_text(const JsonValue& v) {
    if (v.kind != JsonKind::Number) return {};
    return v.text;
}

std::optional<double> json_number_f64(const JsonValue& v) {
    if (v.kind != JsonKind::Number) return std::nullopt;
    return json_text_to_f64(v.text);
}

std::optional<std::int64_t> json_number_i64(const JsonValue& v) {
    if (v.kind != JsonKind::Number) return std::nullopt;
    return json_text_to_i64(v.text);
}

std::optional<std::int64_t> json_text_to_i64(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return std::nullopt;  // "+-5"
    }
    if (first == last) return std::nullopt;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc{} || ptr != last) return std::nullopt;
    return value;
}

std::optional<double> json_text_to_f64(std::string_view text) {
    if (!is_json_number_syntax(text)) return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc{}) return value;
    // Out of range: decide between overflow and underflow by the decimal
    // exponent of the first significant digit.
    bool negative = *first == '-';
    long position = 0;  // exponent of the first significant digit, without the written exponent
    bool seen_point = false, found = false;
    const char* q = first + (negative ? 1 : 0);
    long int_digits = 0, leading_fraction_zeros = 0;
    for (; q < last && *q != 'e' && *q != 'E'; ++q) {
        if (*q == '.') {
            seen_point = true;
        } else if (!found) {
            if (*q != '0') {
                found = true;
                if (!seen_point) ++int_digits;
            } else if (seen_point) {
                ++leading_fraction_zeros;
            }
        } else if (!seen_point) {
            ++int_digits;
        }
    }
    position = found && int_digits > 0 ? int_digits - 1 : -(leading_fraction_zeros + 1);
    long written_exponent = 0;
    if (q < last) {
        ++q;
        bool exp_negative = *q == '-';
        if (*q == '+' || *q == '-') ++q;
        for (; q < last; ++q) {
            if (written_exponent < 100000000) written_exponent = written_exponent * 10 + (*q - '0');
        }
        if (exp_negative) written_exponent = -written_exponent;
    }
    bool overflow = found && position + written_exponent > 0;
    double magnitude = overflow ? HUGE_VAL : 0.0;
    return negative ? -magnitude : magnitude;
}

// [SECTION] Writing values

namespace {

// Writes through a raw pointer into a string grown ahead of need, instead of
// one push_back per character; the string is cut to length when done.
class Writer {
    static constexpr std::size_t kGrowStep = 256;

public:
    explicit Writer(std::string& out) : out_(out), pos_(out.size()) {}
    ~Writer() { out_.resize(pos_); }

    // Room for n more characters; the returned pointer is valid until the next call.
    // Grows by a fixed step past the need, not by the string's size: a caller
    // appending many small writes to one long buffer must not pay for (and
    // zero-fill) the whole buffer again on each write. std::string's own
    // capacity doubling keeps reallocation amortised.
    char* room(std::size_t n) {
        if (pos_ + n > out_.size()) out_.resize(pos_ + n + kGrowStep);
        return out_.data() + pos_;
    }
    void put(char c) {
        *room(1) = c;
        ++pos_;
    }
    void put(std::string_view s) {
        std::memcpy(room(s.size()), s.data(), s.size());
        pos_ += s.size();
    }

    void string(std::string_view s) {
        static constexpr char kHex[] = "0123456789abcdef";
        // Every byte expands to at most six ("\u00xx").
        char* q = room(s.size() * 6 + 2);
        char* start = q;
        *q++ = '"';
        for (char ch : s) {
            unsigned char c = static_cast<unsigned char>(ch);
            if (c >= 0x20 && c != '"' && c != '\\') {
                *q++ = ch;
                continue;
            }
            *q++ = '\\';
            switch (c) {
                case '"': *q++ = '"'; break;
                case '\\': *q++ = '\\'; break;
                case '\b': *q++ = 'b'; break;
                case '\f': *q++ = 'f'; break;
                case '\n': *q++ = 'n'; break;
                case '\r': *q++ = 'r'; break;
                case '\t': *q++ = 't'; break;
                default:
                    *q++ = 'u';
                    *q++ = '0';
                    *q++ = '0';
                    *q++ = kHex[c >> 4];
                    *q++ = kHex[c & 0xF];
            }
        }
        *q++ = '"';
        pos_ += static_cast<std::size_t>(q - start);
    }

    void value(const JsonValue& v) {
        switch (v.kind) {
            case JsonKind::Null: put("null"); return;
            case JsonKind::Bool: put(v.boolean ? "true" : "false"); return;
            case JsonKind::Number: put(v.text); return;
            case JsonKind::String: string(v.text); return;
            case JsonKind::Array: {
                if (v.numbers) {
                    put(v.numbers->text());
                    return;
                }
                put('[');
                for (std::size_t i = 0; i < v.items.size(); ++i) {
                    if (i > 0) put(',');
                    value(v.items[i]);
                }
                put(']');
                return;
            }
            case JsonKind::Object: {
                put('{');
                for (std::size_t i = 0; i < v.members.size(); ++i) {
                    if (i > 0) put(',');
                    string(v.members[i].key);
                    put(':');
                    value(v.members[i].value);
                }
                put('}');
                return;
            }
        }
    }

private:
    std::string& out_;
    std::size_t pos_;
};

}  // namespace

void json_write_string(std::string& out, std::string_view s) { Writer(out).string(s); }

void json_write_to(std::string& out, const JsonValue& v) { Writer(out).value(v); }

std::string json_write(const JsonValue& v) {
    std::string out;
    json_write_to(out, v);
    return out;
}

void json_write_f64(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    char buf[kShortestFloatTextMax];
    out.append(buf, shortest_float_text(x, FloatStyle::Json, buf));
}

std::string json_float_text(double x) {
    std::string out;
    json_write_f64(out, x);
    return out;
}

}  // namespace qv

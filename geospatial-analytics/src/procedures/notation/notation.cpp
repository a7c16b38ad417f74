/*
 * Converts positions and scales between their written forms and numbers: geohash cells, degrees
 * with minutes and seconds, and map scales. Encoding and decoding a geohash halve the same
 * latitude and longitude intervals in the same alternating order, longitude first, and both report
 * the final cell through cell_dict. The angle and scale procedures compute in GMP rationals made
 * from the shortest decimal text of a double, so 0.1 counts as exactly 1/10, and round only when a
 * result is put out. Inputs are checked before the arithmetic that relies on them.
 */
#include "geospatial-analytics/src/procedures/notation/notation.hpp"

#include "qv-engine/src/py/strmethods.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/module_constant.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"

#include <gmpxx.h>

#include <cmath>
#include <string>

namespace geo {

namespace {

// ---------------------------------------------------------------------------
// Geohash intervals
// ---------------------------------------------------------------------------

struct Interval {
    // Bounds in degrees. Each halving replaces one of them with the midpoint, so lo stays below
    // hi.
    double lo, hi;
    double center() const { return (lo + hi) / 2; }
    // The largest distance of a point in the cell from its center, which is why it is reported as
    // the error.
    double half() const { return (hi - lo) / 2; }
};

// A null geohash selects the form without the "geohash" entry, used when decoding; otherwise that
// entry comes first.
PyValue cell_dict(const Interval& lat, const Interval& lon, const PyValue* geohash) {
    using qv::py_float;
    using qv::py_str;
    if (geohash != nullptr)
        return qv::py_dict({{py_str("geohash"), *geohash},
                            {py_str("lat_center"), py_float(lat.center())},
                            {py_str("lon_center"), py_float(lon.center())},
                            {py_str("lat_error"), py_float(lat.half())},
                            {py_str("lon_error"), py_float(lon.half())}});
    return qv::py_dict({{py_str("lat_center"), py_float(lat.center())},
                        {py_str("lon_center"), py_float(lon.center())},
                        {py_str("lat_error"), py_float(lat.half())},
                        {py_str("lon_error"), py_float(lon.half())}});
}

// ---------------------------------------------------------------------------
// Exact conversions
// ---------------------------------------------------------------------------

// The rational that a decimal text spells ("38.0", "1e-07", "-0.1275").
mpq_class rational_from_decimal_text(std::string_view text) {
    // Collects all digits as one integer and tracks the power of ten separately. "-0.1275" gives
    // digits 01275 and exponent -4, so 1275/10000, reduced to 51/400 and negated. The text must
    // spell a finite number.
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::string digits;
    long exponent = 0;
    bool after_point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            after_point = true;
        } else {
            digits += text[i];
            // Each digit after the point lowers the exponent by one; the written exponent is added
            // afterwards, so "1.5e+16" becomes 15 with exponent -1 + 16 = 15.
            if (after_point) --exponent;
        }
    }
    if (i < text.size()) exponent += std::stol(std::string(text.substr(i + 1)));
    // The base is given explicitly because GMP's default base detection would read a leading 0, as
    // in 01275, as octal.
    mpz_class numerator(digits.empty() ? "0" : digits, 10);
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
    mpq_class q = exponent < 0 ? mpq_class(numerator, scale) : mpq_class(numerator * scale);
    // GMP rational arithmetic and comparison expect lowest terms, which building from a numerator
    // and denominator does not ensure.
    q.canonicalize();
    // A rational has no negative zero, so "-0.0" becomes plain 0.
    return negative ? mpq_class(-q) : q;
}

// exact(x): the rational of the shortest decimal text of the double x.
mpq_class exact(double x) { return rational_from_decimal_text(qv::value_repr(qv::py_float(x))); }

// The exact value of a checked number as it arrived: an integer exactly, a
// Float through its shortest text.
PyResultOf<mpq_class> exact_of_value(const PyValue& v) {
    // Integers skip the double, which would round those beyond 2^53: 9007199254740993 stays
    // itself.
    if (auto n = qv::value_to_bigint(v)) return mpq_class(*n);
    QV_TRY(double x, qv::to_float(v));
    return exact(x);
}

double nearest(const mpq_class& q) { return qv::rational_to_f64_nearest(q); }

}  // namespace

// ---------------------------------------------------------------------------
// Geohash
// ---------------------------------------------------------------------------

namespace {
PyValue build_geohash_alphabet() { return qv::py_str(GEOHASH_ALPHABET); }
}  // namespace

PyValue geohash_alphabet() { return module_constant<build_geohash_alphabet>(); }

PyResult proc_geo_geohash_encode(const PyValue& lat, const PyValue& lon, const PyValue& precision) {
    QV_CHECK(check_latitude("lat", lat, true));
    QV_CHECK(check_longitude("lon", lon));
    // Zero is outside 1 .. 12, so a precision of any other type fails the check below with the
    // same message.
    std::int64_t length = 0;
    if (precision.is_small_int()) length = precision.as_small_int();  // a BigInt is never in range
    QV_CHECK(require(1 <= length && length <= 12, "the precision must be a whole number of characters from 1 to 12"));
    QV_TRY(double phi, qv::to_float(lat));
    QV_TRY(double lam, qv::to_float(lon));
    // -180 (and 540, -540) becomes +180, in the easternmost cells.
    lam = lam == 180 ? 180.0 : wrap_longitude(lam);

    // Each bit halves one interval, and five bits make a character. For latitude 0 and longitude 0
    // with precision 1 the bits are 1, 1, 0, 0, 0, so ch is 24; both intervals end as [0, 45],
    // with center 22.5 and error 22.5.
    Interval lat_range{-90.0, 90.0}, lon_range{-180.0, 180.0};
    std::string chars;
    bool even = true;
    int bit = 0, ch = 0;
    while (static_cast<std::int64_t>(chars.size()) < length) {
        // A reference, so the halving below changes lat_range or lon_range itself.
        Interval& range = even ? lon_range : lat_range;
        const double value = even ? lam : phi;
        // Twelve characters halve each axis 30 times, and bounds of that form fit in a double's 53
        // bits, so the midpoints are exact and decoding arrives at the same cell.
        const double mid = (range.lo + range.hi) / 2;
        // Latitude 90 and longitude 180 take the upper half every time and so stay in the last
        // cell, whose upper bound they equal.
        if (mid <= value) {  // the midpoint itself goes to the upper half
            ch = ch * 2 + 1;
            range.lo = mid;
        } else {
            ch = ch * 2;
            range.hi = mid;
        }
        // The alternation runs on across characters and is not reset with bit. Five is odd, so the
        // first character holds three longitude bits and two latitude bits, the second the
        // reverse.
        even = !even;
        if (++bit == 5) {
            chars += GEOHASH_ALPHABET[static_cast<std::size_t>(ch)];
            bit = 0;
            ch = 0;
        }
    }
    const PyValue geohash = qv::py_str(chars);
    return cell_dict(lat_range, lon_range, &geohash);
}

PyResult proc_geo_geohash_decode(const PyValue& geohash) {
    const bool is_text = geohash.is(qv::PyTag::Str);
    // Counts characters, not bytes. A value that is not text keeps length 0 and is refused by the
    // next check.
    const std::size_t length = is_text ? qv::utf8_length(geohash.as_str()) : 0;
    QV_CHECK(require(is_text && 1 <= length && length <= 12, "a geohash has 1 to 12 characters"));
    // Full Unicode lower case, nothing trimmed: the Kelvin sign reads as k,
    // and a blank is refused below.
    QV_TRY(PyValue lowered, qv::str_method(geohash.as_str(), "lower", nullptr, 0));
    const std::string_view g = lowered.as_str();

    Interval lat_range{-90.0, 90.0}, lon_range{-180.0, 180.0};
    bool even = true;
    for (std::size_t pos = 0; pos < g.size();) {
        const char32_t c = qv::utf8_next(g, pos);
        // The test against 128 must come before the cast to char, which would cut a larger code
        // point down: U+0131 would turn into the digit 1.
        const std::size_t cd = c < 128 ? GEOHASH_ALPHABET.find(static_cast<char>(c)) : std::string_view::npos;
        QV_CHECK(require(cd != std::string_view::npos, "a geohash uses the characters 0-9 and b-z without a, i, l, o"));
        // The highest bit comes first, matching the order in which encoding shifts them into ch.
        // Index 24, binary 11000, leads back to [0, 45] on both axes.
        for (int shift = 4; shift >= 0; --shift) {
            Interval& range = even ? lon_range : lat_range;
            const double mid = (range.lo + range.hi) / 2;
            if ((cd >> shift) & 1) range.lo = mid;
            else range.hi = mid;
            even = !even;
        }
    }
    return cell_dict(lat_range, lon_range, nullptr);
}

// ---------------------------------------------------------------------------
// Degrees, minutes and seconds
// ---------------------------------------------------------------------------

PyResult proc_geo_dms_to_decimal(const PyValue& degrees, const PyValue& minutes, const PyValue& seconds,
                                 const PyValue& hemisphere) {
    const auto d = qv::value_to_bigint(degrees);
    // Degrees have no upper bound yet; the limit is applied to the whole angle further down, once
    // the hemisphere is known.
    QV_CHECK(require(d && sgn(*d) >= 0, "degrees must be a whole number >= 0 (the hemisphere gives the sign)"));
    const auto m = qv::value_to_bigint(minutes);
    QV_CHECK(require(m && *m >= 0 && *m <= 59, "minutes must be a whole number from 0 to 59"));
    QV_CHECK(check_finite("seconds", seconds));
    QV_TRY(double s, qv::to_float(seconds));
    QV_CHECK(require(0 <= s && s < 60, "seconds must lie in [0, 60)"));
    const std::string_view h = hemisphere.is(qv::PyTag::Str) ? hemisphere.as_str() : std::string_view();
    QV_CHECK(require(h == "N" || h == "S" || h == "E" || h == "W", "the hemisphere must be N, S, E or W"));

    // 10 degrees, 30 minutes and 36 seconds give 10 + 1/2 + 1/100 = 10.51 exactly, and -10.51 for
    // S or W.
    mpq_class total = mpq_class(*d) + mpq_class(*m, 60) + exact(s) / 3600;
    total.canonicalize();
    const int limit = (h == "N" || h == "S") ? 90 : 180;
    // The exact total is compared, so 90 degrees and 1e-12 seconds is refused although it would
    // round to 90.0 as a double.
    QV_CHECK(require(total <= limit, "a latitude is at most 90 and a longitude at most 180 degrees"));
    if (h == "S" || h == "W") total = -total;

    const double decimal = nearest(total) + 0.0;  // never -0.0
    return qv::py_dict({{qv::py_str("decimal"), qv::py_float(decimal)},
                        {qv::py_str("radians"), qv::py_float(round_significant_12(nearest(total) * DEG))}});
}

PyResult proc_geo_decimal_to_dms(const PyValue& decimal, const PyValue& axis) {
    QV_CHECK(check_finite("the angle", decimal));
    const std::string_view a = axis.is(qv::PyTag::Str) ? axis.as_str() : std::string_view();
    QV_CHECK(require(a == "latitude" || a == "longitude", "the axis must be latitude or longitude"));
    QV_TRY(double value, qv::to_float(decimal));
    const double limit = a == "latitude" ? 90 : 180;
    QV_CHECK(require(std::fabs(value) <= limit,
                     "a latitude is at most 90 and a longitude at most 180 degrees in size"));

    // The sign is set aside so that integer division rounds down; the hemisphere restores it at
    // the end. For -10.51 as a latitude, x is 1051/100, d is 10, rest is 51/100, the minutes 30.6
    // give m = 30, and (51/100 - 30/60) * 3600 leaves 36 seconds, S.
    const mpq_class x = abs(exact(value));
    mpz_class d = x.get_num() / x.get_den();  // truncation: x >= 0
    mpq_class rest = x - d;
    mpq_class minutes_exact = rest * 60;
    mpz_class m = minutes_exact.get_num() / minutes_exact.get_den();
    mpq_class s = (rest - mpq_class(m, 60)) * 3600;
    s.canonicalize();
    double seconds = round_significant_12(nearest(s));
    // The exact seconds are below 60, but within about 5e-11 of it their
    // twelve-digit form is 60.0: carry into the minutes and degrees, so that
    // the result reads back through dms_to_decimal.
    if (seconds >= 60) {
        // For 29.999999999999996 the parts are 29, 59 and about 59.99999999999 seconds, which
        // rounds to 60.0; the carry gives 30, 0, 0. It cannot pass the limit, because an angle
        // equal to the limit has no rest to carry.
        seconds = 0.0;
        if (++m == 60) {
            m = 0;
            ++d;
        }
    }
    // Reads the sign from value, since x has lost it. Zero counts as N or E, and so does -0.0.
    const char* hemi = a == "latitude" ? (0 <= value ? "N" : "S") : (0 <= value ? "E" : "W");
    return qv::py_dict({{qv::py_str("degrees"), qv::int_value_from_bigint(d)},
                        {qv::py_str("minutes"), qv::int_value_from_bigint(m)},
                        {qv::py_str("seconds"), qv::py_float(seconds)},
                        {qv::py_str("hemisphere"), qv::py_str(hemi)}});
}

// ---------------------------------------------------------------------------
// Map scale
// ---------------------------------------------------------------------------

PyResult proc_geo_map_scale_ground_distance(const PyValue& map_distance, const PyValue& scale) {
    QV_CHECK(check_positive("the map distance", map_distance));
    QV_CHECK(check_positive("the scale denominator", scale));
    QV_TRY(mpq_class map_exact, exact_of_value(map_distance));
    QV_TRY(double scale_float, qv::to_float(scale));
    // A map distance of 0.05 at a scale of 25000 gives 1/20 * 25000 = 1250, which is 1.25 km.
    const mpq_class P = map_exact * exact(scale_float);
    // Two positive inputs whose product underflows: a ground distance of 0 m
    // would be a wrong answer, not a small one.
    QV_CHECK(require(0 < nearest(P), "the ground distance is too small to represent (below about 1e-308 m)"));
    // The kilometres are divided as a rational and rounded once, not derived from the already
    // rounded ground distance.
    return qv::py_dict({{qv::py_str("ground_distance"), qv::py_float(nearest(P))},
                        {qv::py_str("ground_km"), qv::py_float(nearest(P / 1000))}});
}

PyResult proc_geo_map_scale_from_distances(const PyValue& map_distance, const PyValue& ground_distance) {
    QV_CHECK(check_positive("the map distance", map_distance));
    QV_CHECK(check_positive("the ground distance", ground_distance));
    QV_TRY(double map_float, qv::to_float(map_distance));
    QV_TRY(double ground_float, qv::to_float(ground_distance));
    // Equal distances are refused too. Being strictly ordered as doubles, the two are ordered the
    // same way as rationals, so S is above 1 before rounding.
    QV_CHECK(require(map_float < ground_float, "the ground distance must exceed the map distance"));
    QV_TRY(mpq_class map_exact, exact_of_value(map_distance));
    QV_TRY(mpq_class ground_exact, exact_of_value(ground_distance));
    // The positive check on the map distance also keeps this division from meeting a zero. A map
    // distance of 0.04 for 1000 on the ground gives S = 25000 and rf = 1/25000, that is 4e-05.
    const mpq_class S = ground_exact / map_exact;
    // Inverts the exact S rather than the rounded scale, so the twelve-digit rounding of one
    // result does not enter the other.
    const mpq_class rf = 1 / S;
    return qv::py_dict({{qv::py_str("scale"), qv::py_float(round_significant_12(nearest(S)))},
                        {qv::py_str("rf"), qv::py_float(round_significant_12(nearest(rf)))}});
}

}  // namespace geo

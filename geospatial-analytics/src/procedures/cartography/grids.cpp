/*
 * Places a point given in degrees in its UTM zone and writes its MGRS reference. utm_zone checks
 * the runtime values, takes the number from utm_zone_number and adds band, hemisphere and central
 * meridian. The encoder calls utm_zone first, because the projection checks nothing itself, then
 * projects relative to that meridian and splits the scaled metres into square letters and digits.
 */
#include "geospatial-analytics/src/procedures/cartography/grids.hpp"

#include "geospatial-analytics/src/procedures/cartography/transverse_mercator.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/module_constant.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace geo {

namespace {

PyValue build_band_letters() { return qv::py_str(UTM_BAND_LETTERS); }
PyValue build_row_letters() { return qv::py_str(MGRS_ROW_LETTERS); }
PyValue build_column_sets() {
    return qv::py_list({qv::py_str(MGRS_COLUMN_SETS[0]), qv::py_str(MGRS_COLUMN_SETS[1]), qv::py_str(MGRS_COLUMN_SETS[2])});
}

}  // namespace

PyValue utm_band_letters() { return module_constant<build_band_letters>(); }
PyValue mgrs_row_letters() { return module_constant<build_row_letters>(); }
PyValue mgrs_column_sets() { return module_constant<build_column_sets>(); }

std::int64_t utm_zone_number(double lat, double lon) {
    double lam = wrap_longitude(lon);
    if (lam == 180.0) lam = -180.0;  // 180 E belongs to zone 1
    // Longitude 7.5 gives floor(187.5 / 6) + 1 = 32.
    std::int64_t zone = static_cast<std::int64_t>(std::floor((lam + 180.0) / 6.0)) + 1;
    // Just west of 180 E, lam + 180 rounds up to 360 and the division gives
    // 60; such a longitude still lies in zone 60.
    zone = std::clamp<std::int64_t>(zone, 1, 60);
    // Upper bounds are open: latitude 64 keeps its regular zone, and longitude 12 falls in zone 33
    // by the division already.
    if (56 <= lat && lat < 64 && 3 <= lam && lam < 12) zone = 32;  // Norway
    // Zones 32, 34 and 36 do not occur here: longitude 8.9 stays in 31 and 9 goes to 33. From 42
    // east the regular number stands.
    if (72 <= lat && lat <= 84 && 0 <= lam) {                       // Svalbard
        if (lam < 9) zone = 31;
        else if (lam < 21) zone = 33;
        else if (lam < 33) zone = 35;
        else if (lam < 42) zone = 37;
    }
    return zone;
}

PyResultOf<UtmZone> utm_zone(const PyValue& lat, const PyValue& lon) {
    QV_CHECK(check_latitude("lat", lat, true));  // the poles pass here and fail just below
    QV_CHECK(check_longitude("lon", lon));
    QV_TRY(double phi, qv::to_float(lat));
    QV_TRY(double lam, qv::to_float(lon));
    QV_CHECK(require(-80 <= phi && phi <= 84, "UTM covers latitudes from 80 S to 84 N (polar regions use UPS)"));
    const std::int64_t zone = utm_zone_number(phi, lam);
    // The range check above keeps the index within 0 to 20. Latitude 50 gives floor(130 / 8) = 16,
    // letter U; latitude 84 gives 20, the second X.
    const auto band = static_cast<std::size_t>(std::floor((phi + 80) / 8));
    // The equator counts as north. Zone 32 has its meridian at 6 * 32 - 183 = 9 degrees, also
    // where the zone is widened.
    return UtmZone{zone, UTM_BAND_LETTERS[band], 0 <= phi ? 'N' : 'S', static_cast<double>(6 * zone - 183)};
}

PyResult proc_geo_utm_zone(const PyValue& lat, const PyValue& lon) {
    QV_TRY(UtmZone Z, utm_zone(lat, lon));
    return qv::py_dict({{qv::py_str("zone"), qv::py_int(Z.zone)},
                        {qv::py_str("band"), qv::py_str(std::string(1, Z.band))},
                        {qv::py_str("hemisphere"), qv::py_str(std::string(1, Z.hemisphere))},
                        {qv::py_str("central_meridian"), qv::py_float(Z.central_meridian)}});
}

namespace {

// `width` decimal digits of 0 <= v < 10^width, zero-padded, written at out.
char* put_digits(char* out, long long v, int width) {
    // Fills from the last digit backwards, so 482 at width 5 becomes 00482. No terminator is
    // written; the returned end lets calls follow one another.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return out + width;
}

}  // namespace

PyResult proc_geo_mgrs_encode(const PyValue& lat, const PyValue& lon, const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_TRY(UtmZone Z, utm_zone(lat, lon));
    const std::int64_t zone = Z.zone;
    QV_TRY(double phi_deg, qv::to_float(lat));
    QV_TRY(double lam_deg, qv::to_float(lon));

    const double phi = phi_deg * DEG;
    // The difference is wrapped because zone and longitude can lie on opposite sides of 180:
    // longitude 180 is in zone 1 with meridian -177, and 357 must become -3.
    const double dlambda = wrap_longitude(lam_deg - Z.central_meridian) * DEG;
    const TransverseMercatorPoint p = transverse_mercator_forward_series(E, phi, dlambda);
    // In the projected point y runs east and x north. The 500000 m offset keeps eastings west of
    // the meridian positive.
    const double easting = 500000.0 + 0.9996 * p.y;
    const double northing = (0 <= phi_deg ? 0.0 : 10000000.0) + 0.9996 * p.x;

    const auto col = static_cast<std::int64_t>(std::floor(easting / 100000.0));
    // Keeps the index into the eight-letter column set valid; an easting below 100000 m would give
    // column 0.
    QV_CHECK(require(1 <= col && col <= 8, "the point lies outside its zone's grid squares"));
    const char column_letter = MGRS_COLUMN_SETS[(zone - 1) % 3][static_cast<std::size_t>(col - 1)];
    // Row letters repeat every 2000 km. In zone 31 a northing of 5411932 gives 54 % 20 = 14,
    // letter Q; in an even zone it would be row 19, letter V.
    std::int64_t row = static_cast<std::int64_t>(std::floor(northing / 100000.0)) % 20;
    if (zone % 2 == 0) row = (row + 5) % 20;  // even zones are offset by five letters
    const char row_letter = MGRS_ROW_LETTERS[static_cast<std::size_t>(row)];
    // Truncated to the metre below, never rounded: a reference names the
    // square that contains the point.
    const auto e = static_cast<long long>(std::floor(easting)) % 100000;
    const auto n = static_cast<long long>(std::floor(northing)) % 100000;

    char text[32];
    // put_digits needs values that are not negative, since v % 10 would otherwise give characters
    // below '0'. Both branches write the same layout, 15 characters and the terminator for values
    // in range.
    if (0 <= e && 0 <= n && 1 <= zone && zone <= 99) {
        char* out = put_digits(text, zone, 2);
        *out++ = Z.band;
        *out++ = column_letter;
        *out++ = row_letter;
        out = put_digits(out, e, 5);
        out = put_digits(out, n, 5);
        *out = '\0';
    } else {
        std::snprintf(text, sizeof text, "%02lld%c%c%c%05lld%05lld", static_cast<long long>(zone), Z.band,
                      column_letter, row_letter, e, n);
    }
    return qv::py_dict({{qv::py_str("mgrs"), qv::py_str(text)}});
}

}  // namespace geo

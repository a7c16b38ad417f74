// Coordinate notation: geohash, degrees-minutes-seconds and map scale.
//
// - Geohash (G. Niemeyer, geohash.org, 2008): the longitude range [-180, 180]
//   and the latitude range [-90, 90] are halved alternately, longitude first;
//   each halving gives one bit (1 for the upper half, a value on the midpoint
//   included) and every five bits one character of GEOHASH_ALPHABET. Every
//   interval end is a multiple of 90 / 2^k or 180 / 2^k, so the cells are
//   exact at every length up to 12.
// - Degrees, minutes and seconds, and map scale, computed in exact rationals:
//   a float enters through its shortest decimal text (0.1 is 1/10, not the
//   binary value of the double) and leaves as the nearest double.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <string_view>

namespace geo {

inline constexpr std::string_view GEOHASH_ALPHABET = "0123456789bcdefghjkmnpqrstuvwxyz";
// The alphabet as the thread's runtime constant.
PyValue geohash_alphabet();

// Body of geo_geohash_encode: geohash, lat_center, lon_center, lat_error,
// lon_error (degrees, exact, unrounded).
PyResult proc_geo_geohash_encode(const PyValue& lat, const PyValue& lon, const PyValue& precision);
// Body of geo_geohash_decode: the centre and half-sizes of the named cell.
PyResult proc_geo_geohash_decode(const PyValue& geohash);

// Body of geo_dms_to_decimal: decimal (nearest double, unrounded) and
// radians (twelve significant digits).
PyResult proc_geo_dms_to_decimal(const PyValue& degrees, const PyValue& minutes, const PyValue& seconds,
                                 const PyValue& hemisphere);
// Body of geo_decimal_to_dms: degrees, minutes (Ints), seconds (twelve
// significant digits) and hemisphere; seconds that round to 60 carry.
PyResult proc_geo_decimal_to_dms(const PyValue& decimal, const PyValue& axis);

// Body of geo_map_scale_ground_distance: ground_distance (metres) and
// ground_km, both the nearest doubles of the exact products.
PyResult proc_geo_map_scale_ground_distance(const PyValue& map_distance, const PyValue& scale);
// Body of geo_map_scale_from_distances: scale denominator and representative
// fraction, twelve significant digits.
PyResult proc_geo_map_scale_from_distances(const PyValue& map_distance, const PyValue& ground_distance);

}  // namespace geo

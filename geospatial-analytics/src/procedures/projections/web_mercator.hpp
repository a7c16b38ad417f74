// Web Mercator (EPSG:3857): WGS84 latitude and longitude on the sphere of
// radius 6378137 m, forward and inverse, and the XYZ web-map tile with its
// quadkey (2^zoom by 2^zoom tiles, columns from 180 W, rows from the north).
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// The sphere radius of the web map (metres).
inline constexpr double WEB_MERCATOR_RADIUS = 6378137.0;

PyResult proc_geo_web_mercator_forward(const PyValue& lat, const PyValue& lon);
PyResult proc_geo_web_mercator_inverse(const PyValue& x, const PyValue& y);
// tile_x and tile_y as Ints and the quadkey as a str, not rounded.
PyResult proc_geo_web_map_tile(const PyValue& lat, const PyValue& lon, const PyValue& zoom);

}  // namespace geo

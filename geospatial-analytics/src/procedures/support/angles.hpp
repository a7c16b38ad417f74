// Angle constants and the normalisers of longitudes and azimuths (degrees).
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <cmath>

namespace geo {

// pi/180 as the nearest double: degrees * DEG are radians, radians / DEG degrees.
inline constexpr double DEG = 0.017453292519943295;
inline constexpr double PI = 3.141592653589793;

// DEG as a runtime Float.
PyValue deg_constant();
// x modulo 360 in (-180, 180]; -0.0 gives +0.0; NaN and infinities give NaN.
double wrap_longitude(double x);
// The longitude from a map's central meridian, x modulo 360 in [-180, 180]:
// as wrap_longitude, except that exactly -180 stays -180, at the map's west
// edge (as a map column counts from 180 W); +180 stays at the east edge.
double wrap_longitude_from_meridian(double x);
// x modulo 360 in [0, 360); a tiny negative x gives 0.0, never 360.0.
double normalize_azimuth(double x);
// The same on runtime values: a non-number fails with Type "a number is required".
PyResult wrap_longitude(const PyValue& x);
PyResult normalize_azimuth(const PyValue& x);

}  // namespace geo

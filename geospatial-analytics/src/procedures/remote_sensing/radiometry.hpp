// Radiometric conversions and sensor geometry of one pixel.
//
// - TOA reflectance: rho = pi L d^2 / (ESUN sin(sun elevation)), with
//   (r0/r)^2 = 1/d^2 from Spencer's (1971) Fourier series in the day angle
//   G = 2 pi (doy - 1)/365 (Chander, Markham and Helder 2009, eq. 3).
// - Brightness temperature: the inverted Planck relation T = K2 / ln(K1/L + 1)
//   with the band constants of the sensor's metadata.
// - Ground sample distance: similar triangles, GSD = pitch x height / focal
//   length; swath = GSD x pixels across, flat ground, nadir view.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <cstdint>

namespace geo {

// (r0/r)^2 on the day of year doy (1 to 366).
double earth_sun_distance_factor(std::int64_t doy);

// Body of geo_toa_reflectance: earth_sun_distance (AU) and reflectance.
PyResult proc_geo_toa_reflectance(const PyValue& radiance, const PyValue& esun, const PyValue& doy,
                                  const PyValue& sun_elevation);
// Body of geo_brightness_temperature: T (kelvin).
PyResult proc_geo_brightness_temperature(const PyValue& radiance, const PyValue& K1, const PyValue& K2);
// Body of geo_ground_sample_distance: gsd and swath (metres).
PyResult proc_geo_ground_sample_distance(const PyValue& pixel_pitch, const PyValue& focal_length,
                                         const PyValue& altitude, const PyValue& pixels);

}  // namespace geo

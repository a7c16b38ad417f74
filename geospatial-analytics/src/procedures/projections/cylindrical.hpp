// The cylindrical and pseudocylindrical world projections: on a sphere of
// radius R the equirectangular (plate carree for a standard parallel of 0),
// the Lambert cylindrical equal-area and the Mollweide; on the ellipsoid the
// sinusoidal equal-area.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// The Mollweide auxiliary angle: the root theta of 2 theta + sin 2 theta =
// pi sin phi by Newton's method from theta = phi (at most 100 steps, stopping
// below 1e-15). Within about 0.57 degrees of a pole, where that step loses its
// digits to cancellation (and divides by zero within 3e-7 degrees), theta is
// found from its distance to the pole instead; the pole itself gives +-pi/2.
double mollweide_theta(double phi);

PyResult proc_geo_equirectangular_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat_ts,
                                          const PyValue& lat0, const PyValue& lon0, const PyValue& R);
PyResult proc_geo_cylindrical_equal_area_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat_ts,
                                                 const PyValue& lon0, const PyValue& R);
PyResult proc_geo_mollweide_forward(const PyValue& lat, const PyValue& lon, const PyValue& lon0, const PyValue& R);
PyResult proc_geo_sinusoidal_forward(const PyValue& lat, const PyValue& lon, const PyValue& lon0,
                                     const PyValue& ellipsoid);

}  // namespace geo

// The azimuthal projections: on the ellipsoid the oblique Lambert azimuthal
// equal-area (authalic sphere with Snyder's D factor), the polar
// stereographic of a latitude of true scale (EPSG variant B) and the
// azimuthal equidistant (the geodesic from the centre); on a sphere of radius
// R the orthographic and the gnomonic views about a centre.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

PyResult proc_geo_lambert_azimuthal_equal_area_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat0,
                                                       const PyValue& lon0, const PyValue& ellipsoid, const PyValue& FE,
                                                       const PyValue& FN);
PyResult proc_geo_polar_stereographic_forward(const PyValue& lat, const PyValue& lon, const PyValue& pole,
                                              const PyValue& lat_ts, const PyValue& lon0, const PyValue& ellipsoid,
                                              const PyValue& FE, const PyValue& FN);
PyResult proc_geo_azimuthal_equidistant_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat0,
                                                const PyValue& lon0, const PyValue& ellipsoid, const PyValue& FE,
                                                const PyValue& FN);
PyResult proc_geo_orthographic_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat0, const PyValue& lon0,
                                       const PyValue& R);
PyResult proc_geo_gnomonic_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat0, const PyValue& lon0,
                                   const PyValue& R);

}  // namespace geo

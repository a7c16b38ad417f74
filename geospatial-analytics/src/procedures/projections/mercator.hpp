// The ellipsoidal Mercator projection with a central meridian and a latitude
// of true scale (lat_ts 0 is World Mercator, EPSG:3395), forward with the
// point scale factor and inverse by Karney's tau method.
#pragma once

#include "geospatial-analytics/src/procedures/support/ellipsoid.hpp"

namespace geo {

// m(lat) = cos(lat) / sqrt(1 - e2 sin^2 lat), the radius of the parallel over
// a; lat in degrees. k0 = m(lat_ts) is the scale on the equator.
double mercator_m(const Ellipsoid& E, double lat_deg);

PyResult proc_geo_mercator_forward(const PyValue& lat, const PyValue& lon, const PyValue& lon0, const PyValue& lat_ts,
                                   const PyValue& ellipsoid);
PyResult proc_geo_mercator_inverse(const PyValue& x, const PyValue& y, const PyValue& lon0, const PyValue& lat_ts,
                                   const PyValue& ellipsoid);

}  // namespace geo

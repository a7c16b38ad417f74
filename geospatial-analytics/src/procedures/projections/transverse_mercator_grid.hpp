// Transverse Mercator grids on the ellipsoid: any origin, central scale and
// false origin, and the Universal Transverse Mercator grid forward and inverse
// (central scale 0.9996, false easting 500 km, false northing 10000 km south
// of the equator, central meridian 6 zone - 183 degrees). Both directions use
// Krueger's series to sixth order in n.
#pragma once

#include "geospatial-analytics/src/procedures/support/ellipsoid.hpp"

namespace geo {

inline constexpr double UTM_CENTRAL_SCALE = 0.9996;
inline constexpr double UTM_FALSE_EASTING = 500000.0;
inline constexpr double UTM_FALSE_NORTHING_SOUTH = 10000000.0;

struct GeodeticRadians {
    double phi;     // latitude
    double lambda;  // longitude from the central meridian
};

// The inverse series: from the distances along (y) and across (x) the
// central meridian for a central scale of 1, in metres, to the latitude and
// the longitude difference in radians.
GeodeticRadians transverse_mercator_inverse_series(const Ellipsoid& E, double y, double x);

PyResult proc_geo_transverse_mercator_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat0,
                                              const PyValue& lon0, const PyValue& k0, const PyValue& ellipsoid,
                                              const PyValue& FE, const PyValue& FN);
// easting, northing, k, gamma rounded, then zone (Int) and hemisphere (str).
PyResult proc_geo_utm_forward(const PyValue& lat, const PyValue& lon, const PyValue& ellipsoid);
PyResult proc_geo_utm_inverse(const PyValue& easting, const PyValue& northing, const PyValue& zone,
                              const PyValue& hemisphere, const PyValue& ellipsoid);

}  // namespace geo

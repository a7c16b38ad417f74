// The ellipsoidal conic projections with two standard parallels: Lambert
// conformal conic (EPSG method 9802) and Albers equal-area (Snyder), each
// forward and inverse. A cone whose parallels coincide (within 1e-10 degrees)
// touches along one parallel, n = sin(lat1). The apex lies at the north pole
// when n > 0 and at the south pole when n < 0: F, C's radius and rho carry
// the sign of n, so one set of formulas serves both hemispheres.
//
// Notation: m(phi) = cos phi / sqrt(1 - e2 sin^2 phi), psi the isometric
// latitude, q the authalic function, rho the radius of a parallel on the map.
#pragma once

#include "geospatial-analytics/src/procedures/support/ellipsoid.hpp"

namespace geo {

struct ConeLatitudes {
    double lat1, lat2, lat0;  // degrees
};

// lat1, lat2 and lat0 in turn, each strictly inside the poles and within 89
// degrees of the equator ("{name} must lie within 89 degrees of the equator"),
// then |lat1 + lat2| > 1e-6 ("the standard parallels must not be symmetric
// about the equator").
PyResultOf<ConeLatitudes> check_cone_latitudes(const PyValue& lat1, const PyValue& lat2, const PyValue& lat0);

// What the four bodies check after their point, in this order: lon0, the
// false origin, then the cone's latitudes; with the values read.
struct ConicFrame {
    ConeLatitudes cone;
    double lon0, fe, fn;  // degrees, metres
};
PyResultOf<ConicFrame> check_conic_frame(const PyValue& lat1, const PyValue& lat2, const PyValue& lat0,
                                         const PyValue& lon0, const PyValue& FE, const PyValue& FN);

// The map point of the parallel of radius r (sign of n) at longitude lon:
// theta = n (lon - lon0) wrapped, x = FE + r sin theta, y = FN + rho0 - r cos theta.
struct ConicPlace {
    double x, y, theta;
};
ConicPlace place_on_cone(const ConicFrame& f, double n, double r, double rho0, double lon);

// A map point (x, y) about the cone's apex: its distance r >= 0 and the
// angle theta of its meridian, measured so that theta = n (lon - lon0) in
// either hemisphere (rho0 the radius of the origin's parallel).
struct ApexPolar {
    double r, theta;
};
ApexPolar apex_polar(const ConicFrame& f, double n, double rho0, double x, double y);

// The cone constants of the two parallels (radians), from divided differences
// that keep their digits however close the parallels come:
//   Lambert n = (ln m1 - ln m2) / (psi2 - psi1),
//   Albers  n = (m1^2 - m2^2) / (q2 - q1).
double lambert_cone_constant(const Ellipsoid& E, double phi1, double phi2);
double albers_cone_constant(const Ellipsoid& E, double phi1, double phi2);

PyResult proc_geo_lambert_conformal_conic_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat1,
                                                  const PyValue& lat2, const PyValue& lat0, const PyValue& lon0,
                                                  const PyValue& ellipsoid, const PyValue& FE, const PyValue& FN);
PyResult proc_geo_lambert_conformal_conic_inverse(const PyValue& x, const PyValue& y, const PyValue& lat1,
                                                  const PyValue& lat2, const PyValue& lat0, const PyValue& lon0,
                                                  const PyValue& ellipsoid, const PyValue& FE, const PyValue& FN);
PyResult proc_geo_albers_equal_area_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat1,
                                            const PyValue& lat2, const PyValue& lat0, const PyValue& lon0,
                                            const PyValue& ellipsoid, const PyValue& FE, const PyValue& FN);
PyResult proc_geo_albers_equal_area_inverse(const PyValue& x, const PyValue& y, const PyValue& lat1,
                                            const PyValue& lat2, const PyValue& lat0, const PyValue& lon0,
                                            const PyValue& ellipsoid, const PyValue& FE, const PyValue& FN);

}  // namespace geo

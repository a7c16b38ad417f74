// Radii of curvature of the ellipsoid and the arcs and areas built on them.
//
// N(phi) = a / sqrt(1 - e^2 sin^2 phi) (prime vertical) and
// M(phi) = a (1 - e^2) / (1 - e^2 sin^2 phi)^(3/2) (meridian), after
// B. Hofmann-Wellenhof, H. Lichtenegger and E. Wasle, "GNSS" (2008), §5.6.
// The cell area uses the authalic function q: the area between the equator
// and latitude phi per radian of longitude is (a^2 / 2) q(phi).
//
// Notation: phi latitude (radians); lat, lon inputs in degrees; distances in
// metres, areas in square metres.
#pragma once

#include "geospatial-analytics/src/procedures/support/ellipsoid.hpp"

namespace geo {

double prime_vertical_radius(const Ellipsoid& E, double phi);  // N (metres)
double meridional_radius(const Ellipsoid& E, double phi);      // M (metres)

// Body of geo_radii_of_curvature: M, N, R_gauss = sqrt(M N).
PyResult proc_geo_radii_of_curvature(const PyValue& lat, const PyValue& ellipsoid);
// Body of geo_parallel_arc: the shorter arc along the parallel, and its radius.
PyResult proc_geo_parallel_arc(const PyValue& lat, const PyValue& lon1, const PyValue& lon2,
                               const PyValue& ellipsoid);
// Body of geo_meridian_arc: |m2 - m1| and the two meridian distances.
PyResult proc_geo_meridian_arc(const PyValue& lat1, const PyValue& lat2, const PyValue& ellipsoid);
// Body of geo_graticule_cell_area: the area between two parallels and two
// meridians (lon2 east of lon1, not wrapped) and its share of the surface.
PyResult proc_geo_graticule_cell_area(const PyValue& lat1, const PyValue& lat2, const PyValue& lon1,
                                      const PyValue& lon2, const PyValue& ellipsoid);

}  // namespace geo

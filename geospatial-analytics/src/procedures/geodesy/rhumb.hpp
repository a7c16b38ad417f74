// Rhumb lines (loxodromes) on the ellipsoid.
//
// Along a rhumb line of bearing theta the longitude changes by tan(theta)
// times the change of isometric latitude psi, and the meridian distance m by
// cos(theta) times the length s (C. F. F. Karney, "The area of rhumb
// polygons", Stud. Geophys. Geod. 68 (2024), §2). So
//     theta = atan2(dlambda, dpsi),  s = hypot(dlambda, dpsi) (dm / dpsi).
// Written with the differences dm and dpsi themselves, both lose every digit
// when the line runs nearly east-west (their end values cancel). The ratio is
// taken instead from divided differences Dm = dm / dphi and Dpsi = dpsi / dphi,
// formed from sums and products of half-angle terms with no cancellation;
// they tend to M and M / (N cos phi) as dphi goes to 0.
//
// Notation: phi latitude, lambda longitude (radians); psi isometric latitude;
// m meridian distance, M meridian and N prime-vertical radius (metres); theta
// bearing clockwise from north.
#pragma once

#include "geospatial-analytics/src/procedures/support/ellipsoid.hpp"

namespace geo {

// The latitude (radians) whose meridian distance is m (metres), by Newton
// passes from the linear estimate (at most 50; stopping when a step is below
// 1e-16). The caller keeps |m| below m(89 degrees).
double latitude_from_meridian_distance(const Ellipsoid& E, double m);

// Divided differences of the meridian distance and the isometric latitude
// between phi1 and phi2 = phi1 + dphi (radians): (m2 - m1) / dphi and
// (psi2 - psi1) / dphi, exact in the limit dphi = 0.
struct RhumbDifferences {
    double Dm;    // metres per radian
    double Dpsi;  // per radian
};
RhumbDifferences rhumb_divided_differences(const Ellipsoid& E, double phi1, double phi2, double dphi);

// Body of geo_rhumb_line_inverse: distance (metres) and constant bearing
// (degrees, [0, 360)) from (lat1, lon1) to (lat2, lon2).
PyResult proc_geo_rhumb_line_inverse(const PyValue& lat1, const PyValue& lon1, const PyValue& lat2,
                                     const PyValue& lon2, const PyValue& ellipsoid);
// Body of geo_rhumb_line_destination: lat2, lon2 (degrees) reached from
// (lat1, lon1) at the constant bearing after distance metres.
PyResult proc_geo_rhumb_line_destination(const PyValue& lat1, const PyValue& lon1, const PyValue& bearing,
                                         const PyValue& distance, const PyValue& ellipsoid);

}  // namespace geo

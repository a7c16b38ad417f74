// Latitude functions of the ellipsoid and the auxiliary latitudes.
//
// - meridian_distance: Helmert's series in the third flattening n to n^4
//   (F. R. Helmert, "Die mathematischen und physikalischen Theorieen der
//   höheren Geodäsie", vol. 1 (1880), §5.6).
// - authalic_q: q(phi) = (1 - e^2) [sin phi / (1 - e^2 sin^2 phi)
//   + atanh(e sin phi) / e] (J. P. Snyder, "Map Projections: A Working
//   Manual", USGS PP 1395 (1987), eq. 3-12).
// - conic function values m(phi), q(phi) and the Albers radius rho(phi), made
//   and called by the conic projections.
// - proc_geo_auxiliary_latitudes: geocentric, reduced, conformal, authalic
//   and rectifying latitudes of one geodetic latitude.
//
// Notation: phi geodetic latitude (radians); E the ellipsoid (a metres, e2,
// e, n); q_p = q(pi/2). None of the routines checks its inputs.
#pragma once

#include "geospatial-analytics/src/procedures/support/ellipsoid.hpp"

namespace geo {

// Length of the meridian from the equator to phi (metres), negative south.
double meridian_distance(const Ellipsoid& E, double phi);
// The authalic function q(phi): odd, 0 at the equator, q_p at the pole.
double authalic_q(const Ellipsoid& E, double phi);
// m(phi) = cos phi / sqrt(1 - e2 sin^2 phi), the parallel-radius factor.
double conic_m(const Ellipsoid& E, double phi);

// Runtime forms: E an Ellipsoid dict, phi a runtime number (radians).
PyResult meridian_distance(const PyValue& E, const PyValue& phi);
PyResult authalic_q(const PyValue& E, const PyValue& phi);

// Function values over a captured Ellipsoid dict: each reads its first
// argument as phi (radians) and ignores the rest; with no argument phi is
// None and the call fails with the runtime's Type error.
PyValue conic_m_fn(const PyValue& E);
PyValue conic_q_fn(const PyValue& E);
// rho(phi) = E["a"] sqrt(C - n q(phi)) / n over the captured E, cone
// constants C and n and the function value q; a negative radicand is the
// ValueError "math domain error", a q that is no function the TypeError
// "object is not callable".
PyValue albers_constants_fn(const PyValue& E, const PyValue& C, const PyValue& n, const PyValue& q);

// Body of geo_auxiliary_latitudes: (lat degrees, ellipsoid name) gives the
// dict geocentric, reduced, conformal, authalic, rectifying (degrees).
PyResult proc_geo_auxiliary_latitudes(const PyValue& lat, const PyValue& ellipsoid);

}  // namespace geo

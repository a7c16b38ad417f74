// Conformal and isometric latitude on an ellipsoid, after Karney's tau
// formulation (C. F. F. Karney, "Transverse Mercator with an accuracy of a few
// nanometers", J. Geodesy 85 (2011), eqs. 7-9 and 19-21).
//
// Notation: phi geodetic latitude (radians), tau = tan(phi), taup = tan(chi)
// with chi the conformal latitude, psi = asinh(taup) the isometric latitude.
// The routines check nothing: callers bound the latitude first.
#pragma once

#include "geospatial-analytics/src/procedures/support/ellipsoid.hpp"

namespace geo {

// tau' = tau sqrt(1 + sigma^2) - sigma sqrt(1 + tau^2),
// sigma = sinh(e atanh(e tau / sqrt(1 + tau^2))). Odd in tau, 0 at 0.
double conformal_tau(const Ellipsoid& E, double tau);
// The tau whose conformal_tau is taup, by Newton's method (at most 50 passes,
// stopping when the step is at most 1e-15 max(1, |tau|); running out is silent).
double inverse_conformal_tau(const Ellipsoid& E, double taup);
// psi = asinh(tan phi) - e atanh(e sin phi), phi in radians.
double isometric_latitude(const Ellipsoid& E, double phi);

// Runtime forms: E an Ellipsoid dict, the number any runtime number.
PyResult conformal_tau(const PyValue& E, const PyValue& tau);
PyResult inverse_conformal_tau(const PyValue& E, const PyValue& taup);
PyResult isometric_latitude(const PyValue& E, const PyValue& phi);

}  // namespace geo

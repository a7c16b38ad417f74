// Ellipsoidal transverse Mercator by Krüger's series to sixth order in the
// third flattening n (L. Krüger, "Konforme Abbildung des Erdellipsoids in der
// Ebene" (1912); coefficients as in C. F. F. Karney, "Transverse Mercator with
// an accuracy of a few nanometers", J. Geodesy 85 (2011), eqs. 35-36).
//
// Notation: phi latitude and lambda longitude from the central meridian
// (radians); xi', eta' the spherical transverse Mercator coordinates of the
// conformal sphere; xi, eta those of the ellipsoid; A the rectifying radius;
// alpha the forward and beta the inverse series coefficients; gamma the grid
// convergence (radians); k the point scale for a central scale of 1.
//
// The routines check nothing: callers bound latitude and longitude offset.
#pragma once

#include "geospatial-analytics/src/procedures/support/ellipsoid.hpp"

#include <array>

namespace geo {

struct TransverseMercatorCoefficients {
    std::array<double, 6> alpha;  // alpha1 ... alpha6
    std::array<double, 6> beta;   // beta1 ... beta6
    double A_over_a;              // rectifying radius / semi-major axis
};

struct TransverseMercatorPoint {
    double x;      // A xi: along the central meridian from the equator (metres)
    double y;      // A eta: east of the central meridian (metres)
    double gamma;  // grid convergence (radians)
    double k;      // point scale factor, central scale 1
};

TransverseMercatorCoefficients transverse_mercator_core(double n);
TransverseMercatorPoint transverse_mercator_forward_series(const Ellipsoid& E, double phi, double lambda);

// Runtime forms: core(n) gives the tuple ([alpha1..6], [beta1..6], A/a);
// forward(E dict, phi, lambda) the tuple (x, y, gamma, k).
PyResult transverse_mercator_core(const PyValue& n);
PyResult transverse_mercator_forward_series(const PyValue& E, const PyValue& phi, const PyValue& lambda);

}  // namespace geo

// Geodesics on the reference ellipsoid: the inverse and direct problems, the
// destination and midpoint procedures, the central angle on the sphere used
// to validate point pairs, and the area and perimeter of a geodesic polygon.
//
// Method: Bessel's auxiliary sphere (F. W. Bessel, "Über die Berechnung der
// geographischen Längen und Breiten aus geodätischen Vermessungen", Astron.
// Nachr. 4 (1825); the notation of C. F. F. Karney, "Algorithms for
// geodesics", J. Geodesy 87 (2013), eqs. 7-12), with the distance and
// longitude integrals evaluated by composite Gauss-Legendre quadrature rather
// than by truncated series. The polygon area is Green's theorem on the
// ellipsoid with the authalic function q (Karney 2013, sec. 6, in the form
// S = -sum of the integral of (a^2/2) [q(phi) - q(phi_c)] dlambda).
//
// Notation: phi latitude, beta reduced latitude (tan beta = (1 - f) tan phi),
// alpha azimuth (alpha0 where the geodesic crosses the equator), sigma arc on
// the auxiliary sphere from that crossing, omega longitude on the auxiliary
// sphere, lambda longitude; a "s" or "c" prefix means sine or cosine (sb1 is
// sin beta1, ca0 cos alpha0); k2 = e'^2 cos^2 alpha0. Angles are degrees in
// the interfaces unless a name says radians; distances are metres.
#pragma once

#include "geospatial-analytics/src/procedures/support/ellipsoid.hpp"

namespace geo {

// ---------------------------------------------------------------------------
// Constants of one geodesic
// ---------------------------------------------------------------------------

struct SinCos {
    double s;
    double c;
};

// (sin beta, cos beta) of the latitude lat (degrees), normalised by their
// hypot, so lat = +-90 gives (+-1, about 6.1e-17).
SinCos reduced_latitude_sin_cos(const Ellipsoid& E, double lat);

struct GeodesicConstants {
    double sa0;   // sin alpha0, the sign of the eastward component of travel
    double ca0;   // cos alpha0 >= 0
    double sig1;  // sigma1 (radians) from the equator crossing to the first point, in (-pi, pi]
    double k2;    // e'^2 cos^2 alpha0
};

// The constants of the geodesic leaving the point of reduced latitude
// (sb1, cb1) with azimuth alpha1 (radians, clockwise from north).
GeodesicConstants geodesic_equator_constants(const Ellipsoid& E, double sb1, double cb1, double alpha1);

// ---------------------------------------------------------------------------
// Central angle on the sphere
// ---------------------------------------------------------------------------

// Central angle (degrees, [0, 180]) between two points taken on a sphere, in
// the arctangent form that keeps its precision for near and antipodal points.
// Longitudes need no reduction.
double angular_separation(double lat1, double lon1, double lat2, double lon2);

// ---------------------------------------------------------------------------
// Inverse problem
// ---------------------------------------------------------------------------

// Validates two points for the inverse problem, in the order lat1, lat2, lon1,
// lon2, then distinct (central angle above 1e-7 degrees) and at most 150
// degrees apart.
PyStatus check_geodesic_pair(const PyValue& lat1, const PyValue& lon1, const PyValue& lat2, const PyValue& lon2);

struct GeodesicInverse {
    double s;    // distance (metres)
    double az1;  // forward azimuth at point 1, [0, 360)
    double az2;  // forward azimuth at point 2 (direction on arrival), [0, 360)
    double sa0;
    double ca0;
    double s1;   // sigma1 (radians)
    double k2;
    double sig;  // sigma12 (radians), [0, pi]
};

// Distance and azimuths between two points by fixed-point iteration on the
// auxiliary-sphere longitude (at most 300 passes, absolute test 1e-15 rad).
// Fails with "the two points must be distinct" when the arc vanishes and
// "the geodesic iteration did not converge (points nearly antipodal)".
PyResultOf<GeodesicInverse> geodesic_inverse(const Ellipsoid& E, double lat1, double lon1, double lat2,
                                             double lon2);
// The geodesic result as a runtime dict: s, az1, az2, sa0, ca0, s1, k2, sig.
PyValue geodesic_inverse_dict(const GeodesicInverse& r);

// ---------------------------------------------------------------------------
// Direct problem
// ---------------------------------------------------------------------------

struct GeodesicDirect {
    double lat2;      // [-90, 90]
    double lon2;      // (-180, 180]
    double azimuth2;  // forward azimuth at the end point, [0, 360)
};

// End point of the geodesic of length `distance` (metres, positive) leaving
// (lat1, lon1) with `azimuth`: Newton steps on b I1(sigma) = s with the
// arc-length integral by quadrature (at most 60 passes, silent when they run
// out), then the longitude integral. Validates nothing.
PyResultOf<GeodesicDirect> geodesic_direct(const Ellipsoid& E, double lat1, double lon1, double azimuth,
                                           double distance);
// lambda12 (radians) between the arcs sigma1 and sigma2 of the geodesic.
PyResultOf<double> geodesic_longitude_difference(const Ellipsoid& E, double sa0, double k2, double sigma1,
                                                 double sigma2);
// omega (radians) at the arc sigma of a great circle whose equatorial azimuth
// has the sine x, continuous in sigma beyond a half turn.
double auxiliary_longitude(double x, double sigma);

// ---------------------------------------------------------------------------
// Procedure bodies
// ---------------------------------------------------------------------------

// geo_geodesic_destination: lat1, lon1, azimuth (degrees), distance (metres),
// ellipsoid -> {lat2, lon2, azimuth2}.
PyResult proc_geo_geodesic_destination(PyValue lat1, PyValue lon1, PyValue azimuth, PyValue distance,
                                       PyValue ellipsoid);
// geo_geodesic_midpoint: lat1, lon1, lat2, lon2 (degrees), ellipsoid ->
// {lat_mid, lon_mid, distance}; distance is the whole geodesic's length.
PyResult proc_geo_geodesic_midpoint(PyValue lat1, PyValue lon1, PyValue lat2, PyValue lon2, PyValue ellipsoid);
// geo_geodesic_polygon_area: lats, lons (lists of degrees, 3 to 50 vertices,
// closed implicitly), ellipsoid -> {area (m^2), perimeter (m)}.
PyResult proc_geo_geodesic_polygon_area(PyValue lats, PyValue lons, PyValue ellipsoid);

}  // namespace geo

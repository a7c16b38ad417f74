// Geocentric (earth-centred, earth-fixed) coordinates and the local
// east-north-up frame: geodetic <-> ECEF, geodetic <-> ENU, and the look
// angles from an observer to a target.
//
// Methods: the closed-form forward conversion X = (N + h) cos phi cos lambda,
// Y = (N + h) cos phi sin lambda, Z = (N (1 - e^2) + h) sin phi; the inverse
// by fixed-point iteration on the latitude, tan phi = (Z + e^2 N sin phi) / p
// (B. Hofmann-Wellenhof, H. Lichtenegger, E. Wasle, "GNSS", Springer 2008,
// sec. 10.2.1); the local frame by the rotation of geocentric offsets onto
// the east, north and up axes of the origin (ibid., sec. 10.2.2).
//
// Notation: phi latitude, lambda longitude (degrees in the interfaces), h
// ellipsoidal height, N the prime-vertical radius, p the distance from the
// polar axis; X, Y, Z, e, n, u and distances in metres. X points to latitude
// 0, longitude 0, Y to longitude 90 E, Z to the north pole.
#pragma once

#include "geospatial-analytics/src/procedures/support/ellipsoid.hpp"

#include <array>
#include <string_view>

namespace geo {

struct SinCosDeg {
    double s;
    double c;
};

// Sine and cosine of an angle in degrees, evaluated with the runtime's
// multiprecision numbers at 103 bits and rounded to doubles, so the
// degree-to-radian conversion adds no error: sin 30 and cos 60 are 0.5
// exactly, and at a zero of either function the result is a residue of about
// 1e-31 rather than 0. The thread's working precision is 103 bits during the
// call and restored on every return; errors of the module pass on unchanged.
// Most angles are evaluated in double-double arithmetic that proves its
// doubles equal to these; the rest take the multiprecision numbers.
PyResultOf<SinCosDeg> sin_cos_degrees(double angle);
// The multiprecision evaluation itself, for every angle.
PyResultOf<SinCosDeg> sin_cos_degrees_multiprecision(double angle);

// Latitude (poles allowed), longitude and height of a point, the names in the
// messages prefixed by `prefix` ("" or "the origin's "); then -100 km <= h <=
// 100000 km ("the height must lie between -100 km and 100000 km").
PyStatus check_geodetic_point(const PyValue& lat, const PyValue& lon, const PyValue& h, std::string_view prefix);

struct Ecef {
    double X;
    double Y;
    double Z;
};

struct Geodetic {
    double lat;  // degrees
    double lon;  // degrees, (-180, 180] from atan2; never -0.0
    double h;    // metres
};

// Closed-form geodetic -> ECEF; no checks.
PyResultOf<Ecef> geodetic_to_ecef(const Ellipsoid& E, double lat, double lon, double h);
// ECEF -> geodetic by at most 100 passes of the latitude iteration; fails with
// "the point lies on the polar axis: its longitude is undefined" within a
// millimetre of the axis.
PyResultOf<Geodetic> ecef_to_geodetic(const Ellipsoid& E, double X, double Y, double Z);

// Rows east, north and up of the local frame at (lat0, lon0), each in X, Y, Z
// components.
using Rotation = std::array<std::array<double, 3>, 3>;
PyResultOf<Rotation> enu_rotation(double lat0, double lon0);

// geo_geodetic_to_ecef: lat, lon, h, ellipsoid -> {X, Y, Z}.
PyResult proc_geo_geodetic_to_ecef(PyValue lat, PyValue lon, PyValue h, PyValue ellipsoid);
// geo_ecef_to_geodetic: X, Y, Z, ellipsoid -> {lat, lon, h}.
PyResult proc_geo_ecef_to_geodetic(PyValue X, PyValue Y, PyValue Z, PyValue ellipsoid);
// geo_geodetic_to_enu: origin lat0, lon0, h0, point lat, lon, h, ellipsoid ->
// {e, n, u, slant_range}.
PyResult proc_geo_geodetic_to_enu(PyValue lat0, PyValue lon0, PyValue h0, PyValue lat, PyValue lon, PyValue h,
                                  PyValue ellipsoid);
// geo_enu_to_geodetic: origin lat0, lon0, h0, local e, n, u, ellipsoid ->
// {lat, lon, h}.
PyResult proc_geo_enu_to_geodetic(PyValue lat0, PyValue lon0, PyValue h0, PyValue e, PyValue n, PyValue u,
                                  PyValue ellipsoid);
// geo_look_angles: observer lat0, lon0, h0, target lat, lon, h, ellipsoid ->
// {azimuth, elevation, slant_range}.
PyResult proc_geo_look_angles(PyValue lat0, PyValue lon0, PyValue h0, PyValue lat, PyValue lon, PyValue h,
                              PyValue ellipsoid);

}  // namespace geo

// The reference ellipsoids of the model (WGS84, GRS80) and their runtime dict.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// The defining constants and derived quantities of a reference ellipsoid.
struct Ellipsoid {
    double a;    // semi-major axis (metres)
    double f;    // flattening
    double b;    // semi-minor axis (metres)
    double e2;   // first eccentricity squared
    double e;    // first eccentricity
    double ep2;  // second eccentricity squared
    double n;    // third flattening
};

// "WGS84" or "GRS80" exactly (byte for byte; any other value, of any kind,
// fails with "the ellipsoid must be WGS84 or GRS80").
PyResultOf<Ellipsoid> ellipsoid_by_name(const PyValue& name);
// A new dict with the keys a, f, b, e2, e, ep2, n in this order.
PyValue ellipsoid_dict(const Ellipsoid& E);
// ellipsoid_by_name then ellipsoid_dict: the Ellipsoid dict of the model.
PyResult ellipsoid_parameters(const PyValue& name);
// An Ellipsoid read back from such a dict (Key error for a missing key).
PyResultOf<Ellipsoid> ellipsoid_from_dict(const PyValue& E);

// The runtime form of a double-level function of (ellipsoid, number): E an
// Ellipsoid dict and x any runtime number, read in that order, then
// fn(ellipsoid, x) as a Float.
template <class Fn>
PyResult on_runtime_values(const PyValue& E, const PyValue& x, Fn fn) {
    QV_TRY(Ellipsoid ell, ellipsoid_from_dict(E));
    QV_TRY(double v, qv::to_float(x));
    return qv::py_float(fn(ell, v));
}

}  // namespace geo

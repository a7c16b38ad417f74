/*
 * Reduces degrees to one turn by fmod and at most one shift of 360. The runtime overloads convert
 * their argument and hand it to the double versions.
 */
#include "geospatial-analytics/src/procedures/support/angles.hpp"

namespace geo {

PyValue deg_constant() { return PyValue::from_float(DEG); }

double wrap_longitude(double x) {
    double r = std::fmod(x, 360.0);  // exact, sign of x
    // 540.0 leaves 180.0, which stays; -540.0 leaves -180.0, which the other branch lifts to
    // 180.0.
    if (180.0 < r) {
        r = r - 360.0;
    } else if (r <= -180.0) {
        r = r + 360.0;
    }
    // -360.0 leaves -0.0; the sum makes it +0.0.
    return r + 0.0;
}

double wrap_longitude_from_meridian(double x) { return x == -180.0 ? x : wrap_longitude(x); }

double normalize_azimuth(double x) {
    double r = std::fmod(x, 360.0);
    if (r < 0) r = r + 360.0;
    // A tiny negative remainder lifted to exactly 360.0 belongs at 0.
    if (360.0 <= r) r = r - 360.0;
    return r + 0.0;
}

PyResult wrap_longitude(const PyValue& x) {
    QV_TRY(double v, qv::to_float(x));
    return PyValue::from_float(wrap_longitude(v));
}

PyResult normalize_azimuth(const PyValue& x) {
    QV_TRY(double v, qv::to_float(x));
    return PyValue::from_float(normalize_azimuth(v));
}

}  // namespace geo

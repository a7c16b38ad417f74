/*
 * Converts points between geodetic coordinates, geocentric X, Y, Z and an east-north-up frame at
 * an origin, and derives look angles from that frame. The proc_ bodies check the runtime values,
 * turn them into doubles and hand them to shared helpers that work on plain numbers. Local
 * coordinates come from taking both points to X, Y, Z and rotating their difference; the way back
 * rotates, adds the origin and iterates for the latitude. Work is charged along the way through
 * charge_steps, whose status is checked like that of an input test.
 */
#include "geospatial-analytics/src/procedures/coordinates/geocentric_local.hpp"
#include "geospatial-analytics/src/procedures/geodesy/radii.hpp"
#include "geospatial-analytics/src/procedures/support/degree_sin_cos.hpp"

#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/mp_constants.hpp"
#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/py/pymp.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace geo {

// ---------------------------------------------------------------------------
// Sine and cosine of degrees at 103 bits
// ---------------------------------------------------------------------------

PyResultOf<SinCosDeg> sin_cos_degrees_multiprecision(double angle) {
    // A scope of 30 decimal digits: 103 bits, restored on every return.
    QV_TRY(qv::MpPrecisionScope scope, qv::MpPrecisionScope::enter("workdps", qv::py_int(30)));
    const PyValue degrees = qv::py_float(angle);
    QV_TRY(PyValue x, qv::mpmath_call("mpf", &degrees, 1, nullptr, 0));  // exact: a double has 53 bits
    QV_TRY(PyValue pi, qv::mpmath_getattr("pi"));
    // Product, quotient and functions all run inside the scope, and only the finished sine and
    // cosine are rounded to double. For 90 degrees the cosine comes back tiny but not zero,
    // because no binary number equals pi / 2.
    QV_TRY(PyValue product, qv::value_mul(x, pi));
    QV_TRY(PyValue t, qv::value_truediv(product, qv::py_int(180)));
    QV_TRY(PyValue s, qv::mpmath_call("sin", &t, 1, nullptr, 0));
    QV_TRY(PyValue c, qv::mpmath_call("cos", &t, 1, nullptr, 0));
    QV_TRY(double sine, qv::to_float(s));
    QV_TRY(double cosine, qv::to_float(c));
    return SinCosDeg{sine, cosine};
}

PyResultOf<SinCosDeg> sin_cos_degrees(double angle) {
    // Zero is exact at 103 bits as anywhere; the double-double evaluation
    // answers for every angle whose doubles it can prove, the rest (the zeros
    // of either function among them) take the 103-bit numbers. The work is
    // counted as the 103-bit product and quotient count it.
    if (angle == 0) {
        QV_CHECK(charge_steps(2));
        return SinCosDeg{0.0, 1.0};
    }
    if (const std::optional<DegreeSinCos> fast = degree_sin_cos_double_double(angle)) {
        QV_CHECK(charge_steps(2));
        return SinCosDeg{fast->s, fast->c};
    }
    // No charge is made here: the product and quotient count themselves, so adding one would count
    // the work twice.
    return sin_cos_degrees_multiprecision(angle);
}

// ---------------------------------------------------------------------------
// Point checks and conversions
// ---------------------------------------------------------------------------

PyStatus check_geodetic_point(const PyValue& lat, const PyValue& lon, const PyValue& h, std::string_view prefix) {
    // The prefix goes in front of each name, so a message can tell the origin's lat from the
    // target's.
    const std::string p(prefix);
    QV_CHECK(check_latitude(p + "lat", lat, true));
    QV_CHECK(check_longitude(p + "lon", lon));
    QV_CHECK(check_finite(p + "h", h));
    QV_TRY(double height, qv::to_float(h));
    QV_CHECK(charge_steps(2));
    return require(-100000.0 <= height && height <= 100000000.0, "the height must lie between -100 km and 100000 km");
}

PyResultOf<Ecef> geodetic_to_ecef(const Ellipsoid& E, double lat, double lon, double h) {
    QV_TRY(const SinCosDeg phi, sin_cos_degrees(lat));
    QV_TRY(const SinCosDeg lam, sin_cos_degrees(lon));
    QV_CHECK(charge_steps(14));
    const double a = E.a, e2 = E.e2;
    // N from the 103-bit sine, not from a radian latitude.
    const double N = a / std::sqrt(1 - (e2 * phi.s) * phi.s);
    // The factor 1 - e2 applies to N alone, not to h, since height is measured along the normal.
    // At latitude 0, longitude 0 and height 0 this gives (a, 0, 0); at the pole Z is a * sqrt(1 -
    // e2), the polar semi-axis.
    return Ecef{((N + h) * phi.c) * lam.c, ((N + h) * phi.c) * lam.s, (N * (1 - e2) + h) * phi.s};
}

PyResultOf<Geodetic> ecef_to_geodetic(const Ellipsoid& E, double X, double Y, double Z) {
    QV_CHECK(charge_steps(3));
    const double p = hypot2(X, Y);
    // Here p is the distance from the polar axis in metres. At zero, atan2(Y, X) would still
    // return a number, but one that says nothing about the longitude.
    QV_CHECK(require(0.001 < p, "the point lies on the polar axis: its longitude is undefined"));
    // Start from the latitude of the surface point with this p and Z.
    double phi = std::atan2(Z, p * (1 - E.e2));
    // Each pass puts the last latitude into the correction e2 * N * sin(phi) and takes a new one.
    // Above 0.5 radians neighbouring doubles are more than 1e-16 apart, so only an exact repeat
    // ends the loop there; the cap of 100 ends it if two neighbours keep alternating. Reaching the
    // cap is not an error.
    for (int pass = 0; pass < 100; ++pass) {
        // Charged inside the loop, so the count follows the passes really run.
        QV_CHECK(charge_steps(9));
        const double N = prime_vertical_radius(E, phi);
        const double phi_new = std::atan2(Z + (E.e2 * N) * std::sin(phi), p);
        const double d = std::fabs(phi_new - phi);
        phi = phi_new;
        if (d < 1e-16) break;
    }
    QV_CHECK(charge_steps(12));
    const double N = prime_vertical_radius(E, phi);
    // With X, Y, Z written out, p cos(phi) + Z sin(phi) equals h + N (1 - e2 sin²(phi)), and the
    // last term is a² / N. Unlike p / cos(phi) - N, this form does not divide by a cosine that
    // vanishes towards the poles.
    const double h = (p * std::cos(phi) + Z * std::sin(phi)) - (E.a * E.a) / N;
    // Adding 0.0 turns a longitude of -0.0, which atan2 gives for Y = -0.0 and positive X, into
    // plain 0.0.
    return Geodetic{phi / DEG, std::atan2(Y, X) / DEG + 0.0, h};
}

// The rows are unit vectors at right angles, so the transpose is the inverse, which
// proc_geo_enu_to_geodetic relies on. The products formed here are not charged; callers include
// them in their own charge. At latitude 0 and longitude 0, east is the Y axis, north the Z axis
// and up the X axis.
PyResultOf<Rotation> enu_rotation(double lat0, double lon0) {
    QV_TRY(const SinCosDeg phi, sin_cos_degrees(lat0));
    QV_TRY(const SinCosDeg lam, sin_cos_degrees(lon0));
    return Rotation{{
        {-lam.s, lam.c, 0.0},                                  // east
        {(-phi.s) * lam.c, (-phi.s) * lam.s, phi.c},           // north
        {phi.c * lam.c, phi.c * lam.s, phi.s},                 // up
    }};
}

// ---------------------------------------------------------------------------
// Geodetic <-> ECEF
// ---------------------------------------------------------------------------

PyResult proc_geo_geodetic_to_ecef(PyValue lat, PyValue lon, PyValue h, PyValue ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_geodetic_point(lat, lon, h, ""));
    QV_TRY(double phi, qv::to_float(lat));
    QV_TRY(double lam, qv::to_float(lon));
    QV_TRY(double height, qv::to_float(h));
    QV_TRY(const Ecef P, geodetic_to_ecef(E, phi, lam, height));
    return rounded_float_dict({{"X", P.X}, {"Y", P.Y}, {"Z", P.Z}});
}

PyResult proc_geo_ecef_to_geodetic(PyValue X, PyValue Y, PyValue Z, PyValue ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    // A NaN or infinite coordinate is refused by name here instead of failing the distance test
    // with a misleading message.
    QV_CHECK(check_finite("X, Y and Z", {X, Y, Z}));
    QV_TRY(double x, qv::to_float(X));
    QV_TRY(double y, qv::to_float(Y));
    QV_TRY(double z, qv::to_float(Z));
    // A coordinate whose square overflows makes r infinite and fails here.
    QV_CHECK(charge_steps(7));
    const double r = std::sqrt((x * x + y * y) + z * z);
    // This bounds the distance from the centre, whereas check_geodetic_point bounds the height. A
    // point on the polar axis can pass here and is then refused by ecef_to_geodetic.
    QV_CHECK(require(6200000.0 <= r && r <= 100000000.0,
                     "the point must lie between 6200 km and 100000 km from the Earth's centre"));
    QV_TRY(Geodetic g, ecef_to_geodetic(E, x, y, z));
    return rounded_float_dict({{"lat", g.lat}, {"lon", g.lon}, {"h", g.h}});
}

// ---------------------------------------------------------------------------
// Local east-north-up frame
// ---------------------------------------------------------------------------

namespace {

struct LocalPoint {
    double e, n, u;
    double slant;  // from the geocentric offset, not from e, n, u
};

// The local coordinates of a point in the frame of an origin, after the
// checks shared by geo_geodetic_to_enu and geo_look_angles.
PyResultOf<LocalPoint> checked_local_point(const PyValue& lat0, const PyValue& lon0, const PyValue& h0,
                                           const PyValue& lat, const PyValue& lon, const PyValue& h,
                                           const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_geodetic_point(lat0, lon0, h0, "the origin's "));
    QV_CHECK(check_geodetic_point(lat, lon, h, ""));
    QV_TRY(double phi0, qv::to_float(lat0));
    QV_CHECK(charge_steps(1));
    // At a pole the longitude is arbitrary, so east and north have no fixed direction. The target
    // itself may be a pole.
    QV_CHECK(require(std::fabs(phi0) < 90, "the origin must not be a pole"));
    QV_TRY(double lam0, qv::to_float(lon0));
    QV_TRY(double height0, qv::to_float(h0));
    QV_TRY(double phi, qv::to_float(lat));
    QV_TRY(double lam, qv::to_float(lon));
    QV_TRY(double height, qv::to_float(h));

    QV_TRY(const Ecef P0, geodetic_to_ecef(E, phi0, lam0, height0));
    QV_TRY(const Ecef P, geodetic_to_ecef(E, phi, lam, height));
    QV_CHECK(charge_steps(3 + 6 + 9 + 3 + 3));  // offset, rotation, rows, squares
    const std::array<double, 3> d = {P.X - P0.X, P.Y - P0.Y, P.Z - P0.Z};
    QV_TRY(const Rotation R, enu_rotation(phi0, lam0));
    std::array<double, 3> enu{};
    // Row i of the rotation against the offset gives east, north and up in that order, which the
    // LocalPoint below depends on.
    for (std::size_t i = 0; i < 3; ++i) enu[i] = fsum({R[i][0] * d[0], R[i][1] * d[1], R[i][2] * d[2]});
    // A rotation keeps lengths, so the offset gives the same range without the rounding of the
    // rotated components.
    const double slant = std::sqrt(fsum({d[0] * d[0], d[1] * d[1], d[2] * d[2]}));
    return LocalPoint{enu[0], enu[1], enu[2], slant};
}

}  // namespace

PyResult proc_geo_geodetic_to_enu(PyValue lat0, PyValue lon0, PyValue h0, PyValue lat, PyValue lon, PyValue h,
                                  PyValue ellipsoid) {
    QV_TRY(LocalPoint L, checked_local_point(lat0, lon0, h0, lat, lon, h, ellipsoid));
    return rounded_float_dict({{"e", L.e}, {"n", L.n}, {"u", L.u}, {"slant_range", L.slant}});
}

PyResult proc_geo_enu_to_geodetic(PyValue lat0, PyValue lon0, PyValue h0, PyValue e, PyValue n, PyValue u,
                                  PyValue ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_geodetic_point(lat0, lon0, h0, "the origin's "));
    QV_TRY(double phi0, qv::to_float(lat0));
    QV_CHECK(charge_steps(1));
    QV_CHECK(require(std::fabs(phi0) < 90, "the origin must not be a pole"));
    // Must come before the size test: std::max compares with <, so a NaN behind an ordinary number
    // would be passed over and the limit would appear to hold.
    QV_CHECK(check_finite("e, n and u", {e, n, u}));
    QV_TRY(double east, qv::to_float(e));
    QV_TRY(double north, qv::to_float(n));
    QV_TRY(double up, qv::to_float(u));
    QV_CHECK(charge_steps(3));
    // The limit holds for each component by itself, not for the length of the vector.
    QV_CHECK(require(std::max({std::fabs(east), std::fabs(north), std::fabs(up)}) <= 50000000.0,
                     "the local coordinates must be at most 50000 km"));
    QV_TRY(double lam0, qv::to_float(lon0));
    QV_TRY(double height0, qv::to_float(h0));

    QV_TRY(const Ecef P0, geodetic_to_ecef(E, phi0, lam0, height0));
    QV_TRY(const Rotation R, enu_rotation(phi0, lam0));
    QV_CHECK(charge_steps(6 + 9 + 3 + 6));  // rotation, columns, sums, radius
    // The order must match the rows of R. For an origin at latitude 0, longitude 0 and height 0,
    // an up of 100 adds 100 to X alone.
    const std::array<double, 3> v = {east, north, up};
    const std::array<double, 3> origin = {P0.X, P0.Y, P0.Z};
    std::array<double, 3> P{};
    // The transposed rotation: column i of R against (e, n, u).
    for (std::size_t i = 0; i < 3; ++i) P[i] = origin[i] + fsum({R[0][i] * v[0], R[1][i] * v[1], R[2][i] * v[2]});
    const double r = std::sqrt((P[0] * P[0] + P[1] * P[1]) + P[2] * P[2]);
    // A valid origin does not ensure a valid result: from the surface at the equator, an up of
    // -1000000 leads to a radius near 5380 km and is refused. No upper test is needed to keep r
    // finite, as the origin's height and the local coordinates are already bounded.
    QV_CHECK(require(6200000.0 <= r, "the point would lie deep inside the Earth"));
    QV_TRY(Geodetic g, ecef_to_geodetic(E, P[0], P[1], P[2]));
    return rounded_float_dict({{"lat", g.lat}, {"lon", g.lon}, {"h", g.h}});
}

PyResult proc_geo_look_angles(PyValue lat0, PyValue lon0, PyValue h0, PyValue lat, PyValue lon, PyValue h,
                              PyValue ellipsoid) {
    QV_TRY(LocalPoint L, checked_local_point(lat0, lon0, h0, lat, lon, h, ellipsoid));
    // The range is reported as geo_geodetic_to_enu reports it (tidied); the
    // angles come from the untidied local coordinates.
    QV_CHECK(charge_steps(1 + 3 + 2 + 24));  // range test, angles, the recomputed frame
    const double slant_range = round_significant_12(L.slant);
    // Identical points give a zero offset, for which atan2(0, 0) would report a direction that
    // does not exist.
    QV_CHECK(require(0 < slant_range, "the target must differ from the observer"));
    // East comes first in atan2, so the angle runs clockwise from north: e = 1, n = 0 gives 90. A
    // target due west gives -90 before normalize_azimuth.
    const double azimuth = normalize_azimuth(std::atan2(L.e, L.n) / DEG);
    // The horizontal distance is never negative, which keeps the elevation between -90 and 90.
    // With e = 3, n = 4 and u = 5 it is atan2(5, 5), or 45 degrees.
    const double elevation = std::atan2(L.u, hypot2(L.e, L.n)) / DEG;
    return rounded_float_dict({{"azimuth", azimuth}, {"elevation", elevation}, {"slant_range", slant_range}});
}

}  // namespace geo

#include "geospatial-analytics/src/procedures/projections/conic.hpp"

#include "geospatial-analytics/src/procedures/geodesy/conformal_latitude.hpp"
#include "geospatial-analytics/src/procedures/geodesy/latitudes.hpp"
#include "geospatial-analytics/src/procedures/projections/frame.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace geo {

PyResultOf<ConeLatitudes> check_cone_latitudes(const PyValue& lat1, const PyValue& lat2, const PyValue& lat0) {
    const std::pair<const char*, const PyValue*> named[] = {{"lat1", &lat1}, {"lat2", &lat2}, {"lat0", &lat0}};
    double values[3];
    for (int i = 0; i < 3; ++i) {
        QV_CHECK(check_latitude(named[i].first, *named[i].second, false));
        QV_TRY(values[i], qv::to_float(*named[i].second));
        QV_CHECK(require(std::fabs(values[i]) <= 89,
                         std::string(named[i].first) + " must lie within 89 degrees of the equator"));
    }
    QV_CHECK(require(1e-6 < std::fabs(values[0] + values[1]),
                     "the standard parallels must not be symmetric about the equator"));
    return ConeLatitudes{values[0], values[1], values[2]};
}

PyResultOf<ConicFrame> check_conic_frame(const PyValue& lat1, const PyValue& lat2, const PyValue& lat0,
                                         const PyValue& lon0, const PyValue& FE, const PyValue& FN) {
    QV_CHECK(check_longitude("lon0", lon0));
    QV_CHECK(check_false_origin(FE, FN));
    QV_TRY(ConeLatitudes cone, check_cone_latitudes(lat1, lat2, lat0));
    QV_TRY(const auto inputs, input_doubles(lon0, FE, FN));
    const auto [lam0, fe, fn] = inputs;
    return ConicFrame{cone, lam0, fe, fn};
}

ConicPlace place_on_cone(const ConicFrame& f, double n, double r, double rho0, double lon) {
    const double theta = (n * wrap_longitude(lon - f.lon0)) * DEG;
    return {f.fe + r * std::sin(theta), (f.fn + rho0) - r * std::cos(theta), theta};
}

ApexPolar apex_polar(const ConicFrame& f, double n, double rho0, double x, double y) {
    const double dx = x - f.fe, dy = rho0 - (y - f.fn);
    const double s = 0 < n ? 1.0 : -1.0;
    return {hypot2(dx, dy), std::atan2(s * dx, s * dy)};
}

namespace {

// Parallels closer than this (degrees) make a tangent cone.
constexpr double kTangentConeGap = 1e-10;

bool tangent_cone(const ConeLatitudes& c) { return std::fabs(c.lat1 - c.lat2) < kTangentConeGap; }

// atanh(x) / x, 1 at x = 0.
double atanh_ratio(double x) { return x == 0 ? 1.0 : std::atanh(x) / x; }

}  // namespace

// Both differences are written through sums and differences of angles, so
// each is computed to a few units in its last place even when phi2 - phi1 is
// tiny:
//   ln m1 - ln m2 = log1p((cos phi1 - cos phi2) / cos phi2)
//                   - log1p(-e2 (sin^2 phi1 - sin^2 phi2) / (1 - e2 sin^2 phi2)) / 2,
//   psi2 - psi1   = asinh((sin phi2 - sin phi1) / (cos phi1 cos phi2))
//                   - e atanh(e (sin phi2 - sin phi1) / (1 - e2 sin phi1 sin phi2)),
// with cos phi1 - cos phi2 = -2 sin(sum/2) sin(diff/2), sin phi2 - sin phi1 =
// 2 cos(sum/2) sin((phi2 - phi1)/2), sin^2 phi1 - sin^2 phi2 = sin(sum) sin(diff).
double lambert_cone_constant(const Ellipsoid& E, double phi1, double phi2) {
    const double sum = phi1 + phi2, diff = phi1 - phi2;
    const double s1 = std::sin(phi1), s2 = std::sin(phi2), c1 = std::cos(phi1), c2 = std::cos(phi2);
    const double dcos = -2 * std::sin(sum / 2) * std::sin(diff / 2);  // cos phi1 - cos phi2
    const double dsin = -2 * std::cos(sum / 2) * std::sin(diff / 2);  // sin phi2 - sin phi1
    const double dsin2 = std::sin(sum) * std::sin(diff);              // sin^2 phi1 - sin^2 phi2
    const double dlog_m = std::log1p(dcos / c2) - std::log1p(-E.e2 * dsin2 / (1 - E.e2 * s2 * s2)) / 2;
    const double dpsi = std::asinh(dsin / (c1 * c2)) - E.e * std::atanh(E.e * dsin / (1 - E.e2 * s1 * s2));
    return dlog_m / dpsi;
}

// With P = (1 - e2 s1^2)(1 - e2 s2^2) and D = s2 - s1:
//   m1^2 - m2^2 = (1 - e2) D (s1 + s2) / P,
//   q2 - q1     = (1 - e2) D ((1 + e2 s1 s2) / P + atanh(x) / x / (1 - e2 s1 s2)),
// x = e D / (1 - e2 s1 s2); the common factor (1 - e2) D cancels.
double albers_cone_constant(const Ellipsoid& E, double phi1, double phi2) {
    const double s1 = std::sin(phi1), s2 = std::sin(phi2);
    const double D = 2 * std::cos((phi1 + phi2) / 2) * std::sin((phi2 - phi1) / 2);
    const double P = (1 - E.e2 * s1 * s1) * (1 - E.e2 * s2 * s2);
    const double w = 1 - E.e2 * s1 * s2;
    return ((s1 + s2) / P) / ((1 + E.e2 * s1 * s2) / P + atanh_ratio(E.e * D / w) / w);
}

// ---------------------------------------------------------------------------
// Lambert conformal conic
// ---------------------------------------------------------------------------

namespace {

struct LambertCone {
    double n;  // cone constant, sign of the apex
    double F;  // m1 / (n t1^n), sign of n
};

LambertCone lambert_cone(const Ellipsoid& E, const ConeLatitudes& c) {
    const double phi1 = c.lat1 * DEG, phi2 = c.lat2 * DEG;
    const double n = tangent_cone(c) ? std::sin(phi1) : lambert_cone_constant(E, phi1, phi2);
    const double F = (conic_m(E, phi1) * std::exp(n * isometric_latitude(E, phi1))) / n;
    return {n, F};
}

double lambert_rho(const Ellipsoid& E, const LambertCone& cone, double phi) {
    return (E.a * cone.F) * std::exp((-cone.n) * isometric_latitude(E, phi));
}

}  // namespace

PyResult proc_geo_lambert_conformal_conic_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat1,
                                                  const PyValue& lat2, const PyValue& lat0, const PyValue& lon0,
                                                  const PyValue& ellipsoid, const PyValue& FE, const PyValue& FN) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_lat_lon(lat, lon, latitude_limit(89)));
    QV_TRY(ConicFrame f, check_conic_frame(lat1, lat2, lat0, lon0, FE, FN));
    QV_TRY(const auto inputs, input_doubles(lat, lon));
    const auto [phi_deg, lam_deg] = inputs;
    const LambertCone cone = lambert_cone(E, f.cone);
    QV_CHECK(require(-80 * std::fabs(cone.n) < phi_deg * cone.n,
                     "the point lies too close to the pole opposite the cone's apex"));
    const double rho = lambert_rho(E, cone, phi_deg * DEG);
    const ConicPlace p = place_on_cone(f, cone.n, rho, lambert_rho(E, cone, f.cone.lat0 * DEG), lam_deg);
    const double k = (rho * cone.n) / (E.a * conic_m(E, phi_deg * DEG));
    return rounded_float_dict({{"x", p.x}, {"y", p.y}, {"k", k}, {"gamma", p.theta / DEG}});
}

PyResult proc_geo_lambert_conformal_conic_inverse(const PyValue& x, const PyValue& y, const PyValue& lat1,
                                                  const PyValue& lat2, const PyValue& lat0, const PyValue& lon0,
                                                  const PyValue& ellipsoid, const PyValue& FE, const PyValue& FN) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_finite("x and y", {x, y}));
    QV_TRY(ConicFrame f, check_conic_frame(lat1, lat2, lat0, lon0, FE, FN));
    QV_TRY(const auto inputs, input_doubles(x, y));
    const auto [xv, yv] = inputs;
    const LambertCone cone = lambert_cone(E, f.cone);
    const ApexPolar p = apex_polar(f, cone.n, lambert_rho(E, cone, f.cone.lat0 * DEG), xv, yv);
    QV_CHECK(require(0 < p.r, "the point is the apex of the cone"));
    const double rho = std::copysign(p.r, cone.n);  // the sign of n, as F's
    const double psi = -std::log(rho / (E.a * cone.F)) / cone.n;
    // Far beyond the map (or next to the apex) sinh(psi) leaves the doubles:
    // the latitude is then a pole to every digit, which the bound below refuses.
    const double taup = std::sinh(psi);
    // Far from the apex is far from the map's origin: the point is named by
    // its inputs, not by the pole its latitude would round to.
    QV_CHECK(require(std::isfinite(taup) || p.r < E.a * std::fabs(cone.F), "x and y lie too far from the map's origin"));
    QV_CHECK(require(std::isfinite(taup), "the point lies too close to a pole"));
    const double lat = std::atan(inverse_conformal_tau(E, taup)) / DEG;
    QV_CHECK(require(std::fabs(lat) <= 89, "the point lies too close to a pole"));
    const double lon = wrap_longitude(f.lon0 + (p.theta / cone.n) / DEG);
    return rounded_float_dict({{"lat", lat}, {"lon", lon}});
}

// ---------------------------------------------------------------------------
// Albers equal-area conic
// ---------------------------------------------------------------------------

namespace {

struct AlbersCone {
    double n;  // cone constant, sign of the apex
    double C;  // m1^2 + n q1
};

AlbersCone albers_cone(const Ellipsoid& E, const ConeLatitudes& c) {
    const double phi1 = c.lat1 * DEG, phi2 = c.lat2 * DEG;
    const double n = tangent_cone(c) ? std::sin(phi1) : albers_cone_constant(E, phi1, phi2);
    const double C = std::pow(conic_m(E, phi1), 2) + n * authalic_q(E, phi1);
    return {n, C};
}

double albers_rho(const Ellipsoid& E, const AlbersCone& cone, double phi) {
    return (E.a * std::sqrt(cone.C - cone.n * authalic_q(E, phi))) / cone.n;
}

}  // namespace

PyResult proc_geo_albers_equal_area_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat1,
                                            const PyValue& lat2, const PyValue& lat0, const PyValue& lon0,
                                            const PyValue& ellipsoid, const PyValue& FE, const PyValue& FN) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_lat_lon(lat, lon, latitude_limit(89)));
    QV_TRY(ConicFrame f, check_conic_frame(lat1, lat2, lat0, lon0, FE, FN));
    QV_TRY(const auto inputs, input_doubles(lat, lon));
    const auto [phi_deg, lam_deg] = inputs;
    const AlbersCone cone = albers_cone(E, f.cone);
    const double r = albers_rho(E, cone, phi_deg * DEG);
    const ConicPlace p = place_on_cone(f, cone.n, r, albers_rho(E, cone, f.cone.lat0 * DEG), lam_deg);
    const double k = (r * cone.n) / (E.a * conic_m(E, phi_deg * DEG));
    return rounded_float_dict({{"x", p.x}, {"y", p.y}, {"k", k}, {"h", 1 / k}});
}

PyResult proc_geo_albers_equal_area_inverse(const PyValue& x, const PyValue& y, const PyValue& lat1,
                                            const PyValue& lat2, const PyValue& lat0, const PyValue& lon0,
                                            const PyValue& ellipsoid, const PyValue& FE, const PyValue& FN) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_finite("x and y", {x, y}));
    QV_TRY(ConicFrame f, check_conic_frame(lat1, lat2, lat0, lon0, FE, FN));
    QV_TRY(const auto inputs, input_doubles(x, y));
    const auto [xv, yv] = inputs;
    const AlbersCone cone = albers_cone(E, f.cone);
    const ApexPolar p = apex_polar(f, cone.n, albers_rho(E, cone, f.cone.lat0 * DEG), xv, yv);
    const double qv_ = (cone.C - std::pow((p.r * cone.n) / E.a, 2)) / cone.n;
    const double qp = authalic_q(E, PI / 2);
    QV_CHECK(require(std::fabs(qv_) < qp * (1 - 1e-12), "the point lies outside the projected area"));
    double phi = std::asin(std::max(-1.0, std::min(1.0, qv_ / 2)));
    for (int step = 0; step < 60; ++step) {
        const double sp = std::sin(phi);
        const double dphi =
            ((authalic_q(E, phi) - qv_) * std::pow(1 - (E.e2 * sp) * sp, 2)) / ((2 * (1 - E.e2)) * std::cos(phi));
        phi = phi - dphi;
        if (std::fabs(dphi) < 1e-16) break;
    }
    QV_CHECK(require(std::fabs(phi / DEG) <= 89, "the point lies too close to a pole"));
    const double lon = wrap_longitude(f.lon0 + (p.theta / cone.n) / DEG);
    return rounded_float_dict({{"lat", phi / DEG}, {"lon", lon}});
}

}  // namespace geo

#include "geospatial-analytics/src/procedures/projections/cylindrical.hpp"

#include "geospatial-analytics/src/procedures/geodesy/latitudes.hpp"
#include "geospatial-analytics/src/procedures/projections/frame.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"

#include <cmath>

namespace geo {

namespace {

// Poleward of this distance from a pole (radians, about 0.57 degrees) the
// Newton step on theta loses digits to cancellation: pi sin(phi) and
// 2 theta + sin 2 theta agree in their leading digits while their difference
// carries the answer.
constexpr double kPolarMollweideZone = 0.01;

// x - sin x without cancellation for small x.
double x_minus_sin(double x) {
    if (x >= 0.1) return x - std::sin(x);
    const double x2 = x * x;
    return x * x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110))));
}

// theta = pi/2 - eps near the pole: with delta = pi/2 - |phi| the equation
// reads 2 eps - sin 2 eps = 2 pi sin^2(delta / 2), both sides small and exact.
double polar_mollweide_eps(double delta) {
    const double rhs = 2 * PI * std::pow(std::sin(delta / 2), 2);
    double eps = std::cbrt(0.75 * rhs);  // 2 eps - sin 2 eps = (4/3) eps^3 + ...
    for (int step = 0; step < 20 && eps > 0; ++step) {
        const double d = (x_minus_sin(2 * eps) - rhs) / (4 * std::pow(std::sin(eps), 2));
        eps = eps - d;
        if (std::fabs(d) <= 1e-16 * eps) break;
    }
    return eps;
}

}  // namespace

double mollweide_theta(double phi) {
    const double delta = PI / 2 - std::fabs(phi);
    if (delta < kPolarMollweideZone) return std::copysign(PI / 2 - polar_mollweide_eps(delta), phi);
    double theta = phi;
    const double target = PI * std::sin(phi);
    for (int step = 0; step < 100; ++step) {
        const double d = ((2 * theta + std::sin(2 * theta)) - target) / (2 + 2 * std::cos(2 * theta));
        theta = theta - d;
        if (std::fabs(d) < 1e-15) break;
    }
    return theta;
}

PyResult proc_geo_equirectangular_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat_ts,
                                          const PyValue& lat0, const PyValue& lon0, const PyValue& R) {
    QV_CHECK(check_lat_lon(lat, lon, latitude_limit(90)));
    QV_CHECK(check_latitude("lat_ts", lat_ts, false));
    QV_CHECK(check_latitude("lat0", lat0, true));
    QV_CHECK(check_longitude("lon0", lon0));
    QV_CHECK(check_sphere_radius(R));
    QV_TRY(const auto inputs, input_doubles(lat, lon, lat_ts, lat0, lon0, R));
    const auto [phi_deg, lam_deg, ts_deg, phi0_deg, lam0_deg, r] = inputs;
    const double x = ((r * wrap_longitude_from_meridian(lam_deg - lam0_deg)) * DEG) * std::cos(ts_deg * DEG);
    const double y = (r * (phi_deg - phi0_deg)) * DEG;  // not wrapped: up to 180 degrees apart
    return rounded_float_dict({{"x", x}, {"y", y}});
}

PyResult proc_geo_cylindrical_equal_area_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat_ts,
                                                 const PyValue& lon0, const PyValue& R) {
    QV_CHECK(check_lat_lon(lat, lon, latitude_limit(90)));
    QV_CHECK(check_latitude("lat_ts", lat_ts, false));
    QV_CHECK(check_longitude("lon0", lon0));
    QV_CHECK(check_sphere_radius(R));
    QV_TRY(const auto inputs, input_doubles(lat, lon, lat_ts, lon0, R));
    const auto [phi_deg, lam_deg, ts_deg, lam0_deg, r] = inputs;
    const double k = std::cos(ts_deg * DEG);  // never 0: lat_ts lies strictly inside the poles
    const double x = ((r * wrap_longitude_from_meridian(lam_deg - lam0_deg)) * DEG) * k;
    const double y = (r * std::sin(phi_deg * DEG)) / k;
    return rounded_float_dict({{"x", x}, {"y", y}});
}

PyResult proc_geo_mollweide_forward(const PyValue& lat, const PyValue& lon, const PyValue& lon0, const PyValue& R) {
    QV_CHECK(check_lat_lon(lat, lon, latitude_limit(90)));
    QV_CHECK(check_longitude("lon0", lon0));
    QV_CHECK(check_sphere_radius(R));
    QV_TRY(const auto inputs, input_doubles(lat, lon, lon0, R));
    const auto [phi_deg, lam_deg, lam0_deg, r] = inputs;
    const double theta = mollweide_theta(phi_deg * DEG);
    const double sqrt2 = std::sqrt(2.0);
    const double x = (((((r * 2) * sqrt2) / PI) * wrap_longitude_from_meridian(lam_deg - lam0_deg)) * DEG) * std::cos(theta);
    const double y = (r * sqrt2) * std::sin(theta);
    return rounded_float_dict({{"x", x}, {"y", y}});
}

PyResult proc_geo_sinusoidal_forward(const PyValue& lat, const PyValue& lon, const PyValue& lon0,
                                     const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_lat_lon(lat, lon, latitude_limit(89.9)));
    QV_CHECK(check_longitude("lon0", lon0));
    QV_TRY(const auto inputs, input_doubles(lat, lon, lon0));
    const auto [phi_deg, lam_deg, lam0_deg] = inputs;
    const double phi = phi_deg * DEG;
    // N cos(phi) times the longitude difference in radians.
    const double x = (((E.a * wrap_longitude_from_meridian(lam_deg - lam0_deg)) * DEG) * std::cos(phi)) /
                     std::sqrt(1 - E.e2 * std::pow(std::sin(phi), 2));
    return rounded_float_dict({{"x", x}, {"y", meridian_distance(E, phi)}});
}

}  // namespace geo

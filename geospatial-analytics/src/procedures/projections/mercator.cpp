/*
 * Converts between degrees and Mercator metres on a named ellipsoid. Both directions reduce the
 * standard parallel to an equatorial scale k0 and use k0 times the semi-major axis as the radius
 * of the map. The forward takes the northing from the isometric latitude; the inverse undoes it
 * through the conformal tangent, so the two must keep the same k0.
 */
#include "geospatial-analytics/src/procedures/projections/mercator.hpp"

#include "geospatial-analytics/src/procedures/geodesy/conformal_latitude.hpp"
#include "geospatial-analytics/src/procedures/geodesy/latitudes.hpp"
#include "geospatial-analytics/src/procedures/projections/frame.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"

#include <cmath>

namespace geo {

double mercator_m(const Ellipsoid& E, double lat_deg) { return conic_m(E, lat_deg * DEG); }

namespace {

// The standard parallel: strictly inside the poles, then within 85 degrees.
PyStatus check_true_scale_latitude(const PyValue& lat_ts, double& value) {
    // The range check comes before the conversion, and value is set only after it passes, so a
    // caller may use it only on success.
    QV_CHECK(check_latitude("lat_ts", lat_ts, false));
    QV_TRY(value, qv::to_float(lat_ts));
    return require(std::fabs(value) <= 85, "the standard parallel must lie within 85 degrees of the equator");
}

}  // namespace

PyResult proc_geo_mercator_forward(const PyValue& lat, const PyValue& lon, const PyValue& lon0, const PyValue& lat_ts,
                                   const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    // At 89.5 degrees the isometric latitude is about 5.43, inside the inverse's limit of 6, and
    // cos(phi) stays well above zero for the division in k.
    QV_CHECK(check_lat_lon(lat, lon, latitude_limit(89.5)));
    QV_CHECK(check_longitude("lon0", lon0));
    double ts = 0;
    QV_CHECK(check_true_scale_latitude(lat_ts, ts));
    QV_TRY(const auto inputs, input_doubles(lat, lon, lon0));
    const auto [lat_deg, lon_deg, lon0_deg] = inputs;
    const double k0 = mercator_m(E, ts);
    const double phi = lat_deg * DEG;
    const double x = ((k0 * E.a) * wrap_longitude_from_meridian(lon_deg - lon0_deg)) * DEG;
    const double y = (k0 * E.a) * isometric_latitude(E, phi);
    // This is k0 / m(lat), so k is 1 at the standard parallel and its mirror image, below 1
    // between them and above 1 poleward.
    const double k = (k0 * std::sqrt(1 - E.e2 * std::pow(std::sin(phi), 2))) / std::cos(phi);
    return rounded_float_dict({{"x", x}, {"y", y}, {"k", k}});
}

PyResult proc_geo_mercator_inverse(const PyValue& x, const PyValue& y, const PyValue& lon0, const PyValue& lat_ts,
                                   const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_finite("x and y", {x, y}));
    QV_CHECK(check_longitude("lon0", lon0));
    double ts = 0;
    QV_CHECK(check_true_scale_latitude(lat_ts, ts));
    QV_TRY(const auto inputs, input_doubles(x, y, lon0));
    const auto [xv, yv, lon0_deg] = inputs;
    const double k0 = mercator_m(E, ts);
    const double psi = yv / (k0 * E.a);
    // 6 lies a little beyond 89.7 degrees: past it sinh(psi) says little more.
    QV_CHECK(require(std::fabs(psi) <= 6, "the northing lies too far from the equator"));
    const double dlon = (xv / (k0 * E.a)) / DEG;
    // Up to one and a half turns are accepted because the sum with lon0 is wrapped below: 190
    // degrees from meridian 0 comes back as -170.
    QV_CHECK(require(std::fabs(dlon) <= 540, "the easting lies outside the projection"));
    const double lat = std::atan(inverse_conformal_tau(E, std::sinh(psi))) / DEG;
    const double lon = wrap_longitude(lon0_deg + dlon);
    return rounded_float_dict({{"lat", lat}, {"lon", lon}});
}

}  // namespace geo

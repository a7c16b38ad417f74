/*
 * Maps geodetic coordinates to transverse Mercator grids and brings UTM coordinates back. The
 * forward functions reduce longitude to a difference from the central meridian, run the shared
 * series at central scale 1, then apply scale and false origin. The inverse removes these in the
 * opposite order before its own series. Axes need care: the forward series returns the distance
 * along the meridian as x and across it as y, while the inverse series takes y along and x across.
 */
#include "geospatial-analytics/src/procedures/projections/transverse_mercator_grid.hpp"

#include "geospatial-analytics/src/procedures/geodesy/conformal_latitude.hpp"
#include "geospatial-analytics/src/procedures/cartography/grids.hpp"
#include "geospatial-analytics/src/procedures/projections/frame.hpp"
#include "geospatial-analytics/src/procedures/cartography/transverse_mercator.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"

#include <cmath>

namespace geo {

// Dividing by A makes the distances angular, the beta terms carry them to the conformal sphere,
// and spherical formulas then give the conformal latitude's tangent and the longitude.
// inverse_conformal_tau turns that tangent into the geodetic one.
GeodeticRadians transverse_mercator_inverse_series(const Ellipsoid& E, double y, double x) {
    const TransverseMercatorCoefficients c = transverse_mercator_core(E.n);
    const double A = c.A_over_a * E.a;
    const double xi = y / A, eta = x / A;
    double xip = xi, etap = eta;
    for (int j = 1; j <= 6; ++j) {
        const double b = c.beta[j - 1];
        // Each term is evaluated at the original xi and eta, not at the running xip and etap;
        // feeding the partly corrected values back in would change the series.
        xip = xip - (b * std::sin((2 * j) * xi)) * std::cosh((2 * j) * eta);
        etap = etap - (b * std::cos((2 * j) * xi)) * std::sinh((2 * j) * eta);
    }
    // On the central meridian etap is 0, so sh is 0, taup reduces to tan(xip) and lambda is 0
    // while cos(xip) is positive.
    const double sh = std::sinh(etap), cxi = std::cos(xip);
    const double taup = std::sin(xip) / hypot2(sh, cxi);
    const double lambda = std::atan2(sh, cxi);
    return {std::atan(inverse_conformal_tau(E, taup)), lambda};
}

PyResult proc_geo_transverse_mercator_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat0,
                                              const PyValue& lon0, const PyValue& k0, const PyValue& ellipsoid,
                                              const PyValue& FE, const PyValue& FN) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_latitude("lat", lat, false));
    QV_CHECK(check_latitude("lat0", lat0, false));
    QV_CHECK(check_longitude("lon", lon));
    QV_CHECK(check_longitude("lon0", lon0));
    QV_CHECK(check_positive("k0", k0));
    QV_CHECK(check_false_origin(FE, FN));
    // Both latitudes come before both longitudes here, unlike the parameter list. The binding
    // below must follow the same order: all are doubles, so a swap would compile.
    QV_TRY(const auto inputs, input_doubles(lat, lat0, lon, lon0, k0, FE, FN));
    const auto [phi_deg, phi0_deg, lam_deg, lam0_deg, scale, fe, fn] = inputs;
    QV_CHECK(require(std::fabs(phi_deg) <= 89, "the latitude must lie within 89 degrees of the equator"));
    // Wrapping comes before the 10 degree test so that points across the antimeridian pass:
    // longitude 179 with lon0 = -179 differs by 358, which becomes -2.
    const double dlon = wrap_longitude(lam_deg - lam0_deg);
    QV_CHECK(
        require(std::fabs(dlon) <= 10, "the point must lie within 10 degrees of longitude of the central meridian"));
    const TransverseMercatorPoint p = transverse_mercator_forward_series(E, phi_deg * DEG, dlon * DEG);
    // The meridian distance of the origin latitude; subtracting it makes the point at lat0, lon0
    // land exactly on FE, FN.
    const double N0 = transverse_mercator_forward_series(E, phi0_deg * DEG, 0.0).x;
    return rounded_float_dict(
        {{"x", fe + scale * p.y}, {"y", fn + scale * (p.x - N0)}, {"k", scale * p.k}, {"gamma", p.gamma / DEG}});
}

PyResult proc_geo_utm_forward(const PyValue& lat, const PyValue& lon, const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_TRY(UtmZone Z, utm_zone(lat, lon));
    QV_TRY(const auto inputs, input_doubles(lat, lon));
    const auto [phi_deg, lam_deg] = inputs;
    // The difference is wrapped because the longitude and the zone's meridian may lie on opposite
    // sides of 180 degrees.
    const double dlon = wrap_longitude(lam_deg - Z.central_meridian);
    const TransverseMercatorPoint p = transverse_mercator_forward_series(E, phi_deg * DEG, dlon * DEG);
    const double N0 = Z.hemisphere == 'N' ? 0.0 : UTM_FALSE_NORTHING_SOUTH;  // the equator is north
    // Distinct keys in order: the dict is made from its pairs directly.
    return qv::dict_value_new(
        {{qv::py_str("easting"), qv::py_float(round_significant_12(UTM_FALSE_EASTING + UTM_CENTRAL_SCALE * p.y))},
         {qv::py_str("northing"), qv::py_float(round_significant_12(N0 + UTM_CENTRAL_SCALE * p.x))},
         {qv::py_str("k"), qv::py_float(round_significant_12(UTM_CENTRAL_SCALE * p.k))},
         {qv::py_str("gamma"), qv::py_float(round_significant_12(p.gamma / DEG))},
         {qv::py_str("zone"), qv::py_int(Z.zone)},
         {qv::py_str("hemisphere"), qv::py_str(std::string(1, Z.hemisphere))}});
}

PyResult proc_geo_utm_inverse(const PyValue& easting, const PyValue& northing, const PyValue& zone,
                              const PyValue& hemisphere, const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_finite("easting and northing", {easting, northing}));
    std::int64_t z = 0;
    // Any other type leaves z at 0, which the range test below rejects with the same message as a
    // zone out of range.
    if (zone.is_small_int()) z = zone.as_small_int();  // a Float zone fails even when whole
    QV_CHECK(require(1 <= z && z <= 60, "the zone must be a whole number from 1 to 60"));
    const std::string_view h = hemisphere.is(qv::PyTag::Str) ? hemisphere.as_str() : std::string_view();
    QV_CHECK(require(h == "N" || h == "S", "the hemisphere must be N or S"));
    QV_TRY(const auto inputs, input_doubles(easting, northing));
    const auto [e, n] = inputs;
    QV_CHECK(require(100000.0 <= e && e <= 900000.0, "the easting must lie between 100 km and 900 km"));
    QV_CHECK(require(0 <= n && n <= 10000000.0, "the northing must lie between 0 and 10000 km"));
    const double N0 = h == "N" ? 0.0 : UTM_FALSE_NORTHING_SOUTH;
    // False origin first, then scale. In the south a northing of 9000000 gives -1000000 / 0.9996,
    // about -1000400.16 m, a negative distance that yields a southern latitude; an easting of
    // 100000 gives about -400160.06 m.
    const GeodeticRadians g = transverse_mercator_inverse_series(E, (n - N0) / UTM_CENTRAL_SCALE,
                                                                 (e - UTM_FALSE_EASTING) / UTM_CENTRAL_SCALE);
    // Wider than the forward's 80 S to 84 N: points up to 85 degrees come back.
    QV_CHECK(require(std::fabs(g.phi / DEG) <= 85, "the coordinates lie outside the UTM latitude range"));
    // Zone 31 has its meridian at 3 degrees. Zone 60 has 177, so a point 4 degrees east of it
    // reaches 181 and wraps to -179.
    const double lon = wrap_longitude(static_cast<double>(6 * z - 183) + g.lambda / DEG);
    return rounded_float_dict({{"lat", g.phi / DEG}, {"lon", lon}});
}

}  // namespace geo

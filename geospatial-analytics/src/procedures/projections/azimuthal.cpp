/*
 * Projects a geographic point, given in degrees, to plane coordinates about a chosen centre or
 * pole. Three bodies work on a named ellipsoid and shift the result by the false origin FE, FN;
 * the other two share sphere_view, which validates the input and views the point on a unit sphere,
 * and then scale by the radius. Angles are checked in degrees and converted to radians only
 * afterwards. The range checks have to stay ahead of the formulas, because they keep points away
 * from places where a denominator vanishes or the view has no image.
 */
#include "geospatial-analytics/src/procedures/projections/azimuthal.hpp"

#include "geospatial-analytics/src/procedures/geodesy/conformal_latitude.hpp"
#include "geospatial-analytics/src/procedures/geodesy/geodesics.hpp"
#include "geospatial-analytics/src/procedures/geodesy/latitudes.hpp"
#include "geospatial-analytics/src/procedures/projections/frame.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"

#include <algorithm>
#include <cmath>

namespace geo {

PyResult proc_geo_lambert_azimuthal_equal_area_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat0,
                                                       const PyValue& lon0, const PyValue& ellipsoid, const PyValue& FE,
                                                       const PyValue& FN) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_lat_lon(lat, lon, latitude_limit(89.9)));
    QV_CHECK(check_latitude("lat0", lat0, false));
    QV_TRY(double phi0_deg, qv::to_float(lat0));
    QV_CHECK(require(std::fabs(phi0_deg) <= 89,
                     "the centre must lie within 89 degrees of the equator (the polar aspect is not supported)"));
    QV_CHECK(check_longitude("lon0", lon0));
    QV_CHECK(check_false_origin(FE, FN));
    QV_TRY(const auto inputs, input_doubles(lat, lon, lon0, FE, FN));
    // The names bind by position, so their order must follow the arguments given to input_doubles.
    const auto [phi_deg, lam_deg, lam0_deg, fe, fn] = inputs;
    // The denominator inside B shrinks to zero at the point opposite the centre. On a sphere it
    // equals 1 + cos c, which at 120 degrees is still 0.5.
    QV_CHECK(require(angular_separation(phi0_deg, lam0_deg, phi_deg, lam_deg) <= 120,
                     "the point must lie within 120 degrees of the centre"));
    const double qp = authalic_q(E, PI / 2);
    // Rq is the radius of the sphere with the ellipsoid's surface area. With no flattening qp is 2
    // and Rq equals E.a.
    const double Rq = E.a * std::sqrt(qp / 2);
    const double phi1 = phi0_deg * DEG;
    const double beta1 = std::asin(authalic_q(E, phi1) / qp);
    const double phi = phi_deg * DEG;
    // Close to a pole, rounding can carry the ratio just past 1, where asin gives NaN, hence the
    // clamp. The centre's beta1 needs none, being held within 89 degrees.
    const double beta = std::asin(std::max(-1.0, std::min(1.0, authalic_q(E, phi) / qp)));
    // D corrects the scale at the centre, where the sphere's parallel differs in radius from the
    // ellipsoid's; with no flattening it is 1. x is multiplied by it and y divided by it, so areas
    // are unchanged.
    const double D = (E.a * conic_m(E, phi1)) / (Rq * std::cos(beta1));
    // The wrap takes the short way across the date line: from a centre at 179 to a point at -179
    // the difference -358 becomes 2 degrees.
    const double dlambda = wrap_longitude(lam_deg - lam0_deg) * DEG;
    const double sb1 = std::sin(beta1), cb1 = std::cos(beta1), sb = std::sin(beta), cb = std::cos(beta);
    const double B = Rq * std::sqrt(2 / ((1 + sb1 * sb) + (cb1 * cb) * std::cos(dlambda)));
    const double x = fe + ((B * D) * cb) * std::sin(dlambda);
    const double y = fn + (B / D) * (cb1 * sb - (sb1 * cb) * std::cos(dlambda));
    return rounded_float_dict({{"x", x}, {"y", y}});
}

PyResult proc_geo_polar_stereographic_forward(const PyValue& lat, const PyValue& lon, const PyValue& pole,
                                              const PyValue& lat_ts, const PyValue& lon0, const PyValue& ellipsoid,
                                              const PyValue& FE, const PyValue& FN) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_latitude("lat", lat, false));
    QV_CHECK(check_longitude("lon", lon));
    QV_CHECK(check_longitude("lon0", lon0));
    QV_CHECK(check_false_origin(FE, FN));
    // A pole that is not a string fails the next check with the same message as an unknown name.
    const std::string_view p = pole.is(qv::PyTag::Str) ? pole.as_str() : std::string_view();
    QV_CHECK(require(p == "north" || p == "south", "the pole must be north or south"));
    // The south pole's case folds onto the north's by the sign s.
    const double s = p == "north" ? 1.0 : -1.0;
    QV_TRY(double phi_deg, qv::to_float(lat));
    // With the south pole, a latitude of -75 becomes 75 here. Both ends are excluded: at the pole
    // itself rho and conic_m both fall to zero, leaving k undefined.
    QV_CHECK(require(0 < s * phi_deg && s * phi_deg < 90, "the point must lie in the hemisphere of the pole"));
    QV_CHECK(check_latitude("lat_ts", lat_ts, false));
    QV_TRY(double ts_deg, qv::to_float(lat_ts));
    QV_CHECK(require(30 <= s * ts_deg && s * ts_deg <= 89.99,
                     "the standard parallel must lie 30 to 89.99 degrees from the equator in the pole's hemisphere"));
    QV_TRY(const auto inputs, input_doubles(lon, lon0, FE, FN));
    const auto [lam_deg, lam0_deg, fe, fn] = inputs;
    const double phi_c = (s * ts_deg) * DEG;
    const double phi = (s * phi_deg) * DEG;
    const double m_c = conic_m(E, phi_c);
    // t falls from 1 at the equator towards 0 at the pole, so rho shrinks to nothing there. Only
    // the ratio t / t_c enters rho.
    const double t = std::exp(-isometric_latitude(E, phi));
    const double t_c = std::exp(-isometric_latitude(E, phi_c));
    const double rho = ((E.a * m_c) * t) / t_c;
    const double dlambda = wrap_longitude(lam_deg - lam0_deg) * DEG;
    const double x = fe + rho * std::sin(dlambda);
    // Only y carries the sign: the lon0 meridian runs down the map from the north pole and up it
    // from the south pole.
    const double y = fn - (s * rho) * std::cos(dlambda);
    // k is the map radius of the parallel over its true radius. At the standard parallel t equals
    // t_c, so rho is E.a * m_c and k is 1.
    const double k = rho / (E.a * conic_m(E, phi));
    return rounded_float_dict({{"x", x}, {"y", y}, {"k", k}});
}

PyResult proc_geo_azimuthal_equidistant_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat0,
                                                const PyValue& lon0, const PyValue& ellipsoid, const PyValue& FE,
                                                const PyValue& FN) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    // The false origin is checked before the points here, whereas the equal-area body checks it
    // after them, so input bad in both respects gets a different message.
    QV_CHECK(check_false_origin(FE, FN));
    // The centre is the pair's first point, so its messages name lat1 and lon1.
    QV_CHECK(check_geodesic_pair(lat0, lon0, lat, lon));
    QV_TRY(double phi0_deg, qv::to_float(lat0));
    QV_CHECK(require(std::fabs(phi0_deg) <= 89, "the centre must lie within 89 degrees of the equator"));
    QV_TRY(const auto inputs, input_doubles(lat, lon, lon0, FE, FN));
    const auto [phi_deg, lam_deg, lam0_deg, fe, fn] = inputs;
    QV_TRY(GeodesicInverse g, geodesic_inverse(E, phi0_deg, lam0_deg, phi_deg, lam_deg));
    // az1 is the bearing at the centre, clockwise from north, which is why x takes the sine and y
    // the cosine. A point 1000 away at azimuth 90 lands at (fe + 1000, fn).
    const double alpha = g.az1 * DEG;
    return rounded_float_dict(
        {{"x", fe + g.s * std::sin(alpha)}, {"y", fn + g.s * std::cos(alpha)}, {"distance", g.s}, {"azimuth", g.az1}});
}

namespace {

// A point seen from the centre (lat0, lon0) on the unit sphere: the
// orthographic coordinates and the cosine of the angular distance c.
struct SphereView {
    // x and y are in units of the radius. cos_c is 1 at the centre, 0 at 90 degrees from it and -1
    // at the opposite point.
    double x, y, cos_c;
};

// The checks shared by the two views, then the view itself.
PyResultOf<SphereView> sphere_view(const PyValue& lat, const PyValue& lon, const PyValue& lat0, const PyValue& lon0,
                                   const PyValue& R, double& radius) {
    QV_CHECK(check_lat_lon(lat, lon, latitude_limit(90)));
    QV_CHECK(check_latitude("lat0", lat0, true));  // either pole may be the centre
    QV_CHECK(check_longitude("lon0", lon0));
    QV_CHECK(check_sphere_radius(R));
    QV_TRY(const auto inputs, input_doubles(lat, lon, lat0, lon0));
    const auto [phi_deg, lam_deg, phi0_deg, lam0_deg] = inputs;
    // The radius goes back through the reference because the view itself is unscaled. If an
    // earlier check fails, the caller's variable is left as it was.
    QV_TRY(radius, qv::to_float(R));
    const double phi = phi_deg * DEG, phi0 = phi0_deg * DEG;
    const double dl = wrap_longitude(lam_deg - lam0_deg) * DEG;
    // Together x, y and cos_c form a unit vector. From a centre at (0, 0), a point at latitude 0,
    // longitude 30 gives x = 0.5, y = 0 and cos_c = 0.866.
    const double cos_c = std::sin(phi0) * std::sin(phi) + (std::cos(phi0) * std::cos(phi)) * std::cos(dl);
    const double x = std::cos(phi) * std::sin(dl);
    const double y = std::cos(phi0) * std::sin(phi) - (std::sin(phi0) * std::cos(phi)) * std::cos(dl);
    return SphereView{x, y, cos_c};
}

}  // namespace

PyResult proc_geo_orthographic_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat0, const PyValue& lon0,
                                       const PyValue& R) {
    double radius = 0;
    QV_TRY(SphereView v, sphere_view(lat, lon, lat0, lon0, R, radius));
    // The rim of the visible disc, cos_c = 0, is accepted and falls at distance R from the map's
    // centre.
    QV_CHECK(
        require(0 <= v.cos_c, "the point lies on the far side of the globe (not visible in the orthographic view)"));
    return rounded_float_dict({{"x", radius * v.x}, {"y", radius * v.y}});
}

PyResult proc_geo_gnomonic_forward(const PyValue& lat, const PyValue& lon, const PyValue& lat0, const PyValue& lon0,
                                   const PyValue& R) {
    double radius = 0;
    QV_TRY(SphereView v, sphere_view(lat, lon, lat0, lon0, R, radius));
    // cos c >= 0.1: a little over 84 degrees from the centre.
    QV_CHECK(require(0.1 <= v.cos_c, "the point must lie within about 84 degrees of the centre"));
    // Dividing by cos_c carries the point along its ray from the sphere's centre onto the tangent
    // plane, at distance R tan c. The bound of 0.1 keeps that distance below 10 R.
    return rounded_float_dict({{"x", (radius * v.x) / v.cos_c}, {"y", (radius * v.y) / v.cos_c}});
}

}  // namespace geo

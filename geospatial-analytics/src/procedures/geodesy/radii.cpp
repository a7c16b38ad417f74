/*
 * Turns latitudes and longitudes in degrees into curvature radii, arc lengths and cell areas. Each
 * procedure resolves the ellipsoid first, then checks and converts its inputs, computes in radians
 * and returns a dict of rounded floats. Parallel arcs rest on the prime vertical radius, meridian
 * arcs on differences of the meridian distance, and cell areas on differences of the authalic
 * function.
 */
#include "geospatial-analytics/src/procedures/geodesy/radii.hpp"

#include "geospatial-analytics/src/procedures/geodesy/latitudes.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace geo {

// Grows from a at the equator to a / sqrt(1 - e2) at the poles.
double prime_vertical_radius(const Ellipsoid& E, double phi) {
    return E.a / std::sqrt(1 - E.e2 * std::pow(std::sin(phi), 2));
}

// Grows from a (1 - e2) at the equator to a / sqrt(1 - e2) at the poles, where it equals the prime
// vertical radius.
double meridional_radius(const Ellipsoid& E, double phi) {
    return E.a * (1 - E.e2) / std::pow(1 - E.e2 * std::pow(std::sin(phi), 2), 1.5);
}

PyResult proc_geo_radii_of_curvature(const PyValue& lat, const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_latitude("lat", lat, true));  // the poles are allowed
    QV_TRY(double lat_deg, qv::to_float(lat));
    const double M = meridional_radius(E, lat_deg * DEG);
    const double N = prime_vertical_radius(E, lat_deg * DEG);
    return rounded_float_dict({{"M", M}, {"N", N}, {"R_gauss", std::sqrt(M * N)}});
}

PyResult proc_geo_parallel_arc(const PyValue& lat, const PyValue& lon1, const PyValue& lon2,
                               const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_latitude("lat", lat, false));
    QV_CHECK(check_longitude("lon1", lon1));
    QV_CHECK(check_longitude("lon2", lon2));
    QV_TRY(double lat_deg, qv::to_float(lat));
    QV_TRY(double l1, qv::to_float(lon1));
    QV_TRY(double l2, qv::to_float(lon2));
    // Wrapped into (-180, 180]: always the shorter arc.
    const double d = wrap_longitude(l2 - l1);
    // Tested after wrapping, so -180 and 180 count as the same meridian: 360 wraps to 0 and is
    // refused. From 170 to -170 the raw -340 becomes 20.
    QV_CHECK(require(0 < std::fabs(d), "the two longitudes must differ"));
    const double r = prime_vertical_radius(E, lat_deg * DEG) * std::cos(lat_deg * DEG);
    return rounded_float_dict({{"distance", (r * std::fabs(d)) * DEG}, {"radius", r}});
}

PyResult proc_geo_meridian_arc(const PyValue& lat1, const PyValue& lat2, const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_latitude("lat1", lat1, true));
    QV_CHECK(check_latitude("lat2", lat2, true));
    // Compares the runtime values themselves, before either is converted to a double.
    QV_CHECK(require(!qv::value_eq(lat1, lat2), "the two latitudes must differ"));
    QV_TRY(double p1, qv::to_float(lat1));
    QV_TRY(double p2, qv::to_float(lat2));
    const double m1 = meridian_distance(E, p1 * DEG);
    const double m2 = meridian_distance(E, p2 * DEG);
    // m1 and m2 keep their signs, negative in the south, so an arc across the equator adds both
    // parts.
    return rounded_float_dict({{"distance", std::fabs(m2 - m1)}, {"m1", m1}, {"m2", m2}});
}

PyResult proc_geo_graticule_cell_area(const PyValue& lat1, const PyValue& lat2, const PyValue& lon1,
                                      const PyValue& lon2, const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_latitude("lat1", lat1, true));
    QV_CHECK(check_latitude("lat2", lat2, true));
    QV_TRY(double p1, qv::to_float(lat1));
    QV_TRY(double p2, qv::to_float(lat2));
    QV_CHECK(require(p1 < p2, "lat2 must be north of lat1"));
    QV_CHECK(check_longitude("lon1", lon1));
    QV_CHECK(check_longitude("lon2", lon2));
    QV_TRY(double l1, qv::to_float(lon1));
    QV_TRY(double l2, qv::to_float(lon2));
    const double dlon = l2 - l1;  // not wrapped: a cell may span the antimeridian or the globe
    // From 170 to -170 the difference is -340, which is refused rather than wrapped to 20.
    QV_CHECK(require(0 < dlon && dlon <= 360, "lon2 must lie east of lon1 by at most 360 degrees"));
    const double q2 = authalic_q(E, p2 * DEG);
    const double q1 = authalic_q(E, p1 * DEG);
    // q(lat2) - q(lat1) must stand clear of the few ulps q carries: a cell a
    // few ulps tall would get an area of 0, or of the wrong sign.
    QV_CHECK(require(8 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(q1), std::fabs(q2)) < q2 - q1,
                     "lat1 and lat2 are too close together for the cell's area to be computed"));
    // Area per radian of longitude; DEG converts dlon below.
    const double k = (std::pow(E.a, 2) / 2) * (q2 - q1);
    // One hemisphere is 2 pi (a^2 / 2) q(pi/2), and the last factor adds the other. A pole-to-pole
    // cell 360 degrees wide therefore has a fraction of 1, up to rounding.
    const double S = (((2 * PI) * std::pow(E.a, 2)) / 2) * authalic_q(E, PI / 2) * 2;
    const double area = (k * dlon) * DEG;
    return rounded_float_dict({{"area", area}, {"fraction_of_ellipsoid", area / S}});
}

}  // namespace geo

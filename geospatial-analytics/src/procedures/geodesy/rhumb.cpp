#include "geospatial-analytics/src/procedures/geodesy/rhumb.hpp"

#include "geospatial-analytics/src/procedures/geodesy/conformal_latitude.hpp"
#include "geospatial-analytics/src/procedures/geodesy/latitudes.hpp"
#include "geospatial-analytics/src/procedures/geodesy/radii.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"

#include <cmath>

namespace geo {

namespace {

// sin(x) / x, asinh(x) / x and atanh(x) / x, each 1 at x = 0.
double sinc(double x) { return x == 0 ? 1.0 : std::sin(x) / x; }
double asinhc(double x) { return x == 0 ? 1.0 : std::asinh(x) / x; }
double atanhc(double x) { return x == 0 ? 1.0 : std::atanh(x) / x; }

}  // namespace

double latitude_from_meridian_distance(const Ellipsoid& E, double m) {
    const double mq = meridian_distance(E, PI / 2);
    double phi = ((m / mq) * PI) / 2;
    for (int i = 0; i < 50; ++i) {
        const double d = (meridian_distance(E, phi) - m) / meridional_radius(E, phi);
        phi = phi - d;
        if (std::fabs(d) < 1e-16) break;
    }
    return phi;
}

RhumbDifferences rhumb_divided_differences(const Ellipsoid& E, double phi1, double phi2, double dphi) {
    const double phim = (phi1 + phi2) / 2, h = dphi / 2;
    // Helmert's series term by term: (sin j phi2 - sin j phi1) / dphi
    //   = j cos(j phim) sinc(j h).
    const double n = E.n;
    const double n2 = n * n, n3 = std::pow(n, 3), n4 = std::pow(n, 4);
    const double Dm = E.a / (1 + n) *
                      ((1 + n2 / 4 + n4 / 64) - 2 * (1.5 * (n - n3 / 8)) * std::cos(2 * phim) * sinc(2 * h) +
                       4 * ((15.0 / 16) * (n2 - n4 / 4)) * std::cos(4 * phim) * sinc(4 * h) -
                       6 * ((35.0 / 48) * n3) * std::cos(6 * phim) * sinc(6 * h) +
                       8 * ((315.0 / 512) * n4) * std::cos(8 * phim) * sinc(8 * h));
    // psi = asinh(tan phi) - e atanh(e sin phi), differenced through
    //   asinh x - asinh y = asinh(x sqrt(1 + y^2) - y sqrt(1 + x^2)),
    //   atanh x - atanh y = atanh((x - y) / (1 - x y)),
    // with sin phi2 - sin phi1 = 2 cos(phim) sin h = dphi cos(phim) sinc(h).
    const double s1 = std::sin(phi1), s2 = std::sin(phi2), c1 = std::cos(phi1), c2 = std::cos(phi2);
    const double ds_over_dphi = std::cos(phim) * sinc(h);
    const double ds = dphi * ds_over_dphi;  // sin phi2 - sin phi1
    const double u = ds / (c1 * c2);
    const double w = 1 - E.e2 * s1 * s2;
    const double v = E.e * ds / w;
    const double Dpsi = ds_over_dphi * (asinhc(u) / (c1 * c2) - E.e2 * atanhc(v) / w);
    return {Dm, Dpsi};
}

PyResult proc_geo_rhumb_line_inverse(const PyValue& lat1, const PyValue& lon1, const PyValue& lat2,
                                     const PyValue& lon2, const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_latitude("lat1", lat1, false));
    QV_CHECK(check_latitude("lat2", lat2, false));
    QV_CHECK(check_longitude("lon1", lon1));
    QV_CHECK(check_longitude("lon2", lon2));
    QV_TRY(double la1, qv::to_float(lat1));
    QV_TRY(double la2, qv::to_float(lat2));
    QV_TRY(double lo1, qv::to_float(lon1));
    QV_TRY(double lo2, qv::to_float(lon2));
    QV_CHECK(require(std::fabs(la1) <= 89 && std::fabs(la2) <= 89,
                     "latitudes must lie within 89 degrees of the equator"));

    // Wrapped first: the shorter way in longitude; exactly 180 goes east.
    const double dlambda = wrap_longitude(lo2 - lo1) * DEG;
    const double phi1 = la1 * DEG, phi2 = la2 * DEG;

    if (qv::value_eq(lat1, lat2)) {  // along a parallel
        QV_CHECK(require(dlambda != 0, "the two points must be distinct"));
        const double distance = (std::fabs(dlambda) * prime_vertical_radius(E, phi1)) * std::cos(phi1);
        return rounded_float_dict({{"distance", distance}, {"bearing", dlambda > 0 ? 90.0 : 270.0}});
    }

    // The latitude difference is taken in degrees before scaling, where it is
    // exact for nearby latitudes; (la2 - la1) * DEG keeps its digits, whereas
    // phi2 - phi1 would carry the rounding of both products.
    const double dphi = (la2 - la1) * DEG;
    const RhumbDifferences D = rhumb_divided_differences(E, phi1, phi2, dphi);
    const double dpsi = dphi * D.Dpsi;
    const double theta = std::atan2(dlambda, dpsi);
    const double bearing = normalize_azimuth(theta / DEG);
    // The length |dm| / |cos theta| = hypot(dlambda, dpsi) (dm / dpsi), with
    // dm / dpsi = Dm / Dpsi, which stays finite as dpsi goes to 0. dpsi is 0
    // only when the latitude difference underflows (subnormal latitudes a few
    // units apart); the length is then N cos(phi) |dlambda|.
    if (dpsi == 0) QV_CHECK(require(dlambda != 0, "the two points must be distinct"));
    const double distance = hypot2(dlambda, dpsi) * (D.Dm / D.Dpsi);
    return rounded_float_dict({{"distance", distance}, {"bearing", bearing}});
}

PyResult proc_geo_rhumb_line_destination(const PyValue& lat1, const PyValue& lon1, const PyValue& bearing,
                                         const PyValue& distance, const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_latitude("lat1", lat1, false));
    QV_TRY(double la1, qv::to_float(lat1));
    QV_CHECK(require(std::fabs(la1) <= 89, "the start latitude must lie within 89 degrees of the equator"));
    QV_CHECK(check_longitude("lon1", lon1));
    QV_CHECK(check_finite("bearing", bearing));  // any finite bearing; only its sine, cosine and tangent count
    QV_CHECK(check_positive("the distance", distance));
    QV_TRY(double lo1, qv::to_float(lon1));
    QV_TRY(double azi, qv::to_float(bearing));
    QV_TRY(double s, qv::to_float(distance));

    const double theta = azi * DEG, phi1 = la1 * DEG, c = std::cos(theta);

    // Along a parallel: a bearing of 90 or 270 degrees has a cosine of order
    // 1e-16 and lands here. No pole or length limit: the line may circle the
    // parallel any number of times.
    if (std::fabs(c) < 1e-12) {
        const double dlambda = (s * std::sin(theta)) / (prime_vertical_radius(E, phi1) * std::cos(phi1));
        return rounded_float_dict({{"lat2", la1}, {"lon2", wrap_longitude(lo1 + dlambda / DEG)}});
    }

    const double m1 = meridian_distance(E, phi1);
    const double m2 = m1 + s * c;
    QV_CHECK(require(std::fabs(m2) < meridian_distance(E, 89 * DEG),
                     "the rhumb line would reach within 1 degree of a pole"));
    const double phi2 = latitude_from_meridian_distance(E, m2);
    // dlambda = tan(theta) dpsi = s sin(theta) (dpsi / dm): the ratio of
    // divided differences keeps its digits when the line runs nearly east-west
    // and dpsi itself would be lost to cancellation.
    const RhumbDifferences D = rhumb_divided_differences(E, phi1, phi2, phi2 - phi1);
    const double dlambda = s * std::sin(theta) * (D.Dpsi / D.Dm);
    return rounded_float_dict({{"lat2", phi2 / DEG}, {"lon2", wrap_longitude(lo1 + dlambda / DEG)}});
}

}  // namespace geo

#include "geospatial-analytics/src/procedures/geodesy/geodesics.hpp"

#include "geospatial-analytics/src/procedures/support/sequences.hpp"
#include "geospatial-analytics/src/procedures/geodesy/latitudes.hpp"
#include "geospatial-analytics/src/procedures/support/exact_arithmetic.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/quadrature.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace geo {

using qv::PyTag;

namespace {

// Work steps (see charge_steps) of the stretches of double arithmetic below:
// the runtime operations +, -, *, /, < and <= that each stands for.
constexpr std::uint64_t kDistanceIntegrandSteps = 2;
constexpr std::uint64_t kLongitudeIntegrandSteps = 7;
constexpr std::uint64_t kAreaIntegrandSteps = 33;
constexpr std::uint64_t kReducedLatitudeSteps = 5;
constexpr std::uint64_t kEquatorConstantsSteps = 5;
constexpr std::uint64_t kWrapSteps = 3;
constexpr std::uint64_t kCentralAngleSteps = 13;
constexpr std::uint64_t kInversePassSteps = 21;
constexpr std::uint64_t kNewtonPassSteps = 7;
constexpr std::uint64_t kAuxiliaryLongitudeSteps = 8;

// The integrands of the geodesic on the auxiliary sphere, given st = sin sigma,
// for one double or a pair of them.
// I1, the arc length per unit of b: ds/(b dsigma) = sqrt(1 + k2 sin^2 sigma).
template <class T>
T distance_integrand(double k2, T st) {
    return square_root(1 + k2 * (st * st));
}

// I3, the longitude correction: dlambda/dsigma = domega/dsigma - f sa0 I3.
template <class T>
T longitude_integrand(double f, double k2, T st) {
    return (2 - f) / (1 + (1 - f) * square_root(1 + k2 * (st * st)));
}

}  // namespace

// ---------------------------------------------------------------------------
// Constants of one geodesic
// ---------------------------------------------------------------------------

SinCos reduced_latitude_sin_cos(const Ellipsoid& E, double lat) {
    const double phi = lat * DEG;
    // tan beta = (1 - f) tan phi without the tangent: no division at the poles.
    const double sb = (1 - E.f) * std::sin(phi);
    const double cb = std::cos(phi);
    const double h = hypot2(sb, cb);
    return {sb / h, cb / h};
}

GeodesicConstants geodesic_equator_constants(const Ellipsoid& E, double sb1, double cb1, double alpha1) {
    const double sa = std::sin(alpha1);
    const double ca = std::cos(alpha1);
    GeodesicConstants g{};
    g.sa0 = sa * cb1;                      // Clairaut: sin alpha0 = sin alpha1 cos beta1
    g.ca0 = hypot2(ca, sa * sb1);
    g.sig1 = std::atan2(sb1, ca * cb1);
    g.k2 = (E.ep2 * g.ca0) * g.ca0;
    return g;
}

// ---------------------------------------------------------------------------
// Central angle on the sphere
// ---------------------------------------------------------------------------

double angular_separation(double lat1, double lon1, double lat2, double lon2) {
    const double phi1 = lat1 * DEG;
    const double phi2 = lat2 * DEG;
    const double dlambda = (lon2 - lon1) * DEG;
    const double sphi1 = std::sin(phi1), cphi1 = std::cos(phi1);
    const double sphi2 = std::sin(phi2), cphi2 = std::cos(phi2);
    const double y = hypot2(cphi2 * std::sin(dlambda), cphi1 * sphi2 - (sphi1 * cphi2) * std::cos(dlambda));
    const double x = sphi1 * sphi2 + (cphi1 * cphi2) * std::cos(dlambda);
    return std::atan2(y, x) / DEG;
}

// ---------------------------------------------------------------------------
// Inverse problem
// ---------------------------------------------------------------------------

PyStatus check_geodesic_pair(const PyValue& lat1, const PyValue& lon1, const PyValue& lat2, const PyValue& lon2) {
    QV_CHECK(check_latitude("lat1", lat1, false));
    QV_CHECK(check_latitude("lat2", lat2, false));
    QV_CHECK(check_longitude("lon1", lon1));
    QV_CHECK(check_longitude("lon2", lon2));
    QV_TRY(double phi1, qv::to_float(lat1));
    QV_TRY(double lam1, qv::to_float(lon1));
    QV_TRY(double phi2, qv::to_float(lat2));
    QV_TRY(double lam2, qv::to_float(lon2));
    QV_CHECK(charge_steps(kCentralAngleSteps + 2));
    const double sep = angular_separation(phi1, lam1, phi2, lam2);
    QV_CHECK(require(1e-7 < sep, "the two points must be distinct"));
    QV_CHECK(require(sep <= 150,
                     "the points must be at most 150 degrees apart (the iteration converges slowly towards antipodes)"));
    return qv::py_ok();
}

namespace {

// The great circle through the two points on the auxiliary sphere for the
// auxiliary longitude difference lam.
struct AuxiliaryArc {
    double sl, cl;   // sin and cos of lam
    double ssig;     // sin sigma12
    double sig;      // sigma12 (radians)
    double alpha1;   // azimuth at point 1 (radians)
};

AuxiliaryArc auxiliary_arc(SinCos b1, SinCos b2, double lam) {
    AuxiliaryArc arc{};
    arc.sl = std::sin(lam);
    arc.cl = std::cos(lam);
    const double p = b2.c * arc.sl;
    const double q = b1.c * b2.s - (b1.s * b2.c) * arc.cl;
    arc.ssig = hypot2(p, q);
    const double csig = b1.s * b2.s + (b1.c * b2.c) * arc.cl;
    arc.sig = std::atan2(arc.ssig, csig);
    arc.alpha1 = std::atan2(p, q);
    return arc;
}

}  // namespace

PyResultOf<GeodesicInverse> geodesic_inverse(const Ellipsoid& E, double lat1, double lon1, double lat2,
                                             double lon2) {
    QV_CHECK(charge_steps(2 + kWrapSteps + 2 * kReducedLatitudeSteps));
    const double L = wrap_longitude(lon2 - lon1) * DEG;
    const SinCos b1 = reduced_latitude_sin_cos(E, lat1);
    const SinCos b2 = reduced_latitude_sin_cos(E, lat2);
    const double f = E.f;
    double k2 = 0.0;  // shared with the integrands, set before each integration
    auto I3 = [&](DoublePair st, DoublePair) { return longitude_integrand(f, k2, st); };
    auto I1 = [&](DoublePair st, DoublePair) { return distance_integrand(k2, st); };

    // Fixed point of lam = L + f sa0 * integral of I3 over the arc. Along a
    // meridian sa0 = 0 and one pass settles it; on the equator it converges
    // geometrically with ratio f.
    double lam = L;
    bool converged = false;
    for (int pass = 0; pass < 300; ++pass) {
        QV_CHECK(charge_steps(kInversePassSteps));
        const AuxiliaryArc arc = auxiliary_arc(b1, b2, lam);
        if (!(0 < arc.ssig)) return qv::value_error("the two points must be distinct");
        const GeodesicConstants g = geodesic_equator_constants(E, b1.s, b1.c, arc.alpha1);
        k2 = g.k2;
        QV_TRY(double I, gauss_legendre_integral_sin_cos(I3, g.sig1, g.sig1 + arc.sig, kLongitudeIntegrandSteps));
        const double lam_new = L + (f * g.sa0) * I;
        const bool settled = std::fabs(lam_new - lam) <= 1e-15;
        lam = lam_new;
        if (settled) {
            converged = true;
            break;
        }
    }
    if (!converged) return qv::value_error("the geodesic iteration did not converge (points nearly antipodal)");

    QV_CHECK(charge_steps(kInversePassSteps + 9 + 2 * kWrapSteps));
    const AuxiliaryArc arc = auxiliary_arc(b1, b2, lam);
    const GeodesicConstants g = geodesic_equator_constants(E, b1.s, b1.c, arc.alpha1);
    k2 = g.k2;
    QV_TRY(double I, gauss_legendre_integral_sin_cos(I1, g.sig1, g.sig1 + arc.sig, kDistanceIntegrandSteps));
    const double alpha2 = std::atan2(b1.c * arc.sl, (-b1.s) * b2.c + (b1.c * b2.s) * arc.cl);

    GeodesicInverse r{};
    r.s = E.b * I;
    r.az1 = normalize_azimuth(arc.alpha1 / DEG);
    r.az2 = normalize_azimuth(alpha2 / DEG);
    r.sa0 = g.sa0;
    r.ca0 = g.ca0;
    r.s1 = g.sig1;
    r.k2 = k2;
    r.sig = arc.sig;
    return r;
}

PyValue geodesic_inverse_dict(const GeodesicInverse& r) {
    return qv::py_dict({
        {qv::py_str("s"), qv::py_float(r.s)},
        {qv::py_str("az1"), qv::py_float(r.az1)},
        {qv::py_str("az2"), qv::py_float(r.az2)},
        {qv::py_str("sa0"), qv::py_float(r.sa0)},
        {qv::py_str("ca0"), qv::py_float(r.ca0)},
        {qv::py_str("s1"), qv::py_float(r.s1)},
        {qv::py_str("k2"), qv::py_float(r.k2)},
        {qv::py_str("sig"), qv::py_float(r.sig)},
    });
}

// ---------------------------------------------------------------------------
// Direct problem
// ---------------------------------------------------------------------------

double auxiliary_longitude(double x, double sigma) {
    double w = std::atan2(std::fabs(x) * std::sin(sigma), std::cos(sigma));
    // Move w by whole turns onto the branch nearest sigma, so omega grows with
    // sigma without jumps; along a meridian (x = 0) it steps by a half turn at
    // each pole, which turns the longitude by 180 degrees there.
    const double two_pi = 2 * PI;
    const double m = round_half_even((sigma - w) / two_pi);
    w = w + two_pi * m;
    return std::copysign(1.0, x) * w;
}

PyResultOf<double> geodesic_longitude_difference(const Ellipsoid& E, double sa0, double k2, double sigma1,
                                                 double sigma2) {
    const double f = E.f;
    QV_CHECK(charge_steps(2 * kAuxiliaryLongitudeSteps + 3));
    auto I3 = [&](DoublePair st, DoublePair) { return longitude_integrand(f, k2, st); };
    QV_TRY(double I, gauss_legendre_integral_sin_cos(I3, sigma1, sigma2, kLongitudeIntegrandSteps));
    const double omega12 = auxiliary_longitude(sa0, sigma2) - auxiliary_longitude(sa0, sigma1);
    return omega12 - (f * sa0) * I;
}

PyResultOf<GeodesicDirect> geodesic_direct(const Ellipsoid& E, double lat1, double lon1, double azimuth,
                                           double distance) {
    QV_CHECK(charge_steps(kReducedLatitudeSteps + 1 + kEquatorConstantsSteps + 2));
    const SinCos b1 = reduced_latitude_sin_cos(E, lat1);
    const double alpha1 = azimuth * DEG;
    const GeodesicConstants g = geodesic_equator_constants(E, b1.s, b1.c, alpha1);
    auto I1 = [k2 = g.k2](DoublePair st, DoublePair) { return distance_integrand(k2, st); };

    // Newton on F(sigma) = integral of I1 from sigma1 to sigma = tau; F' = I1 >= 1.
    const double tau = distance / E.b;
    double sigma = g.sig1 + tau;
    for (int pass = 0; pass < 60; ++pass) {
        QV_CHECK(charge_steps(kNewtonPassSteps));
        QV_TRY(double F, gauss_legendre_integral_sin_cos(I1, g.sig1, sigma, kDistanceIntegrandSteps));
        const double step = (F - tau) / distance_integrand(g.k2, std::sin(sigma));
        sigma = sigma - step;
        if (std::fabs(step) <= 1e-15 * std::max(1.0, std::fabs(sigma))) break;
    }

    QV_CHECK(charge_steps(9 + 2 * kWrapSteps));
    const double sigma2 = sigma;
    const double sb2 = g.ca0 * std::sin(sigma2);
    const double cb2 = hypot2(g.sa0, g.ca0 * std::cos(sigma2));
    const double lat2 = std::atan2(sb2, (1 - E.f) * cb2) / DEG;
    const double a2 = std::atan2(g.sa0, g.ca0 * std::cos(sigma2)) / DEG;
    QV_TRY(double lambda12, geodesic_longitude_difference(E, g.sa0, g.k2, g.sig1, sigma2));
    return GeodesicDirect{lat2, wrap_longitude(lon1 + lambda12 / DEG), normalize_azimuth(a2)};
}

// ---------------------------------------------------------------------------
// Destination and midpoint
// ---------------------------------------------------------------------------

PyResult proc_geo_geodesic_destination(PyValue lat1, PyValue lon1, PyValue azimuth, PyValue distance,
                                       PyValue ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_latitude("lat1", lat1, false));
    QV_CHECK(check_longitude("lon1", lon1));
    QV_CHECK(check_finite("azimuth", azimuth));
    QV_CHECK(check_positive("the distance", distance));
    QV_TRY(double s, qv::to_float(distance));
    QV_CHECK(charge_steps(1));
    QV_CHECK(require(s <= 15000000.0, "the distance must be at most 15000 km"));

    QV_TRY(double phi1, qv::to_float(lat1));
    QV_TRY(double lam1, qv::to_float(lon1));
    QV_TRY(double alpha1, qv::to_float(azimuth));
    QV_TRY(GeodesicDirect end, geodesic_direct(E, phi1, lam1, alpha1, s));
    return rounded_float_dict({{"lat2", end.lat2}, {"lon2", end.lon2}, {"azimuth2", end.azimuth2}});
}

PyResult proc_geo_geodesic_midpoint(PyValue lat1, PyValue lon1, PyValue lat2, PyValue lon2, PyValue ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_geodesic_pair(lat1, lon1, lat2, lon2));

    QV_TRY(double phi1, qv::to_float(lat1));
    QV_TRY(double lam1, qv::to_float(lon1));
    QV_TRY(double phi2, qv::to_float(lat2));
    QV_TRY(double lam2, qv::to_float(lon2));
    QV_TRY(GeodesicInverse r, geodesic_inverse(E, phi1, lam1, phi2, lam2));
    // Half the length along the geodesic from the first point; the azimuth
    // there is not an output.
    QV_TRY(GeodesicDirect mid, geodesic_direct(E, phi1, lam1, r.az1, r.s / 2));
    return rounded_float_dict({{"lat_mid", mid.lat2}, {"lon_mid", mid.lon2}, {"distance", r.s}});
}

// ---------------------------------------------------------------------------
// Polygon area and perimeter
// ---------------------------------------------------------------------------

PyResult proc_geo_geodesic_polygon_area(PyValue lats, PyValue lons, PyValue ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_TRY(std::vector<PyValue> lat_items, sequence_items(lats));
    QV_TRY(std::vector<PyValue> lon_items, sequence_items(lons));
    const std::size_t n = lat_items.size();
    QV_CHECK(require(lon_items.size() == n, "give one longitude per latitude"));
    QV_CHECK(require(3 <= n && n <= 50, "a polygon needs 3 to 50 vertices"));

    std::vector<double> lat(n), lon(n);
    for (std::size_t i = 0; i < n; ++i) {
        QV_CHECK(check_latitude("each latitude", lat_items[i], false));
        QV_TRY(lat[i], qv::to_float(lat_items[i]));
        QV_CHECK(charge_steps(1));
        QV_CHECK(require(std::fabs(lat[i]) <= 88,
                         "vertices must lie within 88 degrees of the equator (polygons around a pole are not supported)"));
    }
    for (std::size_t i = 0; i < n; ++i) {
        QV_CHECK(check_longitude("each longitude", lon_items[i]));
        QV_TRY(lon[i], qv::to_float(lon_items[i]));
    }

    // q is measured from the first vertex's latitude phi_c; the constant drops
    // out of a closed ring whose longitude steps sum to zero, and keeps the
    // edge integrals small.
    QV_CHECK(charge_steps(12));  // a^2, q at the first vertex
    const double a2 = E.a * E.a;
    const double qc = authalic_q(E, lat[0] * DEG);
    const double f = E.f;
    std::vector<double> integrals, lengths;
    double turn = 0.0;
    double sweep = 0.0;  // sum of |longitude step| over the edges, degrees
    double arcs = 0.0;   // sum of the edges' arcs on the auxiliary sphere, radians
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        QV_CHECK(charge_steps(2 * kCentralAngleSteps + 2 + 2 + kWrapSteps));
        QV_CHECK(require(1e-7 < angular_separation(lat[i], lon[i], lat[j], lon[j]),
                         "consecutive vertices must be distinct"));
        QV_CHECK(require(angular_separation(lat[i], lon[i], lat[j], lon[j]) <= 90,
                         "each edge must span at most 90 degrees"));
        QV_TRY(GeodesicInverse r, geodesic_inverse(E, lat[i], lon[i], lat[j], lon[j]));
        lengths.push_back(r.s);
        arcs += std::fabs(r.sig);
        const double sa0 = r.sa0, ca0 = r.ca0, k2 = r.k2;
        // (a^2/2) [q(phi) - q(phi_c)] dlambda/dsigma along the edge.
        auto area_integrand = [&](double sigma) {
            const double ss = std::sin(sigma);
            const double ca0cs = ca0 * std::cos(sigma);
            const double cb2 = sa0 * sa0 + ca0cs * ca0cs;  // cos^2 beta
            const double phi = std::atan2(ca0 * ss, (1 - f) * std::sqrt(cb2));
            const double dlambda = sa0 / cb2 - ((f * sa0) * (2 - f)) / (1 + (1 - f) * std::sqrt(1 + k2 * (ss * ss)));
            return ((a2 / 2) * (authalic_q(E, phi) - qc)) * dlambda;
        };
        QV_TRY(double edge, gauss_legendre_integral(area_integrand, r.s1, r.s1 + r.sig, kAreaIntegrandSteps));
        integrals.push_back(edge);
        const double step = wrap_longitude(lon[j] - lon[i]);
        turn += step;
        sweep += std::fabs(step);
    }
    // Around a pole the wrapped longitude steps add up to +-360.
    QV_CHECK(charge_steps(3));
    QV_CHECK(require(std::fabs(turn) < 1.0, "the polygon must not enclose a pole"));
    const double S = -exact_sum(integrals);
    // What the integrals can resolve. A quadrature term is (a^2/2) times
    // q(phi) - q(phi_c) times dlambda/dsigma, and carries the rounding of
    // both factors: a few ulps of |q| <= 2 weighted by dlambda, which adds up
    // along an edge to its longitude step (longitude is monotonic along a
    // geodesic); and a few ulps of dlambda/dsigma (sin alpha0 of a meridian
    // comes out near 1e-17, not 0) weighted by |q - q_c| <= 4 over the edge's
    // arc. So the noise of S stays below
    //     (a^2/2) * 16 eps * (sum |dlambda| + 4 sum sigma).
    // Rings with no true area (there and back along a geodesic, a meridian,
    // a bow-tie whose halves mirror each other) leave noise far below this;
    // a true sliver resolves once its width passes a few tenths of a micrometre.
    const double resolution =
        (a2 / 2) * (16 * std::numeric_limits<double>::epsilon()) * (sweep * DEG + 4 * arcs);
    QV_CHECK(require(resolution < std::fabs(S), "the polygon has no area"));
    return rounded_float_dict({{"area", std::fabs(S)}, {"perimeter", exact_sum(lengths)}});
}

}  // namespace geo

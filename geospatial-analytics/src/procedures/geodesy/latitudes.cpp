/*
 * Evaluates the meridian series, the authalic function and the parallel-radius factor in plain
 * doubles, then offers them to the runtime. The runtime overloads hand their arguments to the
 * double versions at once, while the function values capture theirs and decode them only when
 * called. The auxiliary-latitude procedure resolves the ellipsoid, checks the latitude and derives
 * five latitudes from the same radian value, two of them as ratios to a function's value at the
 * pole.
 */
#include "geospatial-analytics/src/procedures/geodesy/latitudes.hpp"

#include "geospatial-analytics/src/procedures/geodesy/conformal_latitude.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"

#include <algorithm>
#include <cmath>

namespace geo {

// Odd in phi. With n = 0 only the linear term is left and the result is a * phi; at pi/2 the sine
// terms vanish to within rounding.
double meridian_distance(const Ellipsoid& E, double phi) {
    const double n = E.n;
    const double n2 = n * n, n3 = std::pow(n, 3), n4 = std::pow(n, 4);
    const double k = E.a / (1 + n);
    double t = (1 + n2 / 4 + n4 / 64) * phi;
    t = t - 1.5 * (n - n3 / 8) * std::sin(2 * phi);
    t = t + (15.0 / 16) * (n2 - n4 / 4) * std::sin(4 * phi);
    t = t - (35.0 / 48) * n3 * std::sin(6 * phi);
    t = t + (315.0 / 512) * n4 * std::sin(8 * phi);
    return k * t;
}

// e is a divisor here, so E.e must be nonzero. As e shrinks towards 0 the value tends to 2
// sin(phi).
double authalic_q(const Ellipsoid& E, double phi) {
    const double s = std::sin(phi);
    const double e = E.e, e2 = E.e2;
    return (1 - e2) * (s / (1 - e2 * s * s) + std::atanh(e * s) / e);
}

double conic_m(const Ellipsoid& E, double phi) {
    return std::cos(phi) / std::sqrt(1 - E.e2 * std::pow(std::sin(phi), 2));
}

namespace {

// phi of a function value's call: its first argument (None when there is none).
PyResultOf<double> first_argument(const PyValue* args, std::size_t count) {
    return qv::to_float(count == 0 ? qv::py_none() : args[0]);
}

}  // namespace

PyResult meridian_distance(const PyValue& E, const PyValue& phi) {
    return on_runtime_values(E, phi, [](const Ellipsoid& ell, double p) { return meridian_distance(ell, p); });
}

PyResult authalic_q(const PyValue& E, const PyValue& phi) {
    return on_runtime_values(E, phi, [](const Ellipsoid& ell, double p) { return authalic_q(ell, p); });
}

// The captured dict is decoded on each call, after phi: a bad E goes unnoticed at creation, and a
// bad phi is reported before it.
PyValue conic_m_fn(const PyValue& E) {
    return qv::function_value_new([E](const PyValue* args, std::size_t count) -> PyResult {
        QV_TRY(double phi, first_argument(args, count));
        QV_TRY(Ellipsoid ell, ellipsoid_from_dict(E));
        return qv::py_float(conic_m(ell, phi));
    });
}

PyValue conic_q_fn(const PyValue& E) {
    return qv::function_value_new([E](const PyValue* args, std::size_t count) -> PyResult {
        QV_TRY(double phi, first_argument(args, count));
        QV_TRY(Ellipsoid ell, ellipsoid_from_dict(E));
        return qv::py_float(authalic_q(ell, phi));
    });
}

PyValue albers_constants_fn(const PyValue& E, const PyValue& C, const PyValue& n, const PyValue& q) {
    return qv::function_value_new([E, C, n, q](const PyValue* args, std::size_t count) -> PyResult {
        QV_TRY(PyValue a_value, qv::dict_get(E, "a"));
        QV_TRY(double a, qv::to_float(a_value));
        if (!q.is(qv::PyTag::Function)) return qv::type_error("object is not callable");
        // With no argument q still receives one, None, so args[0] is not read and q decides how
        // the call fails.
        const PyValue phi = count == 0 ? qv::py_none() : args[0];
        QV_TRY(PyValue q_value, q.as_function().call(&phi, 1));
        QV_TRY(double qphi, qv::to_float(q_value));
        QV_TRY(double Cv, qv::to_float(C));
        QV_TRY(double nv, qv::to_float(n));
        const double radicand = Cv - nv * qphi;
        // Tested before n = 0: with n = 0 the radicand is C, so C = -1 gives the domain error and
        // C = 1 the division error.
        if (radicand < 0) return qv::value_error("math domain error");
        if (nv == 0) return qv::zero_division_error();
        // The root is not negative, so rho takes the sign of n.
        return qv::py_float(a * std::sqrt(radicand) / nv);
    });
}

PyResult proc_geo_auxiliary_latitudes(const PyValue& lat, const PyValue& ellipsoid) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(ellipsoid));
    QV_CHECK(check_latitude("lat", lat, false));
    QV_TRY(double lat_deg, qv::to_float(lat));
    const double phi = lat_deg * DEG;

    // tan(psi) = (1 - e2) tan(phi): with e2 = 0.0067, a latitude of 45 degrees gives about 44.81.
    const double psi = std::atan2((1 - E.e2) * std::sin(phi), std::cos(phi));
    const double beta = std::atan2((1 - E.f) * std::sin(phi), std::cos(phi));
    const double chi = std::atan(conformal_tau(E, std::tan(phi)));
    // The clamp keeps the arc sine's argument in [-1, 1] near the poles.
    const double r = authalic_q(E, phi) / authalic_q(E, PI / 2);
    const double xi = std::asin(std::max(-1.0, std::min(1.0, r)));
    // Dividing by the quarter meridian cancels the metres and maps the pole to pi/2.
    const double mu = ((PI / 2) * meridian_distance(E, phi)) / meridian_distance(E, PI / 2);

    return rounded_float_dict({{"geocentric", psi / DEG},
                               {"reduced", beta / DEG},
                               {"conformal", chi / DEG},
                               {"authalic", xi / DEG},
                               {"rectifying", mu / DEG}});
}

}  // namespace geo

/*
 * Converts between geodetic and conformal latitude in closed form one way and by iteration the
 * other, where each pass of the inverse calls the forward formula; thin wrappers run the same
 * arithmetic on runtime values.
 */
#include "geospatial-analytics/src/procedures/geodesy/conformal_latitude.hpp"

#include <algorithm>
#include <cmath>

namespace geo {

double conformal_tau(const Ellipsoid& E, double tau) {
    const double e = E.e;
    // The atanh argument is e sin(phi), so its size stays below 1 for e < 1.
    const double sigma = std::sinh(e * std::atanh((e * tau) / std::sqrt(1 + tau * tau)));
    return tau * std::sqrt(1 + sigma * sigma) - sigma * std::sqrt(1 + tau * tau);
}

double inverse_conformal_tau(const Ellipsoid& E, double taup) {
    const double e2 = E.e2;
    // Near the equator taup is about (1 - e2) tau, so this start is already right to first order.
    double tau = taup / (1 - e2);
    for (int i = 0; i < 50; ++i) {
        const double taupa = conformal_tau(E, tau);
        // The residual divided by the derivative of conformal_tau at tau.
        const double dtau = ((taup - taupa) / std::sqrt(1 + taupa * taupa)) *
                            (1 + (1 - e2) * tau * tau) / ((1 - e2) * std::sqrt(1 + tau * tau));
        tau = tau + dtau;
        // Absolute up to |tau| = 1, relative beyond: at tau = 1000 the limit is 1e-12.
        if (std::fabs(dtau) <= 1e-15 * std::max(1.0, std::fabs(tau))) break;
    }
    return tau;
}

double isometric_latitude(const Ellipsoid& E, double phi) {
    return std::asinh(std::tan(phi)) - E.e * std::atanh(E.e * std::sin(phi));
}

PyResult conformal_tau(const PyValue& E, const PyValue& tau) {
    // The argument types pick the double overload, so this does not recurse.
    return on_runtime_values(E, tau, [](const Ellipsoid& ell, double t) { return conformal_tau(ell, t); });
}

PyResult inverse_conformal_tau(const PyValue& E, const PyValue& taup) {
    return on_runtime_values(E, taup,
                             [](const Ellipsoid& ell, double t) { return inverse_conformal_tau(ell, t); });
}

PyResult isometric_latitude(const PyValue& E, const PyValue& phi) {
    return on_runtime_values(E, phi,
                             [](const Ellipsoid& ell, double p) { return isometric_latitude(ell, p); });
}

}  // namespace geo

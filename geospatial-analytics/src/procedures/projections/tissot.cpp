/*
 * Measures how a projection stretches and shears a small circle on the unit sphere. The point is
 * validated first, then the projection's partial derivatives give the scales along meridian and
 * parallel and the angle between their images. Those three numbers fix the distortion ellipse,
 * from which the angular and areal distortion follow.
 */
#include "geospatial-analytics/src/procedures/projections/tissot.hpp"

#include "geospatial-analytics/src/procedures/projections/cylindrical.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace geo {

ProjectionPartials tissot_projection_partials(std::string_view projection, double phi, double lambda) {
    if (projection == "mercator") return {1.0, 0.0, 0.0, 1 / std::cos(phi)};
    if (projection == "equirectangular") return {1.0, 0.0, 0.0, 1.0};
    if (projection == "cylindrical_equal_area") return {1.0, 0.0, 0.0, std::cos(phi)};
    if (projection == "sinusoidal") return {std::cos(phi), 0.0, (-lambda) * std::sin(phi), 1.0};
    // Mollweide has x = c lambda cos(theta) and y = sqrt(2) sin(theta). Differentiating 2 theta +
    // sin 2 theta = pi sin(phi) gives theta_phi, since 2 + 2 cos 2 theta = 4 cos^2(theta).
    const double c = (2 * std::sqrt(2.0)) / PI;
    const double theta = mollweide_theta(phi);
    const double theta_phi = (PI * std::cos(phi)) / (4 * std::pow(std::cos(theta), 2));
    return {c * std::cos(theta), 0.0, (((-c) * lambda) * std::sin(theta)) * theta_phi,
            (std::sqrt(2.0) * std::cos(theta)) * theta_phi};
}

PyResult proc_geo_tissot_indicatrix(const PyValue& projection, const PyValue& lat, const PyValue& lon) {
    const std::string_view name = projection.is(qv::PyTag::Str) ? projection.as_str() : std::string_view();
    // An unknown name must be stopped here, because the partials function would silently treat it
    // as Mollweide.
    const bool known = projection.is(qv::PyTag::Str) && std::find(TISSOT_PROJECTIONS.begin(), TISSOT_PROJECTIONS.end(),
                                                                  name) != TISSOT_PROJECTIONS.end();
    QV_CHECK(require(known,
                     "the projection must be one of mercator, equirectangular, cylindrical_equal_area, "
                     "sinusoidal, mollweide"));
    QV_CHECK(check_latitude("lat", lat, false));
    QV_TRY(double phi_deg, qv::to_float(lat));
    // Keeps cos(phi) at about 0.17 or more, so the divisions below stay well conditioned.
    QV_CHECK(require(std::fabs(phi_deg) <= 80, "the latitude must lie within 80 degrees of the equator"));
    QV_CHECK(check_finite("lon", lon));
    QV_TRY(double lam_deg, qv::to_float(lon));
    QV_CHECK(require(-180 <= lam_deg && lam_deg <= 180,
                     "the longitude from the central meridian must lie between -180 and 180"));
    const double phi = phi_deg * DEG, lambda = lam_deg * DEG;
    const ProjectionPartials d = tissot_projection_partials(name, phi, lambda);
    const double h = hypot2(d.x_phi, d.y_phi);
    // A radian of longitude spans only cos(phi) on the sphere, hence the division; at 60 degrees
    // equirectangular has h = 1 and k = 2.
    const double k = hypot2(d.x_lambda, d.y_lambda) / std::cos(phi);
    const double S = std::fabs(d.y_phi * d.x_lambda - d.x_phi * d.y_lambda) / ((h * k) * std::cos(phi));
    const double C = (d.x_phi * d.x_lambda + d.y_phi * d.y_lambda) / ((h * k) * std::cos(phi));
    // S and C are the sine and cosine of the angle between the images; taking |C| folds an obtuse
    // angle to its acute supplement.
    const double theta_prime = std::atan2(S, std::fabs(C));
    const double st = std::sin(theta_prime), ct = std::cos(theta_prime);
    // ap is a + b and bp is a - b. Equirectangular at 60 degrees gives 3 and 1, so a = 2, b = 1
    // and omega = 2 asin(1/3), about 38.9 degrees.
    const double ap = std::sqrt((h * h + k * k) + ((2 * h) * k) * st);
    // sqrt(h^2 + k^2 - 2hk sin theta') without its cancellation near h = k.
    const double bp = std::sqrt(std::pow(h - k, 2) + ((((2 * h) * k) * ct) * ct) / (1 + st));
    double a = (ap + bp) / 2, b = (ap - bp) / 2;
    double omega = 2 * std::asin((a - b) / (a + b));
    // On a conformal map the axes differ by rounding alone, so they are merged into a circle with
    // exactly zero angular distortion. Mercator at 60 degrees gives a = b = 2 and s = 4.
    if (std::fabs(a - b) <= 1e-12 * a) {
        a = b = (a + b) / 2;
        omega = 0.0;
    }
    return rounded_float_dict({{"h", h},
                               {"k", k},
                               {"theta_prime", theta_prime / DEG},
                               {"a", a},
                               {"b", b},
                               {"omega", omega / DEG},
                               {"s", (h * k) * st}});
}

}  // namespace geo

/*
 * Derives local terrain measures from nine elevations around one cell. Each procedure checks its
 * inputs, charges a fixed number of steps, computes, refuses values that are not finite and rounds
 * what it returns. The window is indexed 0 to 8 with the centre at 4; 3 and 5 are its neighbours
 * along one axis, 1 and 7 along the other. Slope and hillshade share horn_gradients, while
 * curvature forms its own differences and ruggedness needs no cell size.
 */
#include "geospatial-analytics/src/procedures/terrain/surface.hpp"

#include "geospatial-analytics/src/procedures/terrain/elevation_grid.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cmath>

namespace geo {

PyResult proc_geo_slope_aspect_horn(const PyValue& window, const PyValue& cell_size) {
    QV_TRY(ElevationWindow w, check_elevation_window(window));
    QV_TRY(double L, checked_cell_size(cell_size));
    QV_CHECK(charge_steps(20));
    const auto [gx, gy] = horn_gradients(w, L);
    const double g = hypot2(gx, gy);
    QV_CHECK(require_finite_terrain({g}));
    PyValue aspect = qv::py_none();
    // A flat window has no downhill direction, and atan2 of two zeros would still give a number,
    // so aspect stays None. Ground rising along x only (gx 1, gy 0) gives -90 degrees, normalized
    // to 270.
    if (g != 0) {
        // A bearing just below 360 rounds up to 360 at twelve digits: that
        // direction is north, reported as 0.
        double bearing = round_significant_12(normalize_azimuth(std::atan2(-gx, -gy) / DEG));
        if (bearing == 360.0) bearing = 0.0;
        aspect = qv::py_float(bearing);
    }
    return qv::py_dict({{qv::py_str("slope_deg"), qv::py_float(round_significant_12(std::atan(g) / DEG))},
                        {qv::py_str("slope_percent"), qv::py_float(round_significant_12(100 * g))},
                        {qv::py_str("aspect_deg"), aspect}});
}

PyResult proc_geo_hillshade(const PyValue& window, const PyValue& cell_size, const PyValue& sun_azimuth,
                            const PyValue& sun_altitude) {
    QV_TRY(ElevationWindow w, check_elevation_window(window));
    QV_TRY(double L, checked_cell_size(cell_size));
    QV_CHECK(check_finite("the sun azimuth and altitude", {sun_azimuth, sun_altitude}));
    QV_TRY(double azimuth, qv::to_float(sun_azimuth));
    QV_TRY(double altitude, qv::to_float(sun_altitude));
    QV_CHECK(require(0 <= altitude && altitude <= 90, "the sun altitude must lie between 0 and 90 degrees"));
    QV_CHECK(charge_steps(30));
    const auto [gx, gy] = horn_gradients(w, L);
    QV_CHECK(require_finite_terrain({hypot2(gx, gy)}));
    const double S = std::atan(hypot2(gx, gy));
    const double Z = (90 - altitude) * DEG;
    double illumination;
    // On flat ground the slope term vanishes and no bearing is needed; a sun altitude of 30 gives
    // cos 60 degrees = 0.5 and a hillshade of 127.5.
    if (gx == 0 && gy == 0) {
        illumination = std::cos(Z);
    } else {
        const double alpha = std::atan2(-gx, -gy);  // bearing of steepest descent, radians
        const double A = azimuth * DEG;
        illumination = (std::cos(Z) * std::cos(S)) + ((std::sin(Z) * std::sin(S)) * std::cos(A - alpha));
    }
    // max(0.0, illumination): 0.0 unless the surface faces the sun.
    const double lit = 0.0 < illumination ? illumination : 0.0;
    // Illumination keeps its sign and only the hillshade is clamped: a 60 degree slope facing
    // straight away from a sun at 45 degrees gives about -0.259 and 0.
    return rounded_float_dict({{"illumination", illumination}, {"hillshade", 255 * lit}});
}

PyResult proc_geo_terrain_curvature(const PyValue& window, const PyValue& cell_size) {
    QV_TRY(ElevationWindow z, check_elevation_window(window));
    QV_TRY(double L, checked_cell_size(cell_size));
    QV_CHECK(charge_steps(50));
    const double L2 = std::pow(L, 2.0);
    // A cell size below about 1.6e-162 m: L^2 underflows and D cannot be formed.
    if (L2 == 0) return qv::zero_division_error();
    // D and E are half the second differences along the two axes. A centre of 12 with these four
    // neighbours at 10 and L = 1 gives -2 for both, so curvature is 8, the positive sign of a
    // convex top.
    const double D = ((z[3] + z[5]) / 2 - z[4]) / L2;
    const double E = ((z[1] + z[7]) / 2 - z[4]) / L2;
    const double F = (((-z[0] + z[2]) + z[6]) - z[8]) / (4 * L2);
    const double G = (-z[3] + z[5]) / (2 * L);
    const double H = (z[1] - z[7]) / (2 * L);
    const double p = G * G + H * H;
    // p is the divisor below, and this also refuses one that underflowed to zero from a very small
    // gradient.
    QV_CHECK(require(0 < p, "profile and plan curvature are undefined on a flat centre (zero gradient)"));
    const double curvature = -2 * (D + E);
    const double profile = (-2 * (((D * G) * G + (E * H) * H) + (F * G) * H)) / p;
    // The F terms cancel in the sum behind profile - plan, which equals curvature up to rounding;
    // with H = 0 the two reduce to -2 * D and 2 * E.
    const double plan = (2 * (((D * H) * H + (E * G) * G) - (F * G) * H)) / p;
    QV_CHECK(require_finite_terrain({curvature, profile, plan}));
    return rounded_float_dict({{"curvature", curvature}, {"profile", profile}, {"plan", plan}});
}

PyResult proc_geo_terrain_ruggedness(const PyValue& window) {
    QV_TRY(ElevationWindow z, check_elevation_window(window));
    QV_CHECK(charge_steps(40));
    const double z0 = z[4];
    std::array<double, 8> neighbours{}, squares{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        if (i == 4) continue;
        neighbours[k] = z[i];
        const double d = z[i] - z0;
        squares[k] = std::pow(d, 2.0);
        ++k;
    }
    const double TRI = std::sqrt(exact_sum(squares));
    // Eight neighbours at 11 around a centre of 10 give TRI = sqrt(8), TPI = -1 and relief 1.
    const double TPI = z0 - exact_sum(neighbours) / 8;
    const auto [lo, hi] = std::minmax_element(z.begin(), z.end());
    QV_CHECK(require_finite_terrain({TRI, TPI, *hi - *lo}));
    return rounded_float_dict({{"TRI", TRI}, {"TPI", TPI}, {"relief", *hi - *lo}});
}

}  // namespace geo

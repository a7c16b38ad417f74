/*
 * Tests each point of a terrain profile for visibility from its first point. The inputs are
 * checked and converted to doubles first, the elevations are then lowered if curvature is asked
 * for, and last each target is compared with the ground points before it, which takes quadratic
 * time when little is blocked. Steps are charged as each target finishes, so one blocked early
 * costs less.
 */
#include "geospatial-analytics/src/procedures/terrain/line_of_sight.hpp"

#include <vector>

#include "geospatial-analytics/src/procedures/support/sequences.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/module_constant.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

namespace geo {

using qv::PyTag;

namespace {

PyValue build_earth_radius() { return qv::py_float(EARTH_RADIUS); }
PyValue build_refraction() { return qv::py_float(REFRACTION_K); }

}  // namespace

PyValue earth_radius_constant() { return module_constant<build_earth_radius>(); }
PyValue refraction_constant() { return module_constant<build_refraction>(); }

PyResult proc_geo_line_of_sight_profile(const PyValue& d, const PyValue& z, const PyValue& observer_height,
                                        const PyValue& target_height, const PyValue& curvature) {
    QV_TRY(std::vector<PyValue> d_items, sequence_items(d));
    QV_TRY(std::vector<PyValue> z_items, sequence_items(z));
    const std::size_t n = d_items.size();
    QV_CHECK(require(n == z_items.size() && 2 <= n, "give one elevation per distance (at least 2 points)"));

    std::vector<double> dist(n);
    for (std::size_t k = 0; k < n; ++k) {
        QV_TRY(dist[k], qv::to_float(d_items[k]));
    }
    // The strict increase from 0 makes dist[i] positive for i >= 1, which the division in the
    // sight-line test needs; a NaN fails these comparisons too.
    bool increasing = dist[0] == 0;
    for (std::size_t k = 1; increasing && k < n; ++k) increasing = dist[k - 1] < dist[k];
    QV_CHECK(require(increasing, "distances must start at 0 (the observer) and increase"));
    std::vector<double> zc(n);
    for (std::size_t k = 0; k < n; ++k) {
        QV_CHECK(check_finite("each elevation", z_items[k]));
        QV_TRY(zc[k], qv::to_float(z_items[k]));
    }
    QV_CHECK(check_positive("the observer and target heights", {observer_height, target_height}));
    const bool refracted = curvature.is(PyTag::Str) && curvature.as_str() == "earth_refraction";
    const bool flat = curvature.is(PyTag::Str) && curvature.as_str() == "none";
    QV_CHECK(require(refracted || flat, "curvature must be none or earth_refraction"));
    QV_TRY(double h_eye, qv::to_float(observer_height));
    QV_TRY(double h_target, qv::to_float(target_height));

    QV_CHECK(charge_steps(6 * n));
    if (refracted) {
        for (std::size_t k = 0; k < n; ++k) {
            // At 10 km the ground drops by about 6.83 m, while the observer's own point, at
            // distance 0, keeps its elevation.
            zc[k] = zc[k] - ((dist[k] * dist[k]) * (1 - REFRACTION_K)) / (2 * EARTH_RADIUS);
        }
    }
    const double eye = zc[0] + h_eye;
    std::vector<double> visible(n, 0.0);
    visible[0] = 1.0;
    // The observer is not counted, so n_visible is one less than the sum of visible.
    double seen = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        const double target = zc[i] + h_target;
        bool ok = true;
        // j outlives the loop because the charge depends on it; the first point after the observer
        // has nothing in between and is visible.
        std::size_t j = 1;
        for (; j < i; ++j) {
            // With the eye at 2 and a target at 10, the line halfway is at 6, so ground at 6
            // blocks and ground at 5.9 does not.
            const double line = eye + (((target - eye) * dist[j]) / dist[i]);
            if (line <= zc[j]) {
                ok = false;
                break;
            }
        }
        // Each sight-line test is five runtime operations.
        QV_CHECK(charge_steps(5 * j + 3));
        if (ok) {
            visible[i] = 1.0;
            seen += 1.0;
        }
    }
    return qv::py_dict({{qv::py_str("visible"), qv::py_float_list(visible)},
                        {qv::py_str("n_visible"), qv::py_float(seen)}});
}

}  // namespace geo

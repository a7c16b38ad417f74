#include "geospatial-analytics/src/procedures/statistics/trend_surface.hpp"

#include "geospatial-analytics/src/procedures/statistics/weights.hpp"
#include "geospatial-analytics/src/procedures/support/normal_equations.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/line_fit.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace geo {

namespace {

// The centre (mean) and half-width of one coordinate: u = (x - centre) / scale
// lies in [-1, 1]. A coordinate without spread keeps the scale 1, so its
// column is zero and the fit reports the singular system.
struct Standardisation {
    double centre;
    double scale;
};

Standardisation standardisation(const std::vector<double>& v) {
    const double centre = exact_sum(v) / static_cast<double>(v.size());
    double scale = 0.0;
    for (double x : v) scale = std::fmax(scale, std::fabs(x - centre));
    return {centre, scale > 0 ? scale : 1.0};
}

}  // namespace

PyResult proc_geo_trend_surface(const PyValue& x, const PyValue& y, const PyValue& z, const PyValue& order) {
    QV_TRY(SampleSet s, read_samples(x, y, z, 0, "give one y and one value per x"));
    const std::vector<double>&xs = s.x, &ys = s.y, &zs = s.z;
    const std::size_t n = xs.size();
    const bool integral = order.is(qv::PyTag::Int) || order.is(qv::PyTag::Bool);
    const std::int64_t o = !integral ? 0 : order.is(qv::PyTag::Bool) ? (order.as_bool() ? 1 : 0) : order.as_int();
    QV_CHECK(require(o == 1 || o == 2, "the order must be 1 or 2"));
    const std::size_t m = o == 1 ? 3 : 6;
    QV_CHECK(require(m < n, "give more than " + std::to_string(m) + " samples for an order-" + std::to_string(o) +
                                " surface"));
    QV_CHECK(charge_steps(12 * m * n));

    // Projected coordinates (x near 5e5 m, y near 4e6 m) make the raw normal
    // equations look singular: the fit runs on centred, scaled coordinates
    // u and v, and the coefficients are carried back to x and y afterwards.
    const Standardisation sx = standardisation(xs), sy = standardisation(ys);
    std::vector<std::vector<double>> columns(m, std::vector<double>(n));
    for (std::size_t k = 0; k < n; ++k) {
        const double u = (xs[k] - sx.centre) / sx.scale;
        const double v = (ys[k] - sy.centre) / sy.scale;
        columns[0][k] = 1.0;
        columns[1][k] = u;
        columns[2][k] = v;
        if (m == 6) {
            columns[3][k] = u * u;
            columns[4][k] = u * v;
            columns[5][k] = v * v;
        }
    }
    QV_TRY(std::vector<double> c, fit_normal_equations(columns, zs));

    std::vector<double> fitted_terms(m), residuals(n), deviations(n);
    const double mean = exact_sum(zs) / static_cast<double>(n);
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t j = 0; j < m; ++j) fitted_terms[j] = c[j] * columns[j][k];
        const double r = zs[k] - exact_sum(fitted_terms);
        residuals[k] = r * r;
        deviations[k] = (zs[k] - mean) * (zs[k] - mean);
    }
    const double sst = exact_sum(deviations);
    QV_CHECK(require(0 < sst && !all_equal(zs), "the values must not all be equal"));
    const double r_squared = 1 - exact_sum(residuals) / sst;

    // u = (x - cx) / sx and v = (y - cy) / sy expanded into x and y.
    const double ax = 1 / sx.scale, ay = 1 / sy.scale;
    const double px = sx.centre * ax, py = sy.centre * ay;  // the shifts in units of u and v
    std::vector<double> b(m);
    if (m == 3) {
        b[0] = exact_sum(std::vector<double>{c[0], -c[1] * px, -c[2] * py});
        b[1] = c[1] * ax;
        b[2] = c[2] * ay;
    } else {
        b[0] = exact_sum(std::vector<double>{c[0], -c[1] * px, -c[2] * py, c[3] * px * px, c[4] * px * py,
                                             c[5] * py * py});
        b[1] = exact_sum(std::vector<double>{c[1], -2 * c[3] * px, -c[4] * py}) * ax;
        b[2] = exact_sum(std::vector<double>{c[2], -2 * c[5] * py, -c[4] * px}) * ay;
        b[3] = c[3] * ax * ax;
        b[4] = c[4] * ax * ay;
        b[5] = c[5] * ay * ay;
    }
    return qv::py_dict({{qv::py_str("coefficients"), rounded_float_list(b)},
                        {qv::py_str("r_squared"), qv::py_float(round_significant_12(r_squared))}});
}

}  // namespace geo

#include "geospatial-analytics/src/procedures/statistics/interpolation.hpp"

#include "geospatial-analytics/src/procedures/statistics/variogram_models.hpp"
#include "geospatial-analytics/src/procedures/statistics/weights.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/least_squares.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <vector>

namespace geo {

PyResult proc_geo_idw_interpolation(const PyValue& x, const PyValue& y, const PyValue& z, const PyValue& px,
                                    const PyValue& py, const PyValue& power) {
    QV_TRY(SampleSet s, read_samples(x, y, z, 1, "give one y and one value per x"));
    const std::vector<double>&xs = s.x, &ys = s.y, &zs = s.z;
    const std::size_t n = xs.size();
    QV_CHECK(check_finite("the query point", px));
    QV_CHECK(check_finite("the query point", py));
    QV_CHECK(check_positive("the power", power));
    QV_TRY(double p, qv::to_float(power));
    QV_CHECK(require(p <= 10, "the power must be at most 10"));
    QV_TRY(double qx, qv::to_float(px));
    QV_TRY(double qy, qv::to_float(py));
    QV_CHECK(charge_steps(8 * n));

    std::vector<double> d(n);
    for (std::size_t i = 0; i < n; ++i) d[i] = hypot2(xs[i] - qx, ys[i] - qy);
    for (std::size_t i = 0; i < n; ++i) {
        if (d[i] == 0) return rounded_float_dict({{"estimate", zs[i]}});  // the first sample on the location
    }
    std::vector<double> w(n), wz(n);
    for (std::size_t i = 0; i < n; ++i) {
        QV_TRY(w[i], float_power(d[i], -p));
        wz[i] = w[i] * zs[i];
    }
    QV_TRY(double estimate, float_divide(exact_sum(wz), exact_sum(w)));
    return rounded_float_dict({{"estimate", estimate}});
}

PyResult proc_geo_ordinary_kriging(const PyValue& x, const PyValue& y, const PyValue& z, const PyValue& px,
                                   const PyValue& py, const PyValue& model, const PyValue& nugget,
                                   const PyValue& sill, const PyValue& range) {
    QV_TRY(SampleSet s, read_samples(x, y, z, 3, "give one y and one value per x (at least 3 samples)"));
    const std::vector<double>&xs = s.x, &ys = s.y, &zs = s.z;
    const std::size_t n = xs.size();
    VariogramKind kind{};
    QV_CHECK(require(model.is(qv::PyTag::Str) && variogram_kind_by_name(model.as_str(), kind),
                     "the model must be exponential, gaussian or spherical"));
    QV_CHECK(check_nonnegative("the nugget", nugget));
    QV_CHECK(check_positive("the range", range));
    // An infinite sill would pass the comparison below and fill the system
    // with infinities.
    QV_CHECK(check_finite("the sill", sill));
    QV_TRY(double c0, qv::to_float(nugget));
    QV_TRY(double sill_value, qv::to_float(sill));
    QV_TRY(double a, qv::to_float(range));
    QV_CHECK(require(c0 < sill_value, "the sill must exceed the nugget"));
    QV_CHECK(check_finite("the location", px));
    QV_CHECK(check_finite("the location", py));
    QV_TRY(double qx, qv::to_float(px));
    QV_TRY(double qy, qv::to_float(py));
    QV_CHECK(require(points_distinct(xs, ys), "the sample locations must be distinct"));
    for (std::size_t i = 0; i < n; ++i) {
        if (xs[i] == qx && ys[i] == qy) return rounded_float_dict({{"estimate", zs[i]}, {"variance", 0.0}});
    }
    QV_CHECK(charge_steps(30 * (n + 1) * (n + 1)));

    const KrigingVariogram gamma{c0, sill_value - c0, kind, a};
    std::vector<std::vector<double>> A(n + 1, std::vector<double>(n + 1, 1.0));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) A[i][j] = gamma(hypot2(xs[i] - xs[j], ys[i] - ys[j]));
    }
    A[n][n] = 0.0;
    std::vector<double> b(n + 1, 1.0);
    for (std::size_t i = 0; i < n; ++i) b[i] = gamma(hypot2(xs[i] - qx, ys[i] - qy));
    QV_TRY(std::vector<double> solution, solve_least_squares(A, b));

    std::vector<double> lz(n), lg(n);
    for (std::size_t i = 0; i < n; ++i) {
        lz[i] = solution[i] * zs[i];
        lg[i] = solution[i] * b[i];
    }
    // The kriging variance of a valid model is never negative: below zero,
    // the system was too near singular for its solution to mean anything
    // (a Gaussian model over samples close together against its range).
    const double variance = exact_sum(lg) + solution[n];
    QV_CHECK(require(0 <= variance, "the kriging system is numerically singular for these sample locations, "
                                    "model, nugget, sill and range (the variance came out negative)"));
    return rounded_float_dict({{"estimate", exact_sum(lz)}, {"variance", variance}});
}

}  // namespace geo

#include "geospatial-analytics/src/procedures/statistics/interpolation.hpp"

#include "geospatial-analytics/src/procedures/statistics/variogram_models.hpp"
#include "geospatial-analytics/src/procedures/statistics/weights.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/least_squares.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include "qv-engine/src/text/num.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace geo {

namespace {

// Past this 1-norm condition number the rounding of the solve alone may move
// the estimate by more than a ten-thousandth of its size: the weights say
// more about the arithmetic than about the samples. Smooth models (gaussian)
// over samples close together against the range get there first.
constexpr double kMaxKrigingCondition = 1e12;

// LU factors with partial pivoting of a square matrix, row-major.
struct LuFactors {
    std::size_t n = 0;
    std::vector<double> lu;
    std::vector<std::size_t> pivot;  // row taken at each step
};

std::optional<LuFactors> lu_factor(const std::vector<std::vector<double>>& A) {
    LuFactors f;
    f.n = A.size();
    const std::size_t n = f.n;
    f.lu.resize(n * n);
    for (std::size_t i = 0; i < n; ++i) std::copy(A[i].begin(), A[i].end(), f.lu.begin() + i * n);
    f.pivot.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t p = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::fabs(f.lu[p * n + k]) < std::fabs(f.lu[i * n + k])) p = i;
        if (f.lu[p * n + k] == 0) return std::nullopt;
        f.pivot[k] = p;
        if (p != k) std::swap_ranges(f.lu.begin() + k * n, f.lu.begin() + (k + 1) * n, f.lu.begin() + p * n);
        const double* row_k = &f.lu[k * n];
        for (std::size_t i = k + 1; i < n; ++i) {
            double* row_i = &f.lu[i * n];
            const double m = row_i[k] / row_k[k];
            row_i[k] = m;
            if (m != 0)
                for (std::size_t j = k + 1; j < n; ++j) row_i[j] -= m * row_k[j];
        }
    }
    return f;
}

// Solves A x = b (transpose: A' x = b) in place.
void lu_solve(const LuFactors& f, std::vector<double>& x, bool transpose) {
    const std::size_t n = f.n;
    const std::vector<double>& a = f.lu;
    if (!transpose) {
        for (std::size_t k = 0; k < n; ++k) std::swap(x[k], x[f.pivot[k]]);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < i; ++j) x[i] -= a[i * n + j] * x[j];
        for (std::size_t i = n; i-- > 0;) {
            for (std::size_t j = i + 1; j < n; ++j) x[i] -= a[i * n + j] * x[j];
            x[i] /= a[i * n + i];
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < i; ++j) x[i] -= a[j * n + i] * x[j];
            x[i] /= a[i * n + i];
        }
        for (std::size_t i = n; i-- > 0;)
            for (std::size_t j = i + 1; j < n; ++j) x[i] -= a[j * n + i] * x[j];
        for (std::size_t k = n; k-- > 0;) std::swap(x[k], x[f.pivot[k]]);
    }
}

double norm1(const std::vector<double>& x) {
    double s = 0;
    for (double v : x) s += std::fabs(v);
    return s;
}

// The 1-norm condition number of A, estimated after N. J. Higham, "FORTRAN
// codes for estimating the one-norm of a real or complex matrix" (ACM TOMS 14,
// 1988), Algorithm 4.1; nothing when A is exactly singular (the solver says so).
std::optional<double> condition_estimate(const std::vector<std::vector<double>>& A) {
    const std::size_t n = A.size();
    std::optional<LuFactors> f = lu_factor(A);
    if (!f) return std::nullopt;
    double norm_a = 0;
    for (std::size_t j = 0; j < n; ++j) {
        double column = 0;
        for (std::size_t i = 0; i < n; ++i) column += std::fabs(A[i][j]);
        norm_a = std::max(norm_a, column);
    }
    std::vector<double> x(n, 1.0 / static_cast<double>(n)), xi(n);
    double estimate = 0;
    std::size_t last = n;
    for (int round = 0; round < 5; ++round) {
        lu_solve(*f, x, false);
        estimate = norm1(x);
        for (std::size_t i = 0; i < n; ++i) xi[i] = x[i] < 0 ? -1.0 : 1.0;
        lu_solve(*f, xi, true);
        std::size_t j = 0;
        for (std::size_t i = 1; i < n; ++i)
            if (std::fabs(xi[j]) < std::fabs(xi[i])) j = i;
        if (round > 0 && j == last) break;
        last = j;
        std::fill(x.begin(), x.end(), 0.0);
        x[j] = 1.0;
    }
    // Higham's second vector guards against the cases the iteration misses.
    std::vector<double> alt(n);
    for (std::size_t i = 0; i < n; ++i)
        alt[i] = (i % 2 ? -1.0 : 1.0) * (1.0 + static_cast<double>(i) / static_cast<double>(std::max<std::size_t>(n - 1, 1)));
    lu_solve(*f, alt, false);
    estimate = std::max(estimate, 2 * norm1(alt) / (3 * static_cast<double>(n)));
    const double condition = norm_a * estimate;
    return std::isfinite(condition) ? condition : std::numeric_limits<double>::infinity();
}

// The refusal names the two samples closest together (1-based, as listed).
std::string close_samples_message(const std::vector<double>& xs, const std::vector<double>& ys) {
    std::size_t a = 0, b = 1;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        for (std::size_t j = i + 1; j < xs.size(); ++j) {
            const double d = hypot2(xs[i] - xs[j], ys[i] - ys[j]);
            if (d < best) best = d, a = i, b = j;
        }
    }
    auto at = [&](std::size_t i) { return "(" + qv::float_repr(xs[i]) + ", " + qv::float_repr(ys[i]) + ")"; };
    return "samples " + std::to_string(a + 1) + " and " + std::to_string(b + 1) + ", at " + at(a) + " and " + at(b) +
           ", lie too close together for this model and range: the kriging system is numerically singular (its "
           "estimate would mean nothing)";
}

}  // namespace

PyResult proc_geo_idw_interpolation(FloatList x, FloatList y, FloatList z, const PyValue& px,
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
    if (const std::optional<double> condition = condition_estimate(A); condition && kMaxKrigingCondition < *condition) {
        return qv::value_error(close_samples_message(xs, ys));
    }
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

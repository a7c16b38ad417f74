#include "geospatial-analytics/src/procedures/patterns/centres.hpp"
#include "geospatial-analytics/src/procedures/patterns/point_set.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <cmath>
#include <vector>

namespace geo {

namespace {

// Work steps per point of the sums below (subtractions, powers, additions).
constexpr std::uint64_t kDeviationSteps = 5;

// Squared distances from the centre, in list order, in units of 2^exponent:
// ((x - mx) ** 2 + (y - my) ** 2) / 4^exponent. Deviations far from 1 (beyond
// 2^+-500, where squares leave the double range or their digits) are scaled
// by a power of two first, which changes no digit; others are squared as
// they are (exponent 0).
struct ScaledSquares {
    std::vector<double> terms;
    int exponent = 0;
};

PyResultOf<ScaledSquares> squared_distances(const PointSet& p, double mx, double my) {
    // The largest deviation, NaNs passed over (as fmax does, without its call).
    double largest = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const double ax = std::fabs(p.x[i] - mx), ay = std::fabs(p.y[i] - my);
        if (largest < ax) largest = ax;
        if (largest < ay) largest = ay;
    }
    ScaledSquares out;
    if (std::isfinite(largest) && (std::ldexp(1.0, 500) < largest || (0 < largest && largest < std::ldexp(1.0, -500)))) {
        std::frexp(largest, &out.exponent);
    }
    out.terms.resize(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        // ldexp by 0 changes nothing: only scaled deviations pay for it.
        const double dx = out.exponent ? std::ldexp(p.x[i] - mx, -out.exponent) : p.x[i] - mx;
        const double dy = out.exponent ? std::ldexp(p.y[i] - my, -out.exponent) : p.y[i] - my;
        const double dx2 = pow_square(dx), dy2 = pow_square(dy);
        // float_square's Overflow: a finite deviation whose square is not.
        if ((!std::isfinite(dx2) && std::isfinite(dx)) || (!std::isfinite(dy2) && std::isfinite(dy))) {
            return qv::overflow_error();
        }
        out.terms[i] = dx2 + dy2;
    }
    return out;
}

}  // namespace

PyResult proc_geo_mean_center_standard_distance(FloatList x, FloatList y) {
    QV_TRY(PointSet p, read_paired_points(x, y));
    const std::size_t n = p.size();
    QV_CHECK(require(1 <= n, "give one y per x"));
    QV_CHECK(charge_steps(kDeviationSteps * n + 4));
    const double count = static_cast<double>(n);
    const double mean_x = exact_sum(p.x) / count;
    const double mean_y = exact_sum(p.y) / count;
    QV_TRY(ScaledSquares squares, squared_distances(p, mean_x, mean_y));
    QV_TRY(double root, float_sqrt(exact_sum(squares.terms) / count));
    const double std_distance = std::ldexp(root, squares.exponent);
    return rounded_float_dict({{"mean_x", mean_x}, {"mean_y", mean_y}, {"std_distance", std_distance}});
}

PyResult proc_geo_weighted_mean_center(FloatList x, FloatList y, FloatList w) {
    const PointSet p = read_point_set(x, y);
    const FloatList weights = w;
    const std::size_t n = p.size();
    QV_CHECK(require(n == p.y.size() && p.y.size() == weights.size() && 1 <= n,
                     "give one y and one weight per x"));
    QV_CHECK(check_nonnegative_items("each weight", w));
    const double W = exact_sum(weights);
    // A sum past the double range is no sum of zeros: it is refused as such.
    QV_CHECK(require(!(std::isinf(W) || std::isnan(W)), "the weights are too large to compute"));
    QV_CHECK(require(0 < W, "the weights must not all be zero"));
    QV_CHECK(charge_steps((kDeviationSteps + 3) * n + 4));

    std::vector<double> wx(n), wy(n);
    for (std::size_t i = 0; i < n; ++i) {
        wx[i] = weights[i] * p.x[i];
        wy[i] = weights[i] * p.y[i];
    }
    const double wmean_x = exact_sum(wx) / W;
    const double wmean_y = exact_sum(wy) / W;
    QV_TRY(ScaledSquares squares, squared_distances(p, wmean_x, wmean_y));
    std::vector<double>& terms = squares.terms;
    for (std::size_t i = 0; i < n; ++i) terms[i] = weights[i] * terms[i];
    QV_TRY(double root, float_sqrt(exact_sum(terms) / W));
    const double spread = std::ldexp(root, squares.exponent);
    return rounded_float_dict({{"wmean_x", wmean_x}, {"wmean_y", wmean_y}, {"weighted_std_distance", spread}});
}

PyResult proc_geo_standard_deviational_ellipse(FloatList x, FloatList y) {
    QV_TRY(PointSet p, read_paired_points(x, y));
    const std::size_t n = p.size();
    QV_CHECK(require(3 <= n, "give at least 3 points"));
    QV_CHECK(charge_steps(3 * kDeviationSteps * n + 40));

    const double count = static_cast<double>(n);
    const double mx = exact_sum(p.x) / count;
    const double my = exact_sum(p.y) / count;
    std::vector<double> xx(n), yy(n), xy(n);
    for (std::size_t i = 0; i < n; ++i) {
        QV_TRY(xx[i], float_square(p.x[i] - mx));
        QV_TRY(yy[i], float_square(p.y[i] - my));
        xy[i] = (p.x[i] - mx) * (p.y[i] - my);
    }
    const double sxx = exact_sum(xx) / count;
    const double syy = exact_sum(yy) / count;
    const double sxy = exact_sum(xy) / count;

    // Eigenvalues of the covariance matrix in closed form; root is half
    // their difference.
    const double tr = sxx + syy;
    QV_TRY(double half_diff2, float_square(sxx - syy));
    const double disc = half_diff2 / 4 + sxy * sxy;
    QV_TRY(double root, float_sqrt(0.0 < disc ? disc : 0.0));
    const double lambda1 = tr / 2 + root;
    const double lambda2 = tr / 2 - root;
    // Collinear or coincident points leave no minor axis; equal variances
    // without covariance leave no preferred direction.
    QV_CHECK(require(1e-12 * lambda1 < lambda2 && 1e-9 * tr < root,
                     "the points must not be collinear or circularly symmetric (the axes are undefined)"));

    const double k = static_cast<double>(2 * static_cast<std::int64_t>(n)) /
                     static_cast<double>(static_cast<std::int64_t>(n) - 2);
    double theta;
    if (sxy != 0) {
        theta = std::atan2(lambda1 - sxx, sxy);  // direction of the eigenvector (sxy, lambda1 - sxx)
    } else {
        theta = sxx < syy ? PI / 2 : 0.0;  // the axes are the coordinate axes
    }
    // fmod of a positive argument: the bearing in [0, pi).
    const double phi = std::fmod((PI / 2 - theta) + 4 * PI, PI);
    QV_TRY(double sx, float_sqrt(lambda1 * k));
    QV_TRY(double sy, float_sqrt(lambda2 * k));
    return rounded_float_dict({{"sx", sx}, {"sy", sy}, {"orientation", phi / DEG}});
}

}  // namespace geo

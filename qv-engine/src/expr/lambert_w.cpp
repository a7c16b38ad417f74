// The real Lambert W function: w with w e^w = x, on the principal branch
// (w >= -1, x >= -1/e) and the lower branch (w <= -1, -1/e <= x < 0).
//
// Near the branch point x = -1/e both branches follow the series in
// p = sqrt(2 (1 + e x)) (Corless, Gonnet, Hare, Jeffrey and Knuth, "On the
// Lambert W function", 1996); elsewhere Halley's iteration refines the asymptotic or
// logarithmic start.
#include "qv-engine/src/expr/expr.hpp"

#include <cmath>
#include <limits>

namespace qv {

namespace {

constexpr double kEHi = 2.718281828459045;       // the double nearest e
constexpr double kELo = 1.4456468917292502e-16;  // e - kEHi
constexpr double kBranchSlack = -1.7763568394002505e-15;  // -2^-49
constexpr double kStepTolerance = 8.881784197001252e-16;  // 2^-50
constexpr int kMaxRounds = 64;

// W near the branch point: -1 + v - v^2/3 + 11/72 v^3 - 43/540 v^4, with
// v = p on the principal and v = -p on the lower branch.
double branch_point_series(double v) {
    return -1.0 + v - v * v / 3.0 + 11.0 / 72.0 * v * v * v - 43.0 / 540.0 * v * v * v * v;
}

}  // namespace

ExprResult<double> lambert_w(double x, bool lower_branch) {
    using Result = ExprResult<double>;
    if (std::isnan(x)) return Result::failure("LambertW of NaN");
    // 1 + e x with e in two parts and the leading product fused (exact before
    // its one rounding), so that t keeps its digits near x = -1/e where 1
    // and e x cancel. A separately rounded e x would leave t, and the series
    // below, wrong in the third digit there.
    const double t = std::fma(kEHi, x, 1.0) + kELo * x;
    if (t < 0.0) {
        if (t >= kBranchSlack) return Result::success(-1.0);
        return Result::failure("LambertW below -1/e has no real value");
    }
    if (lower_branch && x >= 0.0)
        return Result::failure("the lower branch of LambertW is real only for -1/e <= x < 0");
    if (x == 0.0) return Result::success(0.0);
    if (x == std::numeric_limits<double>::infinity()) return Result::success(x);

    const double p = std::sqrt(2.0 * t);
    const double v = lower_branch ? -p : p;
    double w;
    if (p < 0.001) {
        return Result::success(branch_point_series(v));
    } else if (p < 0.5) {
        w = branch_point_series(v);
    } else if (lower_branch) {
        const double l1 = std::log(-x), l2 = std::log(-l1);
        w = l1 - l2 + l2 / l1;
    } else if (x < 3.0) {
        w = std::log(1.0 + x);
    } else {
        const double l1 = std::log(x), l2 = std::log(l1);
        w = l1 - l2 + l2 / l1;
    }

    for (int round = 0; round < kMaxRounds; ++round) {
        const double e = std::exp(w);
        const double f = w * e - x;
        const double d = e * (w + 1.0) - (w + 2.0) * f / (2.0 * (w + 1.0));
        if (d == 0.0 || !std::isfinite(d)) break;
        const double delta = f / d;
        w -= delta;
        if (std::fabs(delta) <= kStepTolerance * (1.0 + std::fabs(w))) return Result::success(w);
    }
    if (!std::isfinite(w) || std::fabs(w * std::exp(w) - x) > 1e-13 * std::fmax(std::fabs(x), 1e-300))
        return Result::failure("LambertW did not converge");
    return Result::success(w);
}

}  // namespace qv

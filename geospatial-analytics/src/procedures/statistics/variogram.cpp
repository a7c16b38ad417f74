/*
 * Groups sample pairs by distance into an empirical semivariogram, and fits nugget, partial sill
 * and range to a given one. At a fixed range the model is a straight line in its shape values, so
 * nugget and partial sill come from a linear regression and the search runs over the range alone.
 * It goes from a geometric grid to bisection on the sign of the error's slope in doubles, then to
 * the same bisection at 30 digits. The double and multiprecision halves repeat the same formulas,
 * so a change to a model must be made in both.
 */
#include "geospatial-analytics/src/procedures/statistics/variogram.hpp"

#include "geospatial-analytics/src/procedures/statistics/variogram_models.hpp"
#include "geospatial-analytics/src/procedures/statistics/weights.hpp"
#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/py/order_ops.hpp"
#include "qv-engine/src/py/power.hpp"
#include "qv-engine/src/py/pymp.hpp"
#include "qv-engine/src/py/text.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/line_fit.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <cmath>
#include <limits>
#include <vector>

namespace geo {

// Each unordered pair is visited once and falls into at most one bin; pairs outside the edges are
// dropped. A bin's gamma is half the mean squared difference of its pairs, and a bin without pairs
// fails the whole call.
PyResult proc_geo_empirical_semivariogram(const PyValue& x, const PyValue& y, const PyValue& z,
                                          const PyValue& bin_edges) {
    QV_TRY(SampleSet s, read_samples(x, y, z, 3, "give one y and one value per x (at least 3 samples)"));
    const std::vector<double>&xs = s.x, &ys = s.y, &zs = s.z;
    const std::size_t n = xs.size();
    QV_TRY(std::vector<double> edges, list_floats(bin_edges));
    // Fewer than two edges leaves this false, which keeps edges[0] from being read on an empty
    // list and edges.size() - 1 from wrapping.
    bool increasing = 2 <= edges.size();
    for (std::size_t k = 0; increasing && k + 1 < edges.size(); ++k) increasing = edges[k] < edges[k + 1];
    QV_CHECK(require(increasing && 0 <= edges[0], "the bin edges must increase from a non-negative start"));
    const std::size_t bins = edges.size() - 1;
    QV_CHECK(charge_steps(n * (n - 1) / 2 * 8));

    std::vector<std::vector<double>> squares(bins);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const double d = hypot2(xs[i] - xs[j], ys[i] - ys[j]);
            for (std::size_t k = 0; k < bins; ++k) {
                // Bins include their lower edge and exclude the upper: with edges 0, 1, 2 a pair
                // at distance 1 joins the second bin and one at distance 2 joins none.
                if (edges[k] <= d && d < edges[k + 1]) {
                    QV_TRY(double square, float_power(zs[i] - zs[j], 2));
                    squares[k].push_back(square);
                    break;
                }
            }
        }
    }
    for (const auto& bin : squares) {
        QV_CHECK(require(!bin.empty(), "every lag bin must contain at least one pair"));
    }
    std::vector<double> gamma, counts;
    for (const auto& bin : squares) {
        // The 2 makes it a semivariance: differences 1 and 3 give (1 + 9) / 4 = 2.5.
        gamma.push_back(exact_sum(bin) / static_cast<double>(2 * bin.size()));
        counts.push_back(static_cast<double>(bin.size()));
    }
    return qv::py_dict({{qv::py_str("gamma"), rounded_float_list(gamma)},
                        {qv::py_str("counts"), qv::py_float_list(counts)}});
}

namespace {

// ---------------------------------------------------------------------------
// The fit in doubles
// ---------------------------------------------------------------------------

struct Semivariogram {
    VariogramKind kind;
    std::vector<double> h;
    std::vector<double> gamma;
};

// The model c0 + c f(h) at one fixed range, with residuals in lag order so that slope_at can pair
// them with the lags.
struct FitAtRange {
    double c0;
    double c;
    std::vector<double> residuals;
};

std::vector<double> shapes(const Semivariogram& s, double a) {
    std::vector<double> f;
    f.reserve(s.h.size());
    for (double hk : s.h) f.push_back(variogram_shape(s.kind, hk, a));
    return f;
}

// Nugget and partial sill at range a: the least-squares line of gamma on f.
PyResultOf<FitAtRange> fit_at(const Semivariogram& s, double a) {
    const std::vector<double> f = shapes(s, a);
    QV_TRY(LineFit line, linear_regression(f, s.gamma));
    FitAtRange fit{line.intercept, line.slope, {}};
    for (std::size_t k = 0; k < f.size(); ++k) fit.residuals.push_back((s.gamma[k] - fit.c0) - fit.c * f[k]);
    return fit;
}

// SSE(a); +infinity where the shape cannot be told from a constant.
PyResultOf<double> error_at(const Semivariogram& s, double a) {
    const std::vector<double> f = shapes(s, a);
    double lo = f[0], hi = f[0];
    for (double v : f) {
        if (v < lo) lo = v;
        if (hi < v) hi = v;
    }
    // Infinity keeps such a range from winning the grid search. It arises when the range is tiny
    // against the lags, since f is then 1 to rounding at each of them, or when all lags are equal.
    if (hi - lo < 1e-09) return std::numeric_limits<double>::infinity();
    QV_TRY(FitAtRange fit, fit_at(s, a));
    std::vector<double> squares;
    for (double r : fit.residuals) squares.push_back(r * r);
    return exact_sum(squares);
}

// d SSE / da with the fitted c0 and c held fixed (they minimise SSE at a).
PyResultOf<double> slope_at(const Semivariogram& s, double a) {
    QV_TRY(FitAtRange fit, fit_at(s, a));
    std::vector<double> terms;
    for (std::size_t k = 0; k < s.h.size(); ++k) {
        const double hk = s.h[k];
        double d;
        if (s.kind == VariogramKind::exponential) {
            const double e = std::exp((-3.0 * hk) / a);
            d = (((-e) * 3) * hk) / (a * a);
        } else {
            // Taken for any kind but exponential, so it relies on proc_geo_variogram_model_fit
            // having refused the spherical model.
            const double q = 4.0 / 7.0;
            const double u = hk / (a * q);
            const double e = std::exp(-std::pow(u, 2));
            d = ((((-e) * 2) * hk) * hk) / ((q * q) * std::pow(a, 3));
        }
        terms.push_back((fit.residuals[k] * fit.c) * d);
    }
    // The changes of c0 and c with a add nothing, because the residuals of a least-squares line
    // sum to zero and are orthogonal to f; only the change of f itself remains.
    return -2 * exact_sum(terms);
}

// ---------------------------------------------------------------------------
// The polish at 30 digits, on the runtime's multiprecision numbers
// ---------------------------------------------------------------------------

PyResult mp_call(std::string_view name, const PyValue& x) { return qv::mpmath_call(name, &x, 1, nullptr, 0); }
PyResult mp_sum(std::vector<PyValue> items) { return mp_call("fsum", qv::py_list(std::move(items))); }
// The shortest decimal text of a double read at the working precision.
PyResult mp_of_double(double x) { return qv::mpmath_mpf(qv::py_str(qv::value_repr(qv::py_float(x)))); }
PyResultOf<bool> mp_negative(const PyValue& x) {
    QV_TRY(PyValue b, qv::value_lt(x, qv::py_int(0)));
    return qv::value_truthy(b);
}
PyResultOf<bool> mp_positive(const PyValue& x) {
    QV_TRY(PyValue b, qv::value_lt(qv::py_int(0), x));
    return qv::value_truthy(b);
}

// Build it inside the 30-digit scope, since the conversions from double read at the working
// precision.
struct MpSemivariogram {
    VariogramKind kind;
    std::vector<PyValue> h;
    std::vector<PyValue> gamma;
    PyValue q;  // 4/7, the Gaussian range factor
};

// exp(-3h/a) or exp(-(h/(a q))^2).
PyResult mp_decay(const MpSemivariogram& s, const PyValue& h, const PyValue& a) {
    if (s.kind == VariogramKind::exponential) {
        QV_TRY(PyValue t, qv::value_mul(qv::py_int(-3), h));
        QV_TRY(PyValue u, qv::value_truediv(t, a));
        return mp_call("exp", u);
    }
    QV_TRY(PyValue rho, qv::value_mul(a, s.q));
    QV_TRY(PyValue u, qv::value_truediv(h, rho));
    QV_TRY(PyValue u2, qv::value_pow(u, qv::py_int(2)));
    QV_TRY(PyValue neg, qv::value_neg(u2));
    return mp_call("exp", neg);
}

// The shape f rises from 0 at lag 0 towards 1, which makes c0 the nugget and c0 + c the sill.
PyResult mp_shape(const MpSemivariogram& s, const PyValue& h, const PyValue& a) {
    QV_TRY(PyValue e, mp_decay(s, h, a));
    return qv::value_sub(qv::py_int(1), e);
}

// d f / da: -3 h E / a^2, or -2 h^2 E / (q^2 a^3).
PyResult mp_shape_slope(const MpSemivariogram& s, const PyValue& h, const PyValue& a) {
    QV_TRY(PyValue e, mp_decay(s, h, a));
    QV_TRY(PyValue ne, qv::value_neg(e));
    if (s.kind == VariogramKind::exponential) {
        QV_TRY(PyValue t, qv::value_mul(ne, qv::py_int(3)));
        QV_TRY(PyValue th, qv::value_mul(t, h));
        QV_TRY(PyValue a2, qv::value_pow(a, qv::py_int(2)));
        return qv::value_truediv(th, a2);
    }
    QV_TRY(PyValue t, qv::value_mul(ne, qv::py_int(2)));
    QV_TRY(PyValue th, qv::value_mul(t, h));
    QV_TRY(PyValue thh, qv::value_mul(th, h));
    QV_TRY(PyValue q2, qv::value_mul(s.q, s.q));
    QV_TRY(PyValue a3, qv::value_pow(a, qv::py_int(3)));
    QV_TRY(PyValue den, qv::value_mul(q2, a3));
    return qv::value_truediv(thh, den);
}

// f is kept with the coefficients so that mp_slope_at can form the residuals without evaluating
// the shapes again.
struct MpFit {
    PyValue c0;
    PyValue c;
    std::vector<PyValue> f;
};

// The regression written out: c = sum(df dg) / sum(df^2), c0 = mean(gamma) - c mean(f). For f =
// 0.2, 0.4, 0.6, 0.8 and gamma = 1.4, 1.8, 2.2, 2.6 the sums are 0.4 and 0.2, so c = 2 and c0 = 2
// - 2 * 0.5 = 1. The division needs f to differ between lags.
PyResultOf<MpFit> mp_fit_at(const MpSemivariogram& s, const PyValue& a) {
    const PyValue n = qv::py_int(static_cast<std::int64_t>(s.h.size()));
    MpFit fit;
    for (const PyValue& hk : s.h) {
        QV_TRY(PyValue fk, mp_shape(s, hk, a));
        fit.f.push_back(fk);
    }
    QV_TRY(PyValue fsum, mp_sum(fit.f));
    QV_TRY(PyValue f_mean, qv::value_truediv(fsum, n));
    QV_TRY(PyValue gsum, mp_sum(s.gamma));
    QV_TRY(PyValue g_mean, qv::value_truediv(gsum, n));
    std::vector<PyValue> cross, spread;
    for (std::size_t k = 0; k < fit.f.size(); ++k) {
        QV_TRY(PyValue df, qv::value_sub(fit.f[k], f_mean));
        QV_TRY(PyValue dg, qv::value_sub(s.gamma[k], g_mean));
        QV_TRY(PyValue p, qv::value_mul(df, dg));
        cross.push_back(p);
    }
    for (const PyValue& fk : fit.f) {
        QV_TRY(PyValue df, qv::value_sub(fk, f_mean));
        QV_TRY(PyValue sq, qv::value_pow(df, qv::py_int(2)));
        spread.push_back(sq);
    }
    QV_TRY(PyValue sfg, mp_sum(cross));
    QV_TRY(PyValue sff, mp_sum(spread));
    QV_TRY(fit.c, qv::value_truediv(sfg, sff));
    QV_TRY(PyValue cf, qv::value_mul(fit.c, f_mean));
    QV_TRY(fit.c0, qv::value_sub(g_mean, cf));
    return fit;
}

PyResult mp_slope_at(const MpSemivariogram& s, const PyValue& a) {
    QV_TRY(MpFit fit, mp_fit_at(s, a));
    std::vector<PyValue> terms;
    for (std::size_t k = 0; k < s.h.size(); ++k) {
        QV_TRY(PyValue g0, qv::value_sub(s.gamma[k], fit.c0));
        QV_TRY(PyValue cf, qv::value_mul(fit.c, fit.f[k]));
        QV_TRY(PyValue r, qv::value_sub(g0, cf));
        QV_TRY(PyValue rc, qv::value_mul(r, fit.c));
        QV_TRY(PyValue d, mp_shape_slope(s, s.h[k], a));
        QV_TRY(PyValue t, qv::value_mul(rc, d));
        terms.push_back(t);
    }
    QV_TRY(PyValue total, mp_sum(std::move(terms)));
    return qv::value_mul(qv::py_int(-2), total);
}

// The bracket [lo, hi] narrowed at 30 digits, and the fit at its midpoint.
PyResult polish_at_30_digits(const Semivariogram& s, double lo, double hi) {
    // Entered before the first conversion, so that the data, the bracket ends and the arithmetic
    // all carry 30 digits.
    QV_TRY(qv::MpPrecisionScope scope, qv::MpPrecisionScope::enter("workdps", qv::py_int(30)));
    MpSemivariogram m{s.kind, {}, {}, PyValue::none()};
    // Going through decimal text, a lag of 0.1 becomes 0.1 at 30 digits and not the binary value
    // 0.1000000000000000055.
    for (double v : s.h) {
        QV_TRY(PyValue x, mp_of_double(v));
        m.h.push_back(x);
    }
    for (double v : s.gamma) {
        QV_TRY(PyValue x, mp_of_double(v));
        m.gamma.push_back(x);
    }
    // Made multiprecision first: dividing the plain integers 4 and 7 would round to a double.
    QV_TRY(PyValue four, qv::mpmath_mpf(qv::py_int(4)));
    QV_TRY(m.q, qv::value_truediv(four, qv::py_int(7)));
    QV_TRY(PyValue A, mp_of_double(lo));
    QV_TRY(PyValue B, mp_of_double(hi));
    QV_TRY(PyValue dA, mp_slope_at(m, A));
    QV_TRY(bool brackets, mp_negative(dA));
    if (brackets) {
        QV_TRY(PyValue dB, mp_slope_at(m, B));
        QV_TRY(brackets, mp_positive(dB));
    }
    // Where the double bisection closed on adjacent doubles just outside the
    // 30-digit root, the bracket stays as it is.
    if (brackets) {
        // Adjacent doubles differ by about 2e-16 of their size, and 80 halvings take that to about
        // 2e-40, below what 30 digits resolve.
        for (int round = 0; round < 80; ++round) {
            QV_TRY(PyValue sum, qv::value_add(A, B));
            QV_TRY(PyValue M, qv::value_truediv(sum, qv::py_int(2)));
            QV_TRY(PyValue dM, mp_slope_at(m, M));
            QV_TRY(bool below, mp_negative(dM));
            (below ? A : B) = M;
        }
    }
    QV_TRY(PyValue sum, qv::value_add(A, B));
    QV_TRY(PyValue a, qv::value_truediv(sum, qv::py_int(2)));
    QV_TRY(MpFit fit, mp_fit_at(m, a));
    // Added before rounding to doubles, so the sill does not inherit the separate roundings of
    // nugget and partial sill.
    QV_TRY(PyValue sill, qv::value_add(fit.c0, fit.c));
    QV_TRY(double c0, qv::to_float(fit.c0));
    QV_TRY(double c, qv::to_float(fit.c));
    QV_TRY(double range, qv::to_float(a));
    QV_TRY(double total, qv::to_float(sill));
    return rounded_float_dict({{"nugget", c0}, {"psill", c}, {"range", range}, {"sill", total}});
}

}  // namespace

PyResult proc_geo_variogram_model_fit(const PyValue& h, const PyValue& gamma, const PyValue& model) {
    QV_TRY(std::vector<PyValue> h_items, list_items(h));
    QV_TRY(std::vector<PyValue> g_items, list_items(gamma));
    const std::size_t n = h_items.size();
    QV_CHECK(require(g_items.size() == n && 4 <= n, "give one semivariance per lag (at least 4)"));
    VariogramKind kind{};
    const bool known = model.is(qv::PyTag::Str) && variogram_kind_by_name(model.as_str(), kind) &&
                       kind != VariogramKind::spherical;
    QV_CHECK(require(known, "the model must be exponential or gaussian"));
    // Lags must be positive because the grid starts at h_min / 20 and hi is divided by that start.
    for (const PyValue& v : h_items) QV_CHECK(check_positive("each lag", v));
    for (const PyValue& v : g_items) QV_CHECK(check_finite("each semivariance", v));
    Semivariogram s{kind, {}, {}};
    QV_TRY(s.h, list_floats(h));
    QV_TRY(s.gamma, list_floats(gamma));
    QV_CHECK(charge_steps(12 * n * 1000));

    double h_min = s.h[0], h_max = s.h[0];
    for (double v : s.h) {
        if (v < h_min) h_min = v;
        if (h_max < v) h_max = v;
    }
    const double lo = h_min / 20;
    const double hi = h_max * 20;
    constexpr int kSteps = 400;
    std::vector<double> grid(kSteps + 1), errors(kSteps + 1);
    // The grid is geometric, so each step changes the range by the same factor: lags from 1 to 10
    // search 0.05 to 200 in steps of about 2.1 per cent.
    for (int j = 0; j <= kSteps; ++j) {
        QV_TRY(double step, float_power(hi / lo, static_cast<double>(j) / kSteps));
        grid[j] = lo * step;
        QV_TRY(errors[j], error_at(s, grid[j]));
    }
    int best = 0;  // the first of equal smallest errors
    for (int j = 1; j <= kSteps; ++j) {
        if (errors[j] < errors[best]) best = j;
    }
    // A minimum at either end may lie beyond the grid and lacks a neighbour to bracket it. If all
    // errors are infinite, best stays 0 and is refused here too.
    QV_CHECK(require(0 < best && best < kSteps, "the fit does not determine the range (no interior minimum)"));
    double a_lo = grid[best - 1], a_hi = grid[best + 1];
    QV_TRY(double d_lo, slope_at(s, a_lo));
    QV_TRY(double d_hi, slope_at(s, a_hi));
    QV_CHECK(require(d_lo < 0 && 0 < d_hi, "the fit does not determine the range"));
    // Ends once the midpoint rounds to one of the ends, which are then adjacent doubles; 200 is
    // only a cap.
    for (int round = 0; round < 200; ++round) {
        const double mid = 0.5 * (a_lo + a_hi);
        if (mid == a_lo || mid == a_hi) break;
        // A slope of exactly zero moves the upper end, so the lower end keeps a negative slope
        // throughout.
        QV_TRY(double d, slope_at(s, mid));
        (d < 0 ? a_lo : a_hi) = mid;
    }
    return polish_at_30_digits(s, a_lo, a_hi);
}

}  // namespace geo

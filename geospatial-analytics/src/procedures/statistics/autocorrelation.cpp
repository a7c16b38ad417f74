#include "geospatial-analytics/src/procedures/statistics/autocorrelation.hpp"

#include "geospatial-analytics/src/procedures/statistics/weights.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace geo {

namespace {

// A transform input: the text "row" or "none", else the ValueError.
PyResultOf<std::string_view> transform_choice(const PyValue& transform) {
    if (transform.is(qv::PyTag::Str)) {
        std::string_view t = transform.as_str();
        if (t == "row" || t == "none") return t;
    }
    return qv::value_error("the transform must be row or none");
}

// A variance that vanishes for the weights (or the values and the weights)
// comes out as rounding noise of either sign: a z-score from it means
// nothing, so it is refused by name. `scale` is the square of the statistic's
// expectation, against which the noise is judged.
PyStatus require_variance(double variance, double scale, std::string_view statistic, std::string_view hypothesis) {
    return require(1e-12 * scale < variance,
                   std::string(statistic) + " cannot vary under " + std::string(hypothesis) +
                       " for these data and weights (variance zero, z undefined)");
}

std::vector<double> deviations(const std::vector<double>& ys) {
    // The list must not be empty, since its size is the divisor; the callers pass lists that have
    // been through check_observations.
    const double mean = exact_sum(ys) / static_cast<double>(ys.size());
    std::vector<double> z;
    z.reserve(ys.size());
    for (double y : ys) z.push_back(y - mean);
    return z;
}

// The length of a drives the loop, so b must be at least as long.
double sum_of_products(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> terms;
    terms.reserve(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) terms.push_back(a[i] * b[i]);
    return exact_sum(terms);
}

// sum_j w_ij v_j for every i, the zero diagonal included.
std::vector<double> spatial_lag(const WeightsMatrix& V, const std::vector<double>& v) {
    // The terms buffer is reused between rows; each pass overwrites all V.n slots, so nothing
    // carries over. v must hold at least V.n values.
    std::vector<double> lag(V.n), terms(V.n);
    for (std::size_t i = 0; i < V.n; ++i) {
        for (std::size_t j = 0; j < V.n; ++j) terms[j] = V.at(i, j) * v[j];
        lag[i] = exact_sum(terms);
    }
    return lag;
}

// What Moran's I and Geary's C read first: the checked values, the
// transform, the (standardised) weights, the deviations z, their sum of
// squares m2 and the Cliff-Ord sums of the weights.
struct GlobalInputs {
    std::vector<double> y;
    WeightsMatrix V;
    std::vector<double> z;
    // The plain sum of squares, not divided by n; sample_kurtosis does that division itself.
    double m2;
    CliffOrdSums sums;
};

// Gathers everything the two global statistics need, in an order that matters: the size of y is
// needed to check W, and the transform must be known before the weights are standardised. A
// failure at any step is returned before the later ones run.
PyResultOf<GlobalInputs> read_global_inputs(FloatList y, FloatRows W, const PyValue& transform,
                                            std::uint64_t steps_per_pair) {
    GlobalInputs in;
    QV_TRY(in.y, check_observations(y, 4));
    QV_TRY(std::string_view t, transform_choice(transform));
    const std::size_t n = in.y.size();
    QV_TRY(in.V, check_weights_matrix(W, n, t, false, false, false));
    // steps_per_pair covers the caller's own pairwise loop as well: n = 10 at 3 steps per pair
    // charges 300 + 80 + 80 = 460.
    QV_CHECK(charge_steps(steps_per_pair * n * n + 8 * n + 80));
    in.z = deviations(in.y);
    in.m2 = sum_of_products(in.z, in.z);
    QV_TRY(in.sums, weights_s0_s1_s2(in.V));
    return in;
}

// sum z_i^4 / n over (sum z_i^2 / n)^2.
PyResultOf<double> sample_kurtosis(const std::vector<double>& z, double m2) {
    const double n = static_cast<double>(z.size());
    std::vector<double> fourth;
    fourth.reserve(z.size());
    for (double v : z) {
        QV_TRY(double p, float_power(v, 4));
        fourth.push_back(p);
    }
    QV_TRY(double m2n2, float_power(m2 / n, 2));
    return float_divide(exact_sum(fourth) / n, m2n2);
}

}  // namespace

PyResult proc_geo_spatial_lag(FloatList y, FloatRows W, const PyValue& transform) {
    const std::size_t n = y.size();
    // Nothing here divides by a variance, so the values are checked only for count and finiteness,
    // not through check_observations.
    QV_CHECK(require(2 <= n, "give at least 2 observations"));
    QV_CHECK(check_finite_items("each value", y));
    const std::vector<double> ys(y.begin(), y.end());
    QV_TRY(std::string_view t, transform_choice(transform));
    QV_TRY(WeightsMatrix V, check_weights_matrix(W, n, t, false, false, false));
    QV_CHECK(charge_steps(2 * n * n));
    return qv::py_dict({{qv::py_str("lag"), rounded_float_list(spatial_lag(V, ys))}});
}

PyResult proc_geo_morans_i(FloatList y, FloatRows W, const PyValue& transform) {
    QV_TRY(GlobalInputs in, read_global_inputs(y, W, transform, 3));
    const std::size_t n = in.y.size();
    const WeightsMatrix& V = in.V;
    const std::vector<double>& z = in.z;
    const double S0 = in.sums.S0, S1 = in.sums.S1, S2 = in.sums.S2, m2 = in.m2;
    // With row-standardised weights whose rows each sum to 1, S0 equals n and this ratio is 1.
    const double ratio = static_cast<double>(n) / S0;
    std::vector<double> cross;
    cross.reserve(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) cross.push_back((V.at(i, j) * z[i]) * z[j]);
    }
    // Values 1, 2, 3, 4 on a line with unit weights between adjacent places have S0 = 6, a cross
    // sum of 2.5 and m2 = 5, so I = (4 / 6) * 2.5 / 5 = 1/3.
    const double I = (ratio * exact_sum(cross)) / m2;

    // Integer factors of n are formed exactly before they meet a float.
    const std::int64_t ni = static_cast<std::int64_t>(n);
    const double nf = static_cast<double>(ni);
    const double EI = -1.0 / static_cast<double>(ni - 1);
    const double VI_norm = ((static_cast<double>(ni * ni) * S1 - nf * S2) + (3 * S0) * S0) /
                               ((static_cast<double>(ni * ni - 1) * S0) * S0) -
                           EI * EI;
    QV_TRY(double b2, sample_kurtosis(z, m2));
    const double A = nf * ((static_cast<double>(ni * ni - 3 * ni + 3) * S1 - nf * S2) + (3 * S0) * S0);
    const double B =
        b2 * ((static_cast<double>(ni * (ni - 1)) * S1 - static_cast<double>(2 * ni) * S2) + (6 * S0) * S0);
    // The product is zero for n = 3 and 6 for n = 4, so the divisor below needs the minimum of 4
    // passed to check_observations.
    const double k = static_cast<double>((ni - 1) * (ni - 2) * (ni - 3));
    const double VI_rand = (A - B) / ((k * S0) * S0) - EI * EI;

    // Normality is tested first, so when both variances vanish the error names normality. The
    // check must come before the root and the division.
    QV_CHECK(require_variance(VI_norm, EI * EI, "Moran's I", "normality"));
    QV_TRY(double sd_norm, float_sqrt(VI_norm));
    const double z_norm = (I - EI) / sd_norm;
    QV_CHECK(require_variance(VI_rand, EI * EI, "Moran's I", "randomization"));
    QV_TRY(double sd_rand, float_sqrt(VI_rand));
    const double z_rand = (I - EI) / sd_rand;
    return rounded_float_dict({{"I", I},
                               {"EI", EI},
                               {"VI_norm", VI_norm},
                               {"z_norm", z_norm},
                               {"p_norm", normal_two_sided_p(z_norm)},
                               {"VI_rand", VI_rand},
                               {"z_rand", z_rand},
                               {"p_rand", normal_two_sided_p(z_rand)}});
}

PyResult proc_geo_local_morans_i(FloatList y, FloatRows W) {
    QV_TRY(std::vector<double> ys, check_observations(y, 4));
    const std::size_t n = ys.size();
    QV_TRY(WeightsMatrix V, check_weights_matrix(W, n, "row", false, false, false));
    QV_CHECK(charge_steps(2 * n * n + 12 * n));

    const std::vector<double> z = deviations(ys);
    // A divisor for every local value, so it must not be zero; it would be if all observations
    // were equal.
    const double m2 = sum_of_products(z, z);
    // The lag is taken of the deviations, not of the raw values, so its sign says whether the
    // neighbourhood lies above or below the mean.
    const std::vector<double> lag = spatial_lag(V, z);
    const double scale = static_cast<double>(n - 1);
    std::vector<double> Is(n), quadrant(n);
    for (std::size_t i = 0; i < n; ++i) {
        // For values 1, 2, 3, 4 on a line, the first place has z = -1.5 and a lag of -0.5 from its
        // one neighbour, so Is = 3 * 0.75 / 5 = 0.45 and the quadrant is 3.
        Is[i] = ((scale * z[i]) * lag[i]) / m2;
        // 1 HH, 2 LH, 3 LL, 4 HL; 0 where the deviation or the lag is zero.
        if (z[i] > 0 && lag[i] > 0) quadrant[i] = 1.0;
        else if (z[i] < 0 && lag[i] > 0) quadrant[i] = 2.0;
        else if (z[i] < 0 && lag[i] < 0) quadrant[i] = 3.0;
        else if (z[i] > 0 && lag[i] < 0) quadrant[i] = 4.0;
        else quadrant[i] = 0.0;
    }
    // The quadrant codes are small whole numbers, so they go out without rounding.
    return qv::py_dict({{qv::py_str("Is"), rounded_float_list(Is)}, {qv::py_str("quadrant"), qv::py_float_list(quadrant)}});
}

PyResult proc_geo_bivariate_morans_i(FloatList x, FloatList y, FloatRows W) {
    const std::size_t n = y.size();
    // The loops index both lists up to the size of y, so a mismatch has to be refused before
    // anything else.
    QV_CHECK(require(x.size() == n, "give one x per y"));
    QV_TRY(std::vector<double> ys, check_observations(y, 4));
    QV_TRY(std::vector<double> xs, check_observations(x, 4));
    QV_TRY(WeightsMatrix V, check_weights_matrix(W, n, "row", false, false, false));
    QV_CHECK(charge_steps(3 * n * n + 12 * n));

    // Each variable standardised by its sample standard deviation.
    auto standardised = [n](const std::vector<double>& v) -> PyResultOf<std::vector<double>> {
        std::vector<double> d = deviations(v);
        std::vector<double> squares;
        for (double e : d) {
            QV_TRY(double s, float_power(e, 2));
            squares.push_back(s);
        }
        QV_TRY(double sd, float_sqrt(exact_sum(squares) / static_cast<double>(n - 1)));
        for (double& e : d) {
            // Here e is a reference, so each deviation is replaced in place by its standardised
            // value.
            QV_TRY(e, float_divide(e, sd));
        }
        return d;
    };
    QV_TRY(std::vector<double> zx, standardised(xs));
    QV_TRY(std::vector<double> zy, standardised(ys));
    std::vector<double> terms;
    terms.reserve(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        // x is taken at the location and y at its neighbours, so swapping the two lists generally
        // changes the result. Passing the same list twice gives the global Moran's I, up to
        // rounding, when every row sums to 1.
        for (std::size_t j = 0; j < n; ++j) terms.push_back((zx[i] * V.at(i, j)) * zy[j]);
    }
    return rounded_float_dict({{"I_xy", exact_sum(terms) / static_cast<double>(n - 1)}});
}

PyResult proc_geo_gearys_c(FloatList y, FloatRows W, const PyValue& transform) {
    QV_TRY(GlobalInputs in, read_global_inputs(y, W, transform, 4));
    const std::size_t n = in.y.size();
    const std::vector<double>& ys = in.y;
    const WeightsMatrix& V = in.V;
    const std::vector<double>& z = in.z;
    const double S0 = in.sums.S0, S1 = in.sums.S1, S2 = in.sums.S2, m2sum = in.m2;
    std::vector<double> terms;
    terms.reserve(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // Differences are taken between the observations themselves, which avoids the rounding
            // that subtracting the mean first would add.
            QV_TRY(double d2, float_power(ys[i] - ys[j], 2));
            terms.push_back(V.at(i, j) * d2);
        }
    }
    const std::int64_t ni = static_cast<std::int64_t>(n);
    const double n1 = static_cast<double>(ni - 1);
    // Values 1, 2, 3, 4 on a line with unit weights give six squared differences of 1, so C = 3 *
    // 6 / (2 * 6 * 5) = 0.3. Values below 1 mean that neighbours are alike.
    const double C = (n1 * exact_sum(terms)) / ((2 * S0) * m2sum);
    const double VC_norm =
        (((2 * S1) + S2) * n1 - (4 * S0) * S0) / ((static_cast<double>(2 * (ni + 1)) * S0) * S0);
    QV_TRY(double b2, sample_kurtosis(z, m2sum));
    const double A = (n1 * S1) * (static_cast<double>((ni * ni - 3 * ni) + 3) - n1 * b2);
    const double B = ((0.25 * n1) * S2) *
                     (static_cast<double>((ni * ni + 3 * ni) - 6) - static_cast<double>((ni * ni - ni) + 2) * b2);
    const double D = (S0 * S0) * (static_cast<double>(ni * ni - 3) - static_cast<double>((ni - 1) * (ni - 1)) * b2);
    // The divisor holds n - 3, so it is zero for n = 3; read_global_inputs asks for at least 4
    // observations.
    const double VC_rand = ((A - B) + D) / ((static_cast<double>((ni * (ni - 2)) * (ni - 3)) * S0) * S0);

    // E[C] = 1 sets the scale of the rounding noise.
    QV_CHECK(require_variance(VC_norm, 1.0, "Geary's C", "normality"));
    QV_TRY(double sd_norm, float_sqrt(VC_norm));
    // The sign runs opposite to Moran's: alike neighbours have C below 1 and so a negative score.
    const double z_norm = (C - 1) / sd_norm;
    QV_CHECK(require_variance(VC_rand, 1.0, "Geary's C", "randomization"));
    QV_TRY(double sd_rand, float_sqrt(VC_rand));
    const double z_rand = (C - 1) / sd_rand;
    return rounded_float_dict(
        {{"C", C}, {"VC_norm", VC_norm}, {"z_norm", z_norm}, {"VC_rand", VC_rand}, {"z_rand", z_rand}});
}

PyResult proc_geo_join_counts(FloatList y, FloatRows W) {
    const std::size_t n = y.size();
    QV_CHECK(require(3 <= n, "give at least 3 observations"));
    std::vector<bool> black(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A Float equals the Int 0 or 1 exactly when it is 0.0 (or -0.0) or 1.0.
        QV_CHECK(require(y[i] == 0.0 || y[i] == 1.0, "the variable must be binary (1 black, 0 white)"));
        black[i] = y[i] == 1.0;
    }
    QV_TRY(WeightsMatrix V, check_weights_matrix(W, n, "none", true, true, true));
    QV_CHECK(charge_steps(n * n));
    std::int64_t BB = 0, BW = 0, WW = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Only entries above the diagonal are read, so each pair counts once and the lower half of
        // the matrix has no effect on the counts.
        for (std::size_t j = i + 1; j < n; ++j) {
            // Any non-zero weight is one join, whatever its size. Colours 1, 1, 0, 0 on a line
            // give BB = 1, BW = 1, WW = 1 and J = 3.
            if (V.at(i, j) == 0) continue;
            if (black[i] && black[j]) ++BB;
            else if (!black[i] && !black[j]) ++WW;
            else ++BW;
        }
    }
    auto f = [](std::int64_t c) { return qv::py_float(static_cast<double>(c)); };
    return qv::py_dict({{qv::py_str("BB"), f(BB)},
                        {qv::py_str("BW"), f(BW)},
                        {qv::py_str("WW"), f(WW)},
                        {qv::py_str("J"), f(BB + BW + WW)}});
}

}  // namespace geo

/*
 * Tests whether high or low values cluster, for the whole map and around each location. Both
 * procedures take their data through positive_observations and then check the weights without
 * standardising them, so the weight sums keep their original scale. The general statistic compares
 * one weighted product sum with its expectation, using power sums of the values and the Cliff-Ord
 * sums of the weights. The local one makes a single pass over the locations, deriving each one's
 * totals from sums computed beforehand. Each refuses a variance that is not above its bound before
 * taking the root.
 */
#include "geospatial-analytics/src/procedures/statistics/getis_ord.hpp"

#include "geospatial-analytics/src/procedures/statistics/weights.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace geo {

namespace {

// Observations that are finite, not all equal and all above zero.
template <class Values>
PyResultOf<std::vector<double>> positive_observations(const Values& y) {
    QV_TRY(std::vector<double> ys, check_observations(y, 4));
    bool all_positive = true;
    for (double v : ys) all_positive = all_positive && 0 < v;
    QV_CHECK(require(all_positive, "the values must be positive"));
    return ys;
}

}  // namespace

PyResult proc_geo_getis_ord_general_g(FloatList y, FloatRows W) {
    QV_TRY(std::vector<double> ys, positive_observations(y));
    const std::size_t n = ys.size();
    QV_TRY(WeightsMatrix V, check_weights_matrix(W, n, "none", true, false, false));
    QV_CHECK(charge_steps(2 * n * n + 8 * n + 80));
    QV_TRY(CliffOrdSums s, weights_s0_s1_s2(V));
    const double S0 = s.S0, S1 = s.S1, S2 = s.S2;

    std::vector<double> products;
    products.reserve(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) products.push_back((V.at(i, j) * ys[i]) * ys[j]);
    }
    const double numerator = exact_sum(products);
    double m[5] = {0, 0, 0, 0, 0};  // m[k]: sum of y^k
    std::vector<double> powers(n);
    for (int k = 1; k <= 4; ++k) {
        for (std::size_t i = 0; i < n; ++i) {
            // The powers buffer is refilled for each k, and its sum is stored in m[k] before the
            // next power overwrites it; m[0] is left at zero and not read.
            QV_TRY(powers[i], float_power(ys[i], k));
        }
        m[k] = exact_sum(powers);
    }
    const double m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4];
    // The square of the sum less the sum of squares is the product sum over all ordered pairs of
    // distinct locations. Values 1, 2, 3, 4 on a line with unit weights give 40 / (100 - 30) =
    // 0.571, against an expectation of 6 / 12 = 0.5.
    const double G = numerator / (m1 * m1 - m2);
    const std::int64_t ni = static_cast<std::int64_t>(n);
    const double nf = static_cast<double>(ni);
    const double pairs = static_cast<double>(ni * (ni - 1));
    const double EG = S0 / pairs;

    // B0 to B4 depend only on n and the weights; numer pairs them with the power sums of the
    // values to form the second moment of G.
    const double B0 = (static_cast<double>(ni * ni - 3 * ni + 3) * S1 - nf * S2) + (3 * S0) * S0;
    const double B1 = -((static_cast<double>(ni * ni - ni) * S1 - static_cast<double>(2 * ni) * S2) + (6 * S0) * S0);
    const double B2 = -((static_cast<double>(2 * ni) * S1 - static_cast<double>(ni + 3) * S2) + (6 * S0) * S0);
    const double B3 =
        (static_cast<double>(4 * (ni - 1)) * S1 - static_cast<double>(2 * (ni + 1)) * S2) + (8 * S0) * S0;
    const double B4 = (S1 - S2) + S0 * S0;
    QV_TRY(double m1_4, float_power(m1, 4));
    QV_TRY(double spread, float_power(m1 * m1 - m2, 2));
    const double numer = (((((B0 * m2) * m2 + B1 * m4) + ((B2 * m1) * m1) * m2) + (B3 * m1) * m3) + B4 * m1_4);
    // The factor n - 3 makes this zero for n = 3, which is why at least 4 observations are
    // required. The factors are multiplied as doubles, so the product of the counts cannot
    // overflow an integer.
    const double denom = ((((spread * nf) * static_cast<double>(ni - 1)) * static_cast<double>(ni - 2)) *
                          static_cast<double>(ni - 3));
    // Second moment less the squared expectation, so rounding can leave noise where the true
    // variance is zero; the check below judges VG against EG * EG.
    const double VG = numer / denom - EG * EG;

    // With every pair of locations neighbours G is the same for every
    // arrangement of the values; a variance of rounding noise means the same.
    QV_CHECK(require(S0 < pairs && (1e-12 * EG) * EG < VG,
                     "with every pair of locations neighbours G is constant (variance zero, z undefined)"));
    const double z = (G - EG) / std::sqrt(VG);
    return rounded_float_dict({{"G", G}, {"EG", EG}, {"VG", VG}, {"z_norm", z}});
}

PyResult proc_geo_local_getis_ord_gi(FloatList y, FloatRows W, const PyValue& statistic) {
    QV_TRY(std::vector<double> ys, positive_observations(y));
    const std::size_t n = ys.size();
    const bool known = statistic.is(qv::PyTag::Str) &&
                       (statistic.as_str() == "gi_star" || statistic.as_str() == "gi");
    // The text must be settled before the matrix work, since everything after this point treats
    // whatever is not gi_star as gi.
    QV_CHECK(require(known, "the statistic must be gi_star (location included) or gi"));
    QV_TRY(WeightsMatrix V, check_weights_matrix(W, n, "none", true, false, false));
    QV_CHECK(charge_steps(2 * n * n + 20 * n));
    const bool star = statistic.as_str() == "gi_star";
    if (star) {
        // Done after the matrix has been checked, so the check sees the weights as given. The ones
        // then enter both the weighted sum and Wi below.
        for (std::size_t i = 0; i < n; ++i) V.w[i * n + i] = 1.0;  // the location is its own neighbour
    }
    const double T = exact_sum(ys);
    std::vector<double> squares(n);
    for (std::size_t i = 0; i < n; ++i) squares[i] = ys[i] * ys[i];
    const double Q = exact_sum(squares);
    // Leaving the location out reduces the population to n - 1. With at least 4 observations N is
    // 3 or more, so the division by N - 1 is sound.
    const std::int64_t N = static_cast<std::int64_t>(star ? n : n - 1);
    const double Nf = static_cast<double>(N);

    std::vector<double> Gs, Zs, terms(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Removing one value from the ready totals avoids summing all the others again for each
        // location.
        const double Ti = star ? T : T - ys[i];
        for (std::size_t j = 0; j < n; ++j) terms[j] = V.at(i, j) * ys[j];
        const double Gi = exact_sum(terms) / Ti;
        const double ybar = Ti / Nf;
        const double Qi = star ? Q : Q - ys[i] * ys[i];
        const double s2 = Qi / Nf - ybar * ybar;
        const double Wi = exact_sum({V.row(i), n});
        // For values 1, 2, 3, 4 on a line, the first place under gi has Gi = 2 / 9 and Ei = 1 / 3;
        // under gi_star it has Gi = 3 / 10 and Ei = 2 / 4.
        const double Ei = Wi / Nf;
        QV_TRY(double ybar2, float_power(ybar, 2));
        // Zero when Wi is 0 or equals Nf, or when the values counted have no spread. In the
        // gi_star example Vi = (2 * 2 / 3 / 16) * 1.25 / 6.25 = 0.0167, so the score is -0.2 /
        // 0.129 = -1.55.
        const double Vi = ((((Wi * (Nf - Wi)) / static_cast<double>(N - 1)) / static_cast<double>(N * N)) * s2) / ybar2;
        // One such location refuses the whole call; the scores already gathered are dropped.
        QV_CHECK(require(0 < Vi, "a location whose neighbourhood covers every observation has no variance (z undefined)"));
        Gs.push_back(Gi);
        Zs.push_back((Gi - Ei) / std::sqrt(Vi));
    }
    return qv::py_dict({{qv::py_str("Gs"), rounded_float_list(Gs)}, {qv::py_str("Zs"), rounded_float_list(Zs)}});
}

}  // namespace geo

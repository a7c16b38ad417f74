/*
 * Evaluates one model of movement between places and fits another. The Huff procedure runs one
 * shortest-path search from the origin, turns each store's attractiveness and distance into a
 * weight, and divides by the total to get shares. The gravity procedure takes logarithms of masses
 * and distances and repeats a weighted least-squares solve until the four coefficients settle. In
 * both, the input lists are matched by position, and the checks come before the arithmetic that
 * depends on them.
 */
#include "geospatial-analytics/src/procedures/urban/interaction.hpp"

#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/least_squares.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace geo {

namespace {

// Gives the scale for the convergence tests. A NaN entry is skipped, because std::max keeps m when
// the comparison is false; the fit notices it through change instead.
double largest_magnitude(const std::array<double, 4>& b) {
    double m = 0.0;
    for (double x : b) m = std::max(m, std::fabs(x));
    return m;
}

}  // namespace

// Shares are S^alpha * d^-beta over their sum. With alpha 1 and beta 2, stores of 100 at distance
// 1 and 400 at distance 2 both weigh 100 and get 0.5 each.
PyResult proc_geo_huff_model(const PyValue& edges, const PyValue& origin, const PyValue& stores,
                             const PyValue& attractiveness, const PyValue& alpha, const PyValue& beta) {
    QV_TRY(NetworkGraph graph, parse_network(edges, std::nullopt));
    const std::int64_t n = graph.size();
    QV_TRY(std::int64_t o, node_input(origin, n, "the origin must be a node of the network"));
    QV_TRY(std::vector<std::int64_t> idx, node_list_input(stores, n, "the stores must be nodes of the network"));
    QV_CHECK(require(!has_repeated_node(idx), "each store node may be listed once"));
    QV_TRY(std::vector<double> S, float_items(attractiveness));
    QV_CHECK(require(S.size() == idx.size(), "give one attractiveness per store"));
    QV_CHECK(check_positive_items("each attractiveness", attractiveness));
    QV_CHECK(check_finite("alpha and beta", {alpha, beta}));
    QV_TRY(double a, qv::to_float(alpha));
    QV_TRY(double b, qv::to_float(beta));
    QV_CHECK(require(0 < b, "beta must be positive"));

    QV_TRY(DistanceList dist, dijkstra(graph, o));
    std::vector<double> distances;
    for (std::int64_t k : idx) distances.push_back(dist[static_cast<std::size_t>(k)]);
    QV_CHECK(require(std::all_of(distances.begin(), distances.end(), [](double d) { return std::isfinite(d); }),
                     "every store must be reachable from the origin"));
    QV_CHECK(require(std::all_of(distances.begin(), distances.end(), [](double d) { return 0 < d; }),
                     "a store at the origin node has zero distance (the model is undefined)"));

    std::vector<double> weights;
    weights.reserve(S.size());
    for (std::size_t j = 0; j < S.size(); ++j) {
        QV_TRY(double pull, float_power(S[j], a));
        QV_TRY(double decay, float_power(distances[j], -b));
        const double w = pull * decay;
        // Two finite powers can still overflow when multiplied, and an infinite weight would make
        // its share inf / inf.
        if (std::isinf(w)) return qv::overflow_error();
        weights.push_back(w);
    }
    QV_CHECK(charge_steps(6 * weights.size()));
    const double total = exact_sum(weights);
    // Every weight underflowed: the shares are undefined.
    if (total == 0.0) return qv::zero_division_error();
    std::vector<double> probabilities;
    probabilities.reserve(weights.size());
    for (double w : weights) probabilities.push_back(w / total);
    return qv::py_dict({{qv::py_str("probabilities"), rounded_float_list(probabilities)},
                        {qv::py_str("distances"), rounded_float_list(distances)}});
}

PyResult proc_geo_gravity_model_poisson_fit(const PyValue& T, const PyValue& O, const PyValue& D, const PyValue& d) {
    QV_TRY(std::vector<double> flows, float_items(T));
    QV_TRY(std::vector<double> origins, float_items(O));
    QV_TRY(std::vector<double> destinations, float_items(D));
    QV_TRY(std::vector<double> distances, float_items(d));
    const std::size_t n = flows.size();
    const bool paired = n == origins.size() && n == destinations.size() && n == distances.size() && 6 <= n;
    QV_CHECK(require(paired,
                     "give the flow, origin mass, destination mass and distance of each pair (at least 6 pairs)"));
    // A flow may be zero because its logarithm is not taken, but masses and distances must be
    // positive for std::log.
    QV_CHECK(check_nonnegative_items("each flow", T));
    QV_CHECK(check_positive_items("masses and distances", O));
    QV_CHECK(check_positive_items("masses and distances", D));
    QV_CHECK(check_positive_items("masses and distances", d));

    // The design columns: the constant, ln O, ln D, ln d.
    std::array<std::vector<double>, 4> X;
    X[0].assign(n, 1.0);
    const std::array<const std::vector<double>*, 3> masses_and_distances = {&origins, &destinations, &distances};
    for (std::size_t c = 0; c < 3; ++c) {
        std::vector<double>& column = X[c + 1];
        column.reserve(n);
        for (double v : *masses_and_distances[c]) column.push_back(std::log(v));
        const auto [lo, hi] = std::minmax_element(column.begin(), column.end());
        // A constant column would be a multiple of the column of ones, leaving the normal
        // equations singular.
        QV_CHECK(require(0 < *hi - *lo, "masses and distances must vary across the pairs"));
    }
    const double mean = exact_sum(flows) / static_cast<double>(n);
    // The fit starts at ln(mean), so the mean must be positive.
    QV_CHECK(require(0 < mean, "the flows must not all be zero"));

    // Fisher scoring from the constant-only model: each pass solves
    // (X' W X) b = X' W z with W = diag(mu) and z = eta + (T - mu)/mu.
    std::array<double, 4> b = {std::log(mean), 0.0, 0.0, 0.0};
    double change = std::numeric_limits<double>::infinity();
    std::vector<double> mu(n), z(n), terms(n);
    std::vector<std::vector<double>> A(4, std::vector<double>(4));
    std::vector<double> r(4);
    for (int pass = 0; pass < 100; ++pass) {
        QV_CHECK(charge_steps(static_cast<std::uint64_t>(n) * 60 + 100));
        for (std::size_t i = 0; i < n; ++i) {
            const double eta = fsum({b[0] * X[0][i], b[1] * X[1][i], b[2] * X[2][i], b[3] * X[3][i]});
            QV_TRY(mu[i], checked_exp(eta));
            if (mu[i] == 0.0) return qv::zero_division_error();
            // In the first pass every mu is about the mean: with a mean of 4, a flow of 6 gives z
            // = ln 4 + 0.5, about 1.886.
            z[i] = eta + (flows[i] - mu[i]) / mu[i];
        }
        for (std::size_t j = 0; j < 4; ++j) {
            for (std::size_t k = 0; k < 4; ++k) {
                for (std::size_t i = 0; i < n; ++i) terms[i] = (mu[i] * X[j][i]) * X[k][i];
                A[j][k] = exact_sum(terms);
            }
            for (std::size_t i = 0; i < n; ++i) terms[i] = (mu[i] * X[j][i]) * z[i];
            r[j] = exact_sum(terms);
        }
        // The solution is the whole new coefficient vector, not an increment, because z already
        // contains eta.
        QV_TRY(std::vector<double> next, solve_least_squares(A, r));
        change = 0.0;
        for (std::size_t k = 0; k < 4; ++k) {
            const double step = std::fabs(next[k] - b[k]);
            // After a NaN, step > change is false for the remaining coefficients, so the NaN is
            // kept and fails both convergence tests.
            if (std::isnan(step) || step > change) change = step;  // a NaN step never converges
        }
        std::copy(next.begin(), next.end(), b.begin());
        if (change < 1e-14 * std::max(1.0, largest_magnitude(b))) break;
    }
    // Rounding can keep the change above the tight limit for all 100 passes, so a looser one
    // decides: with a largest coefficient of 5, the loop stops below 5e-14 and the result is
    // accepted below 5e-9.
    QV_CHECK(require(change < 1e-9 * std::max(1.0, largest_magnitude(b)), "the Poisson fit did not converge"));
    QV_TRY(double k, checked_exp(b[0]));
    // The model has d^-gamma, so a fitted slope of -1.8 on ln d is returned as gamma 1.8.
    return rounded_float_dict({{"k", k}, {"alpha", b[1]}, {"beta", b[2]}, {"gamma", -b[3]}});
}

}  // namespace geo

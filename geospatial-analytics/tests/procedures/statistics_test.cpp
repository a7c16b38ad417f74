// The shared routines of the spatial statistics called directly: the order
// in which a weights matrix is checked, the observation check, the Cliff-Ord
// sums, and the bodies' behaviour where the engine's reading does not reach
// (a direct call with too few values, the working precision, coordinates at
// projected magnitudes).
#include "geospatial-analytics/src/procedures/statistics/autocorrelation.hpp"
#include "geospatial-analytics/src/procedures/statistics/spatial_weights.hpp"
#include "geospatial-analytics/src/procedures/statistics/trend_surface.hpp"
#include "geospatial-analytics/src/procedures/statistics/variogram.hpp"
#include "geospatial-analytics/src/procedures/statistics/weights.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "qv-engine/src/py/mp_number.hpp"

#include "geospatial-analytics/tests/procedures/body_results.hpp"

#include <cmath>
#include <vector>

namespace {

using namespace body_results;

qv::PyValue list(std::initializer_list<double> xs) { return qv::py_float_list(std::vector<double>(xs)); }
qv::PyValue matrix(std::initializer_list<std::initializer_list<double>> rows) {
    std::vector<qv::PyValue> out;
    for (auto r : rows) out.push_back(list(r));
    return qv::py_list(std::move(out));
}

using Rows = std::vector<std::vector<double>>;

// The check of W as runtime lists and as the request's doubles: both forms
// give one outcome, which is returned.
std::string weights_outcome(const Rows& W, std::size_t n, bool binary = false, bool symmetric = false,
                            bool islands = false) {
    std::vector<qv::PyValue> rows;
    for (const auto& r : W) rows.push_back(qv::float_list_value_new(r.data(), r.size()));
    const std::string as_values =
        outcome(geo::check_weights_matrix(qv::list_value_new(std::move(rows)), n, "none", binary, symmetric, islands));
    const std::string as_doubles = outcome(geo::check_weights_matrix(geo::FloatRows(W), n, "none", binary, symmetric, islands));
    EXPECT_EQ(as_values, as_doubles);
    return as_doubles;
}

TEST(WeightsMatrixCheck, FirstFailureInRowOrderWins) {
    const double nan = std::nan("");
    struct Case {
        Rows W;
        const char* message;
    } cases[] = {
        {{{0, 1}, {1, 0}, {0, 0}}, "the weights matrix must be 3 x 3 (one row and column per observation)"},
        {{{0, 1, 1}, {1, 0}, {1, 1, 0}}, "the weights matrix must be 3 x 3 (one row and column per observation)"},
        // The diagonal of a row comes before its entries; rows go in order.
        {{{1, -1, 0}, {1, 0, 1}, {0, 1, 0}}, "the weights matrix must have a zero diagonal"},
        {{{0, -1, 1}, {1, 1, 1}, {0, 1, 0}}, "weights must be zero or positive"},
        {{{nan, 1, 1}, {1, 0, 1}, {1, 1, 0}}, "the weights matrix must have a zero diagonal"},
        {{{0, nan, 1}, {1, 0, 1}, {1, 1, 0}}, "each weight must be a finite number"},
        // Within a row the first failing weight names its first failed test.
        {{{0, 2, INFINITY}, {1, 0, 1}, {1, 1, 0}}, "the weights must be binary (0 or 1)"},
        {{{0, 1, -INFINITY}, {1, 0, 1}, {1, 1, 0}}, "each weight must be a finite number"},
        {{{-0.0, 1, 0}, {1, 0, 1}, {0, 1, 0}}, "ok"},
        {{{0, 1, 0}, {1, 0, 1}, {0, 0, 0}}, "every observation needs at least one neighbour (no islands)"},
    };
    for (const Case& c : cases) EXPECT_EQ(weights_outcome(c.W, 3, c.W[0][1] == 2), c.message);

    EXPECT_EQ(weights_outcome({{0, 0.5}, {1, 0}}, 2, true), "the weights must be binary (0 or 1)");
    EXPECT_EQ(weights_outcome({{0, 1}, {1 + 1e-15, 0}}, 2, false, true), "the weights matrix must be symmetric");
    EXPECT_EQ(weights_outcome({{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}, 3, true, true, true), "ok");
    EXPECT_EQ(weights_outcome({{0}}, 1), "every observation needs at least one neighbour (no islands)");

    auto row = geo::check_weights_matrix(matrix({{0, 1, 3}, {1, 0, 1}, {1, 1, 0}}), 3, "row", false, false, false);
    ASSERT_TRUE(row.ok());
    EXPECT_EQ(row.value().w[0], 0.0);
    EXPECT_EQ(row.value().w[1], 0.25);
    EXPECT_EQ(row.value().w[2], 0.75);
}

TEST(Observations, CountFinitenessAndSpread) {
    // Both forms, runtime list and the request's doubles, give one outcome.
    auto observations = [](std::vector<double> ys) {
        const std::string as_values = outcome(geo::check_observations(qv::float_list_value_new(ys.data(), ys.size()), 4));
        const std::string as_doubles = outcome(geo::check_observations(geo::FloatList(ys), 4));
        EXPECT_EQ(as_values, as_doubles);
        return as_doubles;
    };
    EXPECT_EQ(observations({1, 2, std::nan("")}), "give at least 4 observations");
    EXPECT_EQ(observations({1, 2, INFINITY, 4}), "each value must be a finite number");
    EXPECT_EQ(observations({5, 5, 5, 5}), "the values must not all be equal");
    EXPECT_EQ(observations({5, 5, 5, 5.5}), "ok");
    // Squared deviations that underflow count as no spread.
    EXPECT_EQ(observations({0, 1e-170, 0, 0}), "the values must not all be equal");
    EXPECT_EQ(observations({0, 1e-150, 0, 0}), "ok");
}

// The item checks over the request's doubles give the runtime forms' outcome
// for each list (the first failing item names the test it failed).
TEST(ItemChecks, DoubleFormsMatchTheRuntimeForms) {
    const std::vector<std::vector<double>> lists = {
        {1, 2.5}, {0, 1}, {-0.0, 1}, {1, -1e-300}, {1, INFINITY}, {-INFINITY, 1}, {std::nan(""), 1}, {}};
    for (const std::vector<double>& xs : lists) {
        const qv::PyValue values = qv::float_list_value_new(xs.data(), xs.size());
        EXPECT_EQ(outcome(geo::check_finite_items("each value", geo::FloatList(xs))),
                  outcome(geo::check_finite_items("each value", values)));
        EXPECT_EQ(outcome(geo::check_positive_items("each total", geo::FloatList(xs))),
                  outcome(geo::check_positive_items("each total", values)));
        EXPECT_EQ(outcome(geo::check_nonnegative_items("each count", geo::FloatList(xs))),
                  outcome(geo::check_nonnegative_items("each count", values)));
    }
    EXPECT_EQ(outcome(geo::check_positive_items("each total", geo::FloatList(lists[1]))),
              "each total must be a positive number");
}

TEST(CliffOrdSums, SymmetricAndAsymmetricPairs) {
    auto sums = [](qv::PyValue W) {
        auto V = geo::check_weights_matrix(W, 2, "none", false, false, true);
        return geo::weights_s0_s1_s2(V.value()).value();
    };
    geo::CliffOrdSums s = sums(matrix({{0, 1}, {1, 0}}));
    EXPECT_EQ(s.S0, 2.0);
    EXPECT_EQ(s.S1, 4.0);
    EXPECT_EQ(s.S2, 8.0);
    s = sums(matrix({{0, 1}, {0, 0}}));
    EXPECT_EQ(s.S0, 1.0);
    EXPECT_EQ(s.S1, 1.0);
    EXPECT_EQ(s.S2, 2.0);
    EXPECT_EQ(geo::normal_two_sided_p(0), 1.0);
    EXPECT_EQ(geo::normal_two_sided_p(1.96), geo::normal_two_sided_p(-1.96));
    EXPECT_LT(geo::normal_two_sided_p(1.96), 0.05);
    EXPECT_EQ(geo::normal_two_sided_p(INFINITY), 0.0);
}

// Called directly, the bodies keep their own minimum counts.
TEST(StatisticsBodies, OwnMinimumsAndChoicesBehindTheEngine) {
    const std::vector<double> three = {1, 2, 3};
    const Rows ring3_rows = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    EXPECT_EQ(outcome(geo::proc_geo_morans_i(geo::FloatList(three), geo::FloatRows(ring3_rows), S("row"))),
              "give at least 4 observations");
    const std::vector<double> two = {1, 0};
    const Rows pair_rows = {{0, 1}, {1, 0}};
    EXPECT_EQ(outcome(geo::proc_geo_join_counts(geo::FloatList(two), geo::FloatRows(pair_rows))),
              "give at least 3 observations");
    EXPECT_EQ(outcome(geo::proc_geo_spatial_lag(geo::FloatList(two), geo::FloatRows(pair_rows), S("Row"))),
              "the transform must be row or none");
    EXPECT_EQ(outcome(geo::proc_geo_trend_surface(list({0, 1, 0}), list({0, 0, 1}), list({1, 2, 3}), I(1))),
              "give more than 3 samples for an order-1 surface");
    EXPECT_EQ(outcome(geo::proc_geo_trend_surface(list({0, 1, 0}), list({0, 0, 1}), list({1, 2, 3}), I(3))),
              "the order must be 1 or 2");
    EXPECT_EQ(outcome(geo::proc_geo_variogram_model_fit(list({1, 2, 3, 4}), list({1, 2, 3, 4}), S("spherical"))),
              "the model must be exponential or gaussian");
    EXPECT_EQ(outcome(geo::proc_geo_variogram_model_fit(list({0, 2, 3, 4}), list({1, 2, 3, 4}), S("gaussian"))),
              "each lag must be a positive number");
    auto knn = geo::proc_geo_knn_weights(list({0, 1}), list({0, 0}), I(1));
    EXPECT_EQ(kind(knn, "symmetric"), "bool");
    EXPECT_EQ(num(knn, "s0"), 2.0);
}

// The fit works at 30 digits and leaves the caller's working precision as it
// found it, after a result and after a refusal.
TEST(StatisticsBodies, VariogramFitRestoresTheWorkingPrecision) {
    const std::uint64_t before = qv::mp_precision();
    auto fit = geo::proc_geo_variogram_model_fit(list({1, 2, 4, 6, 8, 12, 16, 20}),
                                                  list({1.6, 2.9, 4.6, 5.6, 6.3, 6.8, 7, 7.05}), S("exponential"));
    EXPECT_EQ(num(fit, "range"), 11.3285006727);
    EXPECT_EQ(qv::mp_precision(), before);
    auto refused = geo::proc_geo_variogram_model_fit(list({1, 2, 4, 6}), list({3, 3, 3, 3}), S("gaussian"));
    EXPECT_EQ(outcome(refused), "the fit does not determine the range");
    EXPECT_EQ(qv::mp_precision(), before);
}

// Fifty samples at UTM magnitudes (x near 5e5 m, y near 4e6 m) on an exact
// plane: the raw normal equations look singular there; the fit recovers the
// plane and r_squared 1.
TEST(StatisticsBodies, TrendSurfaceAtProjectedCoordinates) {
    std::vector<double> x, y, z;
    for (int k = 0; k < 50; ++k) {
        x.push_back(500000.0 + 37.0 * ((k * 17) % 50));
        y.push_back(4000000.0 + 41.0 * ((k * 23) % 50) + 3.0 * k);
        z.push_back(2.0 + 0.003 * x.back() - 0.001 * y.back());
    }
    auto r = geo::proc_geo_trend_surface(qv::py_float_list(x), qv::py_float_list(y), qv::py_float_list(z), I(1));
    ASSERT_EQ(outcome(r), "ok");
    auto coefficients = qv::dict_get(r.value(), "coefficients").value().as_list().items;
    EXPECT_NEAR(coefficients[0].as_float(), 2.0, 1e-6);
    EXPECT_NEAR(coefficients[1].as_float(), 0.003, 1e-12);
    EXPECT_NEAR(coefficients[2].as_float(), -0.001, 1e-12);
    EXPECT_EQ(num(r, "r_squared"), 1.0);
}

}  // namespace

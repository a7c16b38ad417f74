// Spatial weights and observed values as the spatial statistics take them,
// and the routines every autocorrelation statistic shares: the weights check
// and transform, the check of an observed value vector, the Cliff-Ord sums
// S0, S1, S2 and the two-sided normal p-value.
//
// A weights matrix arrives as a list of n rows of n numbers; row i holds the
// weights w_ij of observation i's neighbours j. The checked matrix is kept as
// doubles, row-major, and never aliases the input.
//
//     QV_TRY(std::vector<double> ys, check_observations(y, 4));
//     QV_TRY(WeightsMatrix V, check_weights_matrix(W, ys.size(), "row", false, false, false));
//     QV_TRY(CliffOrdSums s, weights_s0_s1_s2(V));
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"
#include "geospatial-analytics/src/procedures/support/probability_tails.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

namespace geo {

// The items of a list or tuple input; Type "object has no len()" otherwise.
PyResultOf<std::vector<PyValue>> list_items(const PyValue& v);
// The items of a list input as doubles (to_float of each, in order).
PyResultOf<std::vector<double>> list_floats(const PyValue& v);

// Samples (x[i], y[i]) with the value z[i].
struct SampleSet {
    std::vector<double> x, y, z;
};
// x, y and z of one length n, with minimum <= n; else the ValueError message.
PyResultOf<SampleSet> read_samples(const PyValue& x, const PyValue& y, const PyValue& z, std::size_t minimum,
                                   std::string_view message);
// The same over the request's doubles.
PyResultOf<SampleSet> read_samples(FloatList x, FloatList y, FloatList z, std::size_t minimum,
                                   std::string_view message);

struct WeightsMatrix {
    std::size_t n = 0;
    std::vector<double> w;  // row-major, n * n
    double at(std::size_t i, std::size_t j) const { return w[i * n + j]; }
    const double* row(std::size_t i) const { return w.data() + i * n; }
};

// Validates W for n observations and returns it as doubles, divided by each
// row's exact sum when transform is "row". Checks, first failure wins: the
// shape; row by row the zero diagonal, then each weight finite, not negative,
// binary (when asked) and equal to its transpose (when asked); then, unless
// islands are allowed, a positive sum in every row.
PyResultOf<WeightsMatrix> check_weights_matrix(const PyValue& W, std::size_t n, std::string_view transform,
                                               bool binary, bool symmetric, bool allow_islands);
// The same checks over the request's doubles (every weight a Float).
PyResultOf<WeightsMatrix> check_weights_matrix(FloatRows W, std::size_t n, std::string_view transform,
                                               bool binary, bool symmetric, bool allow_islands);

// At least `minimum` values, each finite, not all equal (the exact sum of the
// squared deviations from the mean above 0); the values as doubles.
PyResultOf<std::vector<double>> check_observations(const PyValue& values, std::size_t minimum);
// The same checks over the request's doubles.
PyResultOf<std::vector<double>> check_observations(FloatList values, std::size_t minimum);

struct CliffOrdSums {
    double S0;  // sum of the exact row sums
    double S1;  // 0.5 * sum over i, j of (w_ij + w_ji)^2
    double S2;  // sum over i of (row sum i + column sum i)^2
};
PyResultOf<CliffOrdSums> weights_s0_s1_s2(const WeightsMatrix& W);

// Both members of each point pair compared by value: true when no two of the
// n points (x[i], y[i]) coincide.
bool points_distinct(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace geo

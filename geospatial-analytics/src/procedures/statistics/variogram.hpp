// The empirical semivariogram of sampled values and the fit of an
// exponential or Gaussian model to it. The classical estimator is
// G. Matheron's (1962): gamma(bin) = sum (z_i - z_j)^2 / (2 N(bin)) over the
// pairs whose separation falls in the bin.
//
// The fit is a variable projection: at a fixed range a the nugget and the
// partial sill are the least-squares intercept and slope of gamma on the
// shape values f(h; a), and the range is the root of d SSE / da, found by a
// logarithmic grid, bisection in doubles and a final bisection at 30 digits.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// Body of geo_empirical_semivariogram: gamma and the pair count of each bin
// [e_k, e_k+1).
PyResult proc_geo_empirical_semivariogram(const PyValue& x, const PyValue& y, const PyValue& z,
                                          const PyValue& bin_edges);
// Body of geo_variogram_model_fit: nugget, partial sill, range and sill.
PyResult proc_geo_variogram_model_fit(const PyValue& h, const PyValue& gamma, const PyValue& model);

}  // namespace geo

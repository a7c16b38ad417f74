// The size and density of settlements: the rank-size rule P_r = P_1 r^-q
// (G. K. Zipf, "Human Behavior and the Principle of Least Effort", 1949) and
// Clark's negative exponential density D(r) = D0 e^(-b r) (C. Clark, "Urban
// population densities", J. Royal Statistical Society A 114, 1951), both
// fitted as least-squares straight lines on logarithms.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// q, P1_fit, r_squared, primacy.
PyResult proc_geo_rank_size_rule(const PyValue& populations);
// D0, b, r_squared, half_distance (None unless the density falls).
PyResult proc_geo_density_gradient(const PyValue& r, const PyValue& D);

}  // namespace geo

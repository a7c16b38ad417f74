// Spatial lag and the autocorrelation statistics of one variable under a
// spatial weights matrix: global Moran's I (Cliff-Ord moments under
// normality and randomisation), local Moran's I with the scatterplot
// quadrants, bivariate Moran's I, Geary's C and the join counts of a binary
// map. After A. D. Cliff and J. K. Ord, "Spatial Processes" (1981), ch. 1-2,
// and L. Anselin, "Local indicators of spatial association" (1995).
//
// Notation: n observations y_i, z_i = y_i - mean, w_ij the checked (and,
// where asked, row-standardised) weights, S0, S1, S2 their Cliff-Ord sums.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// Body of geo_spatial_lag: lag_i = sum_j w_ij y_j.
PyResult proc_geo_spatial_lag(FloatList y, FloatRows W, const PyValue& transform);
// Body of geo_morans_i: I, EI and the two sets of moments, z-scores and p-values.
PyResult proc_geo_morans_i(FloatList y, FloatRows W, const PyValue& transform);
// Body of geo_local_morans_i: I_i = (n - 1) z_i lag_i / sum z^2 and the quadrant codes.
PyResult proc_geo_local_morans_i(FloatList y, FloatRows W);
// Body of geo_bivariate_morans_i: sum_i zx_i (W zy)_i / (n - 1) on standardised variables.
PyResult proc_geo_bivariate_morans_i(FloatList x, FloatList y, FloatRows W);
// Body of geo_gearys_c: C with its variances and z-scores under both hypotheses.
PyResult proc_geo_gearys_c(FloatList y, FloatRows W, const PyValue& transform);
// Body of geo_join_counts: black-black, black-white and white-white joins.
PyResult proc_geo_join_counts(FloatList y, FloatRows W);

}  // namespace geo

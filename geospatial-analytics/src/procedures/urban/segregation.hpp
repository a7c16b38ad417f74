// Residential segregation of one group across areal units (census tracts),
// after D. S. Massey and N. A. Denton, "The dimensions of residential
// segregation", Social Forces 67 (1988): exposure (isolation xPx,
// interaction xPy, correlation ratio eta^2) and evenness (dissimilarity D,
// Gini G, Theil's entropy index H).
//
// Notation: x_i the group count and t_i the total of unit i, X and T their
// totals, P = X/T the group's share, p_i = x_i/t_i the share in unit i,
// E(s) = -(s ln s + (1 - s) ln(1 - s)) the entropy of a share.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <vector>

namespace geo {

struct ArealUnits {
    std::vector<double> x;
    std::vector<double> t;
    double X = 0.0;
    double T = 0.0;
    double P = 0.0;  // strictly between 0 and 1
};

// At least 2 units of equal lists; per unit in order: the count zero or
// positive, the total positive, the count at most the total; then the group
// present but not the whole population.
PyResultOf<ArealUnits> check_areal_units(FloatList x, FloatList t);

// The sum over unordered pairs i < j of t_i t_j |p_i - p_j| (the pair term of
// the Gini index) to within about 2^-100 and then rounded, in n log n
// steps. t and p of one length, t finite and positive.
double unordered_pair_sum(const std::vector<double>& t, const std::vector<double>& p);

// isolation, exposure, correlation_ratio.
PyResult proc_geo_segregation_exposure(FloatList x, FloatList t);
// dissimilarity, gini, theil_h.
PyResult proc_geo_segregation_evenness(FloatList x, FloatList t);

}  // namespace geo

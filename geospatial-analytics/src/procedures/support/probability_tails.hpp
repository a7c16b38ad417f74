// Upper-tail probabilities of the test statistics: the two-sided normal
// p-value of a z-score and the chi-square survival function.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <cstdint>

namespace geo {

// erfc(|z| / sqrt 2): the probability of a standard normal at least |z| from 0.
double normal_two_sided_p(double z);

// P(X > chi2) for X chi-square with df degrees of freedom: the regularized
// upper incomplete gamma Q(df / 2, chi2 / 2), taken from the multiprecision
// module's gammainc (exactly 1.0 at chi2 = 0). Errors of the module call are
// returned unchanged.
PyResultOf<double> chi_square_upper_tail(double chi2, std::int64_t df);

}  // namespace geo

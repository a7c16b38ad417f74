/*
 * Computes tail probabilities, the normal one with the standard erfc and the chi-square one
 * through a multiprecision call.
 */
#include "geospatial-analytics/src/procedures/support/probability_tails.hpp"

#include "qv-engine/src/py/pymp.hpp"

#include <cmath>
#include <limits>

namespace geo {

double normal_two_sided_p(double z) { return std::erfc(std::fabs(z) / std::sqrt(2.0)); }

// Integrates from chi2 / 2 to infinity. For chi2 = 4 and df = 2 the arguments are 1 and 2, giving
// exp(-2), about 0.135.
PyResultOf<double> chi_square_upper_tail(double chi2, std::int64_t df) {
    const double a = static_cast<double>(df) / 2.0;
    const double xh = chi2 / 2.0;
    const PyValue args[] = {PyValue::from_float(a), PyValue::from_float(xh),
                            PyValue::from_float(std::numeric_limits<double>::infinity())};
    const qv::KwArg kwargs[] = {{"regularized", PyValue::from_bool(true)}};
    QV_TRY(PyValue q, qv::mpmath_call("gammainc", args, 3, kwargs, 1));
    return qv::to_float(q);
}

}  // namespace geo

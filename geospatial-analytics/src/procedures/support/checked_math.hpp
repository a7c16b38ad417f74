// math.exp and float ** float as the runtime gives them: a finite argument
// whose result leaves the float range is the Overflow error, not infinity.
#pragma once

#include "qv-engine/src/py/facade.hpp"

#include <cmath>

namespace geo {

inline qv::PyResultOf<double> checked_exp(double x) {
    const double r = std::exp(x);
    if (std::isinf(r) && std::isfinite(x)) return qv::overflow_error();
    return r;
}

inline qv::PyResultOf<double> float_power(double x, double y) {
    const double r = std::pow(x, y);
    if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) return qv::overflow_error();
    return r;
}

}  // namespace geo

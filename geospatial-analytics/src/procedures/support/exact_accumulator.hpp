// An exactly rounded running sum: the terms are added one at a time into
// non-overlapping partials (Shewchuk, "Adaptive precision floating-point
// arithmetic and fast robust geometric predicates", Discrete Comput. Geom.
// 18, 1997), so a sum of very many terms needs no list of them; value() is
// math.fsum of every term added so far. Finite terms only.
#pragma once

#include "qv-engine/src/py/pymath_core.hpp"

#include <cmath>
#include <vector>

namespace geo {

class ExactAccumulator {
public:
    void add(double x) {
        std::size_t kept = 0;
        for (double y : partials_) {
            if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
            const double hi = x + y;
            const double lo = y - (hi - x);
            if (lo != 0.0) partials_[kept++] = lo;
            x = hi;
        }
        partials_.resize(kept);
        partials_.push_back(x);
    }

    // The partials sum exactly to the total, so their correctly rounded sum
    // is that of the terms.
    double value() const { return qv::fsum_doubles(partials_); }

private:
    std::vector<double> partials_;
};

}  // namespace geo

// Small double-level maths shared by the bodies: norm, rounding, exact sums.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <initializer_list>
#include <span>

namespace geo {

// rounds it.
double hypot2(double x, double y);
// Nearest integer, a half going to the even one (the runtime's round()).
double round_half_even(double x);
// math.fsum: the exactly rounded sum, whatever the order of the terms. A
// compensated sum with an error bound answers when the bound proves its
// rounding; the rare undecided sum goes to qv::fsum_doubles.
double exact_sum(std::span<const double> xs);
double fsum(std::initializer_list<double> xs);

}  // namespace geo

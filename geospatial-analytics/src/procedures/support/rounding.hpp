// Output rounding to twelve significant digits.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace geo {

// float(format(x, ".12g")): 0.1 + 0.2 gives 0.3; zeros give +0.0; infinities
// and NaN pass through.
double round_significant_12(double x);
// Bool, str, None and integers unchanged; lists and tuples as new lists tidied
// at every depth; numbers equal to 0 give 0.0; other non-numbers fail with
// Type "a number is required".
PyResult round_significant_12(const PyValue& x);
// A new dict with the same keys in order, each value tidied.
PyResult round_dict_significant_12(const PyValue& d);
// The output dict of a body whose outputs are all Floats, each tidied.
PyValue rounded_float_dict(std::initializer_list<std::pair<std::string_view, double>> entries);
// A new list of Floats, each tidied.
PyValue rounded_float_list(const std::vector<double>& xs);

}  // namespace geo

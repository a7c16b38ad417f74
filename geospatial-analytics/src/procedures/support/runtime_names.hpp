// The runtime names every procedure support file and body speaks in: values,
// results and statuses, and the QV_TRY / QV_CHECK facade over them.
#pragma once

#include "geospatial-analytics/src/procedures/support/exact_arithmetic.hpp"
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/pymath_core.hpp"

#include <span>
#include <vector>

namespace geo {

using qv::PyError;
using qv::PyResult;
using qv::PyResultOf;
using qv::PyStatus;
using qv::PyValue;

// A list of numbers as a body that only reads it takes it: the request's own
// doubles, in order, with no runtime value made per item. Both runs of a
// procedure read the same doubles, and neither can change them.
using FloatList = std::span<const double>;
// A matrix of numbers read the same way: its rows as the request gives them.
using FloatRows = std::span<const std::vector<double>>;

}  // namespace geo

// The runtime names every procedure support file and body speaks in: values,
// results and statuses, and the QV_TRY / QV_CHECK facade over them.
#pragma once

#include "geospatial-analytics/src/procedures/support/exact_arithmetic.hpp"
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/pymath_core.hpp"

namespace geo {

using qv::PyError;
using qv::PyResult;
using qv::PyResultOf;
using qv::PyStatus;
using qv::PyValue;

}  // namespace geo

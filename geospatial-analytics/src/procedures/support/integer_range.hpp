// Integer ranges as the runtime's range() gives them.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <cstdint>
#include <vector>

namespace geo {

// start, start + step, ... while below stop (step > 0) or above stop
// (step < 0); empty for step 0.
std::vector<std::int64_t> integer_range(std::int64_t step, std::int64_t start, std::int64_t stop);
// The same as runtime Ints.
std::vector<PyValue> range_to_list(std::int64_t step, std::int64_t start, std::int64_t stop);

}  // namespace geo

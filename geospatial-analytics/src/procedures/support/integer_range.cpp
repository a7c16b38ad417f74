/*
 * Lists the values of a half-open integer range in either direction, as plain integers or as
 * runtime Ints.
 */
#include "geospatial-analytics/src/procedures/support/integer_range.hpp"

namespace geo {

// The step comes first among the arguments. For step 3, start 0, stop 10 the values are 0, 3, 6
// and 9; at 9 the distance left, 1, is no more than 3, so the loop ends there.
std::vector<std::int64_t> integer_range(std::int64_t step, std::int64_t start, std::int64_t stop) {
    std::vector<std::int64_t> out;
    if (step > 0) {
        for (std::int64_t v = start; v < stop; v += step) {
            out.push_back(v);
            if (stop - v <= step) break;  // the next value would reach stop (or overflow)
        }
    } else if (step < 0) {
        for (std::int64_t v = start; v > stop; v += step) {
            out.push_back(v);
            if (v - stop <= -step) break;
        }
    }
    return out;
}

std::vector<PyValue> range_to_list(std::int64_t step, std::int64_t start, std::int64_t stop) {
    std::vector<PyValue> out;
    for (std::int64_t v : integer_range(step, start, stop)) out.push_back(PyValue::from_int(v));
    return out;
}

}  // namespace geo

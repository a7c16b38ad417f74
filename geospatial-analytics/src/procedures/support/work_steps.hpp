// Work steps charged for stretches of double arithmetic.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <cstdint>

namespace geo {

// Counts n steps of the thread's work limit at once: the runtime operations
// (+, -, *, /, <, <=) that a stretch of double arithmetic stands for, so a
// governed run is cut off by computation done on doubles as by computation
// done on runtime values. Past the limit: Unsupported "work limit".
inline PyStatus charge_steps(std::uint64_t n) {
    qv::WorkLimitState& w = qv::work_limit_state();
    w.work_steps += n;
    if (w.work_steps > w.work_limit) [[unlikely]] {
        w.work_limit_hit = true;
        return qv::unsupported_error("work limit");
    }
    return qv::py_ok();
}

}  // namespace geo

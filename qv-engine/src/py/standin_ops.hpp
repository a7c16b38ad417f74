// Temporary stand-in for the arithmetic operators, the work limit and the
// order operators until they land in this branch: the same declarations, a
// reduced body. Delete this file and its source when arith.hpp and
// order_ops.hpp are merged.
#pragma once

#include "qv-engine/src/py/value.hpp"

#include <cstdint>
#include <limits>

namespace qv {

struct WorkLimitState {
    std::uint64_t work_steps = 0;
    std::uint64_t work_limit = std::numeric_limits<std::uint64_t>::max();
    bool work_limit_hit = false;
};

inline WorkLimitState& work_limit_state() {
    thread_local WorkLimitState state;
    return state;
}

inline PyStatus work_step() {
    WorkLimitState& w = work_limit_state();
    ++w.work_steps;
    if (w.work_steps > w.work_limit) [[unlikely]] {
        w.work_limit_hit = true;
        return unsupported_error("work limit");
    }
    return py_ok();
}

PyResult value_add(const PyValue& a, const PyValue& b);
PyResult value_lt(const PyValue& a, const PyValue& b);
PyResult value_le(const PyValue& a, const PyValue& b);

}  // namespace qv

// Module constants of procedure code, one per thread.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// A module constant of procedure code (a table, an alphabet, a list of
// nodes): built by Build() on its first read in each thread and released when
// that thread ends, so worker threads never share one. A read gives a further
// reference to the thread's value; readers must not change it.
template <PyValue (*Build)()>
PyValue module_constant() {
    thread_local const PyValue value = Build();
    return value;
}

}  // namespace geo

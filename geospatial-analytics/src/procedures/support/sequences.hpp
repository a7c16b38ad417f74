// Reading list inputs as a body receives them: a vector is a list of
// numbers, a matrix a list of row lists (tuples are read alike).
#pragma once

#include "qv-engine/src/py/facade.hpp"

#include <vector>

namespace geo {

// The items of a list or tuple, in order; Type "object has no len()" for
// any other value, as len() of it would fail.
qv::PyResultOf<std::vector<qv::PyValue>> sequence_items(const qv::PyValue& v);

// The items of each row of `rows`, row by row; the first row that is not a
// list or tuple fails as sequence_items does.
qv::PyResultOf<std::vector<std::vector<qv::PyValue>>> row_items(const std::vector<qv::PyValue>& rows);

}  // namespace geo

// The order operators < and <= of runtime values. Unlike value_cmp, which
// sorting uses, they count steps of the work limit, order sets by inclusion
// and compare an Int with a Float as doubles.
#pragma once

#include "qv-engine/src/py/value.hpp"

namespace qv {

// a < b and a <= b as Bools. Both count a step of the work limit first. Sets
// order by inclusion; among Bool, Int, BigInt and Float a pair holding a
// BigInt compares exactly and any other pair as doubles (a NaN gives false);
// every other pair goes to value_cmp.
PyResult value_lt(const PyValue& a, const PyValue& b);
PyResult value_le(const PyValue& a, const PyValue& b);

}  // namespace qv

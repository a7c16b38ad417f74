// A question that counts a unit's own values where the capability leaves
// them out ("each node's own opportunities count too").
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A doubt when the capability's assumptions exclude a unit's own values and
// the question counts them in: the answer would be another quantity.
void check_own_values(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

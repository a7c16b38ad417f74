// Two points given one role: "look angles from the hut at ... and the
// summit at ...", where the person means one of them as the observer and
// says no role of the other.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Of a capability that takes two geographic points in two roles (observer
// and target, first and second): "from" followed by two points joined by
// "and", with no word of the other role ("to", "towards", an arrow) after
// it, gives both the one role. The reading is doubted, naming both.
void check_one_role_two_points(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

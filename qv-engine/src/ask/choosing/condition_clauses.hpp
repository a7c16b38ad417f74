// A condition the question puts on the way or the result that the
// capability has no input for: a speed stated beside a capability that
// takes none ("in hours of flight at 450 knots", "a 25 km/h headwind"), a
// size set aside in a clause of condition ("with a 10 km buffer around the
// route"), or a trailing clause of condition whose words name nothing the
// capability reads, does or gives ("allowing for tides", "through the
// Panama Canal", "by great-ellipse sailing"). Answering as if it were not
// said would answer another question, so the reading is in doubt, naming it.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Runs once the inputs are collected and the leftovers weighed.
void check_condition_clauses(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

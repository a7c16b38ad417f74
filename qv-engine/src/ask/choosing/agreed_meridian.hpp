// A central meridian read as agreeing with a capability's own, weighed
// against the readings that take it as an input.
#pragma once

#include <vector>

#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// "the sinusoidal projection with central meridian 0, where does ... end
// up": a reading that reads the stated meridian as its own convention (the
// indicatrix, centred on Greenwich) gives way to a reading that fills every
// input with it as its central meridian; the meridian is then a value that
// reading could not place.
void hold_agreed_meridian_rivals_take(std::vector<CandidateReading>& readings);

}  // namespace qv

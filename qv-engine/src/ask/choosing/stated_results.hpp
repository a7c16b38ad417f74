// A reading that asks for a value the question states.
#pragma once

#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// Whether `asking` asks for a result that `stating` reads as one of its
// inputs from the question's own words ("on the 1:2,500 plan ... what's that
// on the ground?" states the scale, so it does not ask for it).
bool asks_a_stated_value(const CandidateReading& asking, const CandidateReading& stating);

}  // namespace qv

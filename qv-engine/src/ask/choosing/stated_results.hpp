// A reading that asks for a value the question states, or leaves one unread
// that another reads.
#pragma once

#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// Whether `asking` asks for a result that `stating` reads as one of its
// inputs from the question's own words ("on the 1:2,500 plan ... what's that
// on the ground?" states the scale, so it does not ask for it).
bool asks_a_stated_value(const CandidateReading& asking, const CandidateReading& stating);

// Whether `leaving` leaves a stated list unplaced (its shape fits none of
// its inputs: pairs of points where a grid is wanted) that `reading`, a
// complete reading whose result the question names, reads: the list tells
// the two apart.
bool leaves_a_list_read_by(const CandidateReading& leaving, const CandidateReading& reading);

}  // namespace qv

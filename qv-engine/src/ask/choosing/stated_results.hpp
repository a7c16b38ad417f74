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

// Whether `leaving`, a reading that names none of its results and leaves
// stated values unplaced, gives way to `reading`, a complete
// reading that places every stated value, doubts nothing and answers the
// result the question asks: the question's values and its asked result are
// the complete reading's ("On the plan 1:2.500 I measure 7,35 cm: how many
// metres in nature?" is no question for the scale, though it "measures").
bool names_no_result_beside_a_full_reading(const CandidateReading& leaving, const CandidateReading& reading);

// Whether `leaving`, an incomplete reading whose result the question does
// not ask in its own words, gives way to `reading`, a complete reading that
// answers the result the question names: "Distance from the clinic (…) to
// the hospital (…)?" asks no standard distance of a point pattern, "How
// many km from 10.2344S 30.8355W to …?" no decimal degrees.
bool answers_an_unasked_result(const CandidateReading& leaving, const CandidateReading& reading);

}  // namespace qv

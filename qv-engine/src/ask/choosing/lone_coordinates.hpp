// A latitude read without its longitude (or the other way round) while the
// question's numbers are still unplaced.
#pragma once

#include "qv-engine/src/ask/reader/reading.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// One coordinate of a point read alone, while two or more stated values
// could not be placed, is a guess: the point the question states is most
// likely among those values ("a 10-digit MGRS of 36.057932, -112.139431"
// reads 10 as the latitude). The reading already needs the other one; the
// lone one leaves the form too, so that no one completes it with a wrong value.
void leave_out_lone_coordinates(CandidateReading& r, const Procedure& procedure);

}  // namespace qv

// Values a question states twice, or in another notation than the input's,
// where both say the same: read once, the other agreeing with it.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// PROJ's latitude of the projection's centre, "lat_0=90" or "lat_0=-90",
// beside a capability that takes the pole at its centre: the north or south
// pole, read before the numbers are placed. Any other centre (an oblique
// aspect) stays unplaced, so the question is refused naming it.
void read_centre_pole(ValueReaderState& s, const ReaderContext& c);
// After the choices are read: the pole the question names in words must be
// the one its "lat_0" says, and where it names none, the latter is the pole.
void check_centre_pole(ValueReaderState& s, const ReaderContext& c);

// "+lat_ts=71 ... (true scale at 71° N)": a number left unplaced after the
// last words of a filled input's meaning, equal to the value read for it,
// restates it and is read; so does the same count before the noun a count
// input counts ("k = 3 ... its 3 nearest neighbours"). A different value
// stays unplaced.
void read_restated_values(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

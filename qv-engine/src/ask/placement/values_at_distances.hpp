// Values written with the distance from a centre they are measured at:
// "8500 at 1 km, 6100 at 2 km, 4700 at 3 km", "1 km: 12,400 per km², 3 km:
// 8,900, 5 km: 6,100".
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A capability that takes a list of distances and one other list takes the
// pairs' distances and values (three pairs at least, every distance in one
// unit of length).
void read_values_at_distances(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

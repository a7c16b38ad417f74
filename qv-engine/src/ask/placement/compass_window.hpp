// A 3 x 3 window of heights written by compass labels.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "NW 812, N 815, NE 820 / W 809, centre 813, E 818 / SW 805, S 807, SE 811"
// fills the capability's window, rows from the north.
void read_compass_window(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

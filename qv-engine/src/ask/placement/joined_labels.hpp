// One value stated for two inputs named together: "false easting and
// northing 0", "false easting/northing 0", "false easting and false
// northing: 0 m", "false easting and northing 700 km and 6600 km".
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Fills both inputs with the value, or with one value each in the order the
// label names them ("700000 / 6600000 m"), when each half of the joined label heads
// one open input of the same kind (the second half may leave out the words
// it shares with the first: "northing" of "false easting and northing") and
// the value is the only one after the label.
void read_joined_labels(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

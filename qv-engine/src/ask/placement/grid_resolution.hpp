// The cell size of an elevation grid a capability reads without one:
// "SRTM 30 m window", "a 10 m DEM". The terrain ruggedness of a window
// compares heights only, so its cells' size changes nothing; the size is
// set aside and said. A capability that takes a cell size reads it as its
// input instead.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void set_aside_grid_resolution(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

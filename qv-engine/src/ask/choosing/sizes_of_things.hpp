// A value said of the answer ("my teacher says the answer is 1 km") read as
// an input is refused the same way.
// A size the words say is another thing's ("the window covers 90 m", "the
// DEM tile is 10 km wide") placed in an input of its kind that measures
// something else (a cell's side): the two are tied only by facts the
// question does not give (how many cells the window has), so the reading
// is in doubt, naming both.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Runs once the inputs are collected.
void check_sizes_of_things(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

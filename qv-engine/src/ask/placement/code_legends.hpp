// The legend of a result's codes that a question writes out: the D8 codes
// "1/2/4/8/16/32/64/128 (1 = east, going clockwise)" or "E = 1, SE = 2, ...
// NE = 128", and "0 for a cell with no lower neighbour". A legend that
// matches the capability's own codes states no values; one that differs
// would be answered in codes the question does not use, and is doubted.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void read_code_legends(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

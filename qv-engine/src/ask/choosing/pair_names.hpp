// The names a pair is given in brackets after it ("(2, 1) (x, y)") say what
// its numbers are: each must name an input of the capability, or the pair's
// order is not this capability's and the reading is doubted.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_pair_names(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

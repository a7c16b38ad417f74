// A value said to hold for one case and then contrasted with the case in
// hand ("k = 0.13 for light, but this is a radio link") is not the value of
// this question: the reading is doubted naming it.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_contrasted_values(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

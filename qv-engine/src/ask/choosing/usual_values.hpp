// An input whose meaning gives its usual value ("SAVI soil adjustment
// factor (0.5 is usual)"), left open by a question that asks only for
// results that do not use it ("NDVI and EVI"), is taken at that value and
// the answer says so.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void assume_usual_values(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

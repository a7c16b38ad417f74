// Checks of what the question asks for: the target output and the asked
// quantity.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_target_output(ValueReaderState& s, const ReaderContext& c);
void check_asked_quantity(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

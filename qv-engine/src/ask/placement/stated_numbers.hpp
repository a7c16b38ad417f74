// The stated numbers and quantities placed on the inputs their words fit.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void place_stated_numbers(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

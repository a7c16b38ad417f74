// Values stated by their symbols.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void read_symbol_values(ValueReaderState& s, const ReaderContext& c);  // symbol = value

}  // namespace qv

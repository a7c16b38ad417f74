// Values stated as a call.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// keyword arguments of a call, PROJ parameters, a point with its order stated
void read_call_values(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

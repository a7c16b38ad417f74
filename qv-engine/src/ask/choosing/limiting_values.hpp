// Values set aside that limit what is computed.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A value no input takes is context, unless the words beside it make it a
// limit on the data or the method: "only the 3 nearest gauges", "within a
// 5 km search radius", "a cutoff of 10". Set aside, it would be answered
// without the limit; the reading is doubted.
void check_limiting_values(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

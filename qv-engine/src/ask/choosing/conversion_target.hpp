// The form a conversion is asked into, beside what the capability gives.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "Convert 52 grad to decimal degrees": the words after a conversion's "to",
// "into", "in" or "as" name the result wanted. Where two of them, side by
// side, name what one of the capability's inputs takes ("decimal degrees")
// and no output's meaning holds them, the capability converts the other way
// and the reading is doubted.
void check_conversion_target(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

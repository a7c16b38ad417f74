// Questions a capability reads completely but cannot answer: whether a
// result is significant, where it gives no test of it; a result bound to an
// origin, asked "between" two points with neither named the origin.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_unanswerable_question(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

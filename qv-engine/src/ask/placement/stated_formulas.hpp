// Formulas a question writes out.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Formulas written out: in the capability's own symbols, or stating a
// convention the capability's definition differs from (said in a note).
void read_stated_formulas(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

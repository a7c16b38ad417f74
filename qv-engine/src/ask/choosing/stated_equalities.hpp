// A relation stated between two quantities in words, with no value
// ("diagonal distance equal to the cell size"), says how the capability is
// to compute, which no input carries: the reading is doubted naming it.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_stated_equalities(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

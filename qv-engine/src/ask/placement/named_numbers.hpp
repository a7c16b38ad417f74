// Numbers named by their role, and counts that state no value.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// nodes by role, orders written as ordinals, square grids
void read_named_numbers(ValueReaderState& s, const ReaderContext& c);
// a count of a stated list's items ("4 neighbourhoods") states no value
void skip_list_counts(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

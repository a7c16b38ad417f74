// Lists the question states, collected and then placed into list inputs.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Values after the numbers of their areas ("0: 210, 1: 340, 2: 95") for a
// capability of values and weights between them, read before any reader of
// a value after a colon takes the first.
void read_numbered_values(ValueReaderState& s, const ReaderContext& c);
void collect_stated_lists(ValueReaderState& s, const ReaderContext& c);
void place_stated_lists(ValueReaderState& s, const ReaderContext& c);
// Points the question names to leave out ("exclude D") that no reader left
// out: a doubt, since the values read would hold them.
void check_left_out_points(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

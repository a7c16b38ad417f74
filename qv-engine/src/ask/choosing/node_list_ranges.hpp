// The nodes a list of values is said to be for.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A capability reads a list with a value for every node as the values of
// nodes 0, 1, ... in order. A question that labels the list with other
// nodes ("households per node 1-6: ...", "nodes 0-6:" before six values)
// numbers its nodes otherwise or counts them otherwise; the reading is
// doubted.
void check_node_list_ranges(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

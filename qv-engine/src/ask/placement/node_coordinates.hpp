// The coordinates of a network's nodes written after their numbers: "0 (0,0),
// 1 (3,4), 2 (6,0)", "0: (0, 0); 1: (400, 0)".
#pragma once

#include <cstddef>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The number of node `node` as written before what is said of it: digits
// alone ("3", not "3.0").
bool is_node_label(const Token& t, std::size_t node);

// The capability's one matrix of the x and y of nodes 0 .. n-1 takes the
// pairs written after the nodes 0, 1, 2 ... in order, when they are every
// node of the stated network (`nodes`, 0 when it is not known).
void read_node_coordinates(ValueReaderState& s, const ReaderContext& c, std::size_t nodes);

}  // namespace qv

// What a network question says of its nodes and edges beside the network
// itself: the names of its numbered nodes ("0 Leeds, 1 Doncaster") and an
// edge it says is closed ("the bridge (2-3) is closed").
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "Hub numbers: 0 Leeds, 1 Doncaster, 2 Lincoln": every node 0 .. n-1 of the
// stated network named in order, once each. Their numbers name the nodes and
// state no value; the answer keeps the numbers, and the names are said.
void read_node_legend(ValueReaderState& s, const ReaderContext& c, std::size_t nodes);

// "The bridge (2-3) is closed": an edge written alone beside a word of
// closing. One the stated edges leave out is the network as stated, and is
// said; one they hold would be closed and open at once, and is doubted.
void read_closed_edges(ValueReaderState& s, const ReaderContext& c, const std::string& edges);

}  // namespace qv

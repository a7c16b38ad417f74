// What a network question says of its nodes and edges beside the network
// itself: the names of its numbered nodes ("0 Leeds, 1 Doncaster") and an
// edge it says is closed ("the bridge (2-3) is closed").
#pragma once

#include "qv-engine/src/ask/notation/pasted_edges.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The network's nodes as the person names them: nodes named by words ("A-B
// 4 km") are numbered 0 .. n-1 in the order they first appear, and nodes
// numbered 1 .. n are read as 0 .. n-1 (the edges' text rewritten). Either
// way the names are kept for the nodes the question names again, and said.
void name_network_nodes(ValueReaderState& s, WrittenEdges& w);

// The nodes the question names again by the person's names, over a network
// whose nodes are named (or numbered from 1): "stations A to E" names every
// node; "a crew at A", "from Kibera", "from cabinet 1" is the capability's
// one node. A node input that another reader fills from a number is doubted:
// that number is the person's, not the network's.
void read_named_nodes(ValueReaderState& s, const ReaderContext& c);
// Only the ranges of every node ("stations A to E"), read with the edges,
// before any reader of labelled values takes "E: 10" of "demand per node A
// to E: 10; 20; ...".
void read_every_named_node(ValueReaderState& s, const ReaderContext& c);
void check_named_node_inputs(ValueReaderState& s, const ReaderContext& c);

// "nodes A, B, C, D = 0, 1, 2, 3": the person's names set beside numbers,
// one each. Numbers from 0 or from 1 in the order the reader numbers the
// names are read and said; any other numbering is doubted.
void read_node_numbering(ValueReaderState& s, const ReaderContext& c);

// "Hub numbers: 0 Leeds, 1 Doncaster, 2 Lincoln": every node 0 .. n-1 of the
// stated network named in order, once each. Their numbers name the nodes and
// state no value; the answer keeps the numbers, and the names are said.
void read_node_legend(ValueReaderState& s, const ReaderContext& c, std::size_t nodes);

// "The bridge (2-3) is closed": an edge written alone beside a word of
// closing. One the stated edges leave out is the network as stated, and is
// said; one they hold would be closed and open at once, and is doubted.
void read_closed_edges(ValueReaderState& s, const ReaderContext& c, const std::string& edges);

}  // namespace qv

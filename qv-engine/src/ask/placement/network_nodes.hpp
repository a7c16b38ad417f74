// The nodes of a network question as people name them in prose, and the
// stated values a capability does not use.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The nodes of a network question by their role: enumerations, sets of
// nodes with their values, lone nodes, the count of facilities and a limit.
void read_network_nodes(ValueReaderState& s, const ReaderContext& c);
// Values the question states that the capability does not use by its
// definition, each with the note that says so (after the inputs are collected).
void note_unused_values(ValueReaderState& s, const ReaderContext& c);

// Whether an input's meaning names nodes ("source node", "candidate nodes").
bool meaning_names_nodes(const ProcedureInput& in);
// Whether it is a list with an entry for every node ("population at nodes 0 .. n-1").
bool lists_every_node(const ProcedureInput& in);

// The text of the network's edges as read ("0-1 1.2; 1-2 0.8"), or empty.
std::string filled_edges_text(const Procedure& p, const FilledInputs& filled);

// The tokens of each edge of such a text, in order: "0", "-", "1", "1.2".
std::vector<std::vector<Token>> edge_tokens(std::string_view edges);

}  // namespace qv

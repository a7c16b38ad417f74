// Links said to run one way, where the capability reads them both ways.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A capability whose network is undirected reads every link both ways. A
// question that says its links, or some of them, are one-way or directed
// asks for routes the capability does not find; the reading is doubted.
// A measure taken one way ("one-way latency in ms") over links each written
// with an arrow both ways ("0<->1 2.6 ms") makes no link one-way.
void check_directed_edges(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

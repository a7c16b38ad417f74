// Networks measured by their links: "count the number of links on the
// shortest route", "topological distance", "fewest hops".
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Edges stated without lengths, in a question that measures routes by the
// number of links, each count as one; a note says so.
void read_link_counts(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// "Where do the two geodesics intersect?": a question that asks where
// asks for a place, which only a capability with a result of position
// gives.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// An asking clause opened by "where" ("where do ...", "where is ...") of a
// capability none of whose results is a place (a coordinate, a point, a
// node, a cell or a zone) doubts the reading.
void check_asked_where(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// Points written as one bracketed list of pairs ("[[530, 210], [610, 260],
// ...]"): the coordinate lists of a capability that takes points as x and y.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/text/json.hpp"

namespace qv {

// Whether `list`, a list of at least two pairs of numbers, filled the first
// open pair of coordinate lists (x and y, then x1 and y1, x2 and y2). A
// capability that takes a matrix as well is left to the matrix reader.
bool place_bracketed_points(ValueReaderState& s, const ReaderContext& c, const JsonValue& list);

}  // namespace qv

// Lists labelled by the words of a coordinate pair: "x = 0, 1, 2; y = 0, 0, 0".
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A question that labels both coordinates of its points with lists ("x =
// 0, 1, 2; y = 0, 0, 0", "lat: [...], lon: [...]") states where the points
// lie. A capability that takes no coordinates has no place for them, even
// where its own values carry one of their names ("y"): both lists are left
// unplaced, so that no reader puts a coordinate in the values. A label
// alone ("y = 2, 3, 9"), or a pair the capability takes both of (x and y
// as two variables), names the capability's inputs as usual.
void leave_out_point_lists(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

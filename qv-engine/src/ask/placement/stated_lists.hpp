// Lists the question states, collected and then placed into list inputs.
#pragma once

#include <utility>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Points written as pairs on the first unfilled pair of coordinate lists
// (x and y, x1 and y1, x2 and y2, or latitudes and longitudes where the
// question places them on the earth); false when nothing fits.
bool place_point_values(ValueReaderState& s, const ReaderContext& c, const std::vector<std::pair<double, double>>& pairs);

// Values after the numbers of their areas ("0: 210, 1: 340, 2: 95") for a
// capability of values and weights between them, read before any reader of
// a value after a colon takes the first.
void read_numbered_values(ValueReaderState& s, const ReaderContext& c);
void collect_stated_lists(ValueReaderState& s, const ReaderContext& c);
void place_stated_lists(ValueReaderState& s, const ReaderContext& c);
// Points the question names to leave out ("exclude D") that no reader left
// out: a doubt, since the values read would hold them.
void check_left_out_points(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// Points of one list written in two orders: some latitude first, some
// longitude first.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The vertices of one polygon (or points of one list) lie near each other.
// Where a pair read as (latitude, longitude) lies far from the first point
// and, turned round, lies beside it ("52.51, 13.37; 13.41, 52.52"), the
// question wrote its pairs in mixed orders: the reading is doubted, naming
// the pairs, rather than measured over a shape that spans half a continent.
void check_mixed_pair_orders(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

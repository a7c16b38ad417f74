// The two latitudes that bound a cell or a band, in either order.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A capability that takes a southern and a northern latitude bounds a cell
// between them: "bounded by 55° N and 50° N" is the cell from 50 to 55. Two
// latitudes placed the other way round are taken south first. Longitudes
// keep their order, since which of two is the western one depends on the
// way round the cell goes.
void order_bounding_latitudes(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// "one degree of longitude", "a 2° span of longitude": a span between two
// meridians, with neither meridian said.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Where a capability takes two longitudes and nothing else of a meridian,
// and gives no longitude, its results are the same for any two meridians
// the span apart (the ellipsoid is the same all round its axis): the span
// is read as the second longitude, the first at 0, and said beside the
// answer. A span over 180 degrees, where the shorter arc is another one, or
// a question that also writes a longitude, stays unplaced.
void read_longitude_span(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// A unit said right after a point's coordinates ("(52.2, 0.12) in grads",
// "0.62, 2.43 (radians)") or after the asked result ("distance in zorbs"):
// the reader takes a point's coordinates only in degrees, so any other
// angle unit, or a word in a unit's place that no table knows, doubts the
// reading, naming the word. Degrees, and units of the results' quantities
// ("x and y in metres", "distance in km", "distance in AU"), read as
// before. A made-up word in brackets after a point is left alone: it is as
// often the point's name ("(moscow)").
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_units_after_points(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

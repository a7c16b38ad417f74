// A bearing asked of a capability that has none.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "Geodesic distance and initial azimuth from A to B": a capability whose
// inputs and results hold no direction of any kind (no azimuth, bearing,
// aspect or angle) answers only part of it, so the reading is doubted.
void check_asked_bearing(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// Angles measured from the zenith, given where the capability takes one
// above the horizon.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "solar zenith angle 31.7°", "30 degrees from the zenith": the angle is the
// complement of the sun's elevation. A capability that takes an elevation or
// altitude above the horizon, and says nothing of the zenith, reads such a
// value as the elevation itself; the reading is doubted instead.
void check_zenith_angles(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

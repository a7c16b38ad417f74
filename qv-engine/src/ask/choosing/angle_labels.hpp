// An angle above the horizon and its complement from the zenith are both
// "the sun's angle": a value named only as an angle of something ("sun angle
// 58.3°", "solar angle", "angle of the sun") leaves unsaid which one it is.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// For an input that takes an elevation or altitude angle (and reads no
// zenith angle), the words naming the value placed in it, before it up to a
// mark and right after it, must say the horizon's side of it ("elevation",
// "altitude", "above the horizon"); words that name it otherwise leave the
// reading in doubt.
void check_angle_labels(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

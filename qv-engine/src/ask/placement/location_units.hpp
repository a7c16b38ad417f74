// The location a capability estimates at (px, py) lies in the plane of its
// samples, whose coordinates the question may say in a unit of their own
// ("wells x = [...], y = [...] (coordinates in km)"). A location written
// with a length unit ("at (3500, 2200) m") is converted into that unit; with
// the coordinates' unit unsaid, a location in metres is read as written, as
// coordinates without a unit are metres, and one in another unit refuses.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void convert_location_units(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

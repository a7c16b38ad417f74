// A question that names the Mercator projection and neither its central
// meridian nor its latitude of true scale means the standard one, World
// Mercator: central meridian 0, true scale on the equator. The answer says so.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void assume_world_mercator(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// Methods a question spells out in words that give another value than the
// capability's definition ("z-scores using the population standard
// deviation" for a local Moran's I scaled by n - 1): the question asks for
// another computation, and the reading is doubted.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void doubt_differing_conventions(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// The unit a network's results are asked in.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A network's results are in the unit of its lengths. A question whose
// lengths are in one unit ("Roads (miles)", "lengths in km") and that asks
// its result in another after its data ("... in km?", "how many minutes")
// would be answered in the first; the reading is doubted.
void check_network_result_unit(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

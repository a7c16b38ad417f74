// "leaving out the largest city": an item left out by the order of the
// stated values, read only where the words pick it exactly.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The largest or smallest value of the one list the reading holds is left
// out when a leaving out picks it ("without the smallest one"); the value is
// said beside the answer. Where several lists are held, or the pick ties,
// nothing is read and the reading's last check refuses the phrase.
void leave_out_ranked_item(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

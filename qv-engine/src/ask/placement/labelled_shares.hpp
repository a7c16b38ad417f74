// Each item's part and its whole, written as one: "A: 420 of 1900; B: 95 of
// 1400", "North 420/1900, South 95/1400", "420 out of 1900, 95 out of 1400",
// "A (420 of 1900), B (95 of 1400)".
// The parts are one list and the wholes another, in the order written; the
// labels name the items and are set aside, said beside the answer.
#pragma once

#include <cstddef>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The first run of parts of wholes, placed on the capability's list of
// wholes (the input whose meaning is a total) and its one other list. It is
// read before values said by symbol, since a label may be one ("D: 60 of
// 1250"). A run is read whole, every part at most its whole, every item
// labelled alike or none; else nothing is read.
void read_labelled_shares(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

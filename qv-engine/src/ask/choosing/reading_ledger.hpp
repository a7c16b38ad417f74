// The last check of a reading: every word of the question that changes what
// its values mean (a row of the field's names: a leaving out, a doubt, a
// repeat of a stated value) was read by some rule, as the ledger of token
// marks shows. A word no rule read leaves the reading in doubt, naming the
// phrase: "'except station B' is not read". Every number of the question was
// placed (Input), set aside for a named reason (SetAside, said beside the
// answer) or weighed as a leftover; a number no rule marked is left
// unplaced, so the reading is refused with "could not place ..." naming it.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_reading_ledger(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// The last check of a reading: every word of the question that changes what
// its values mean (a row of the field's names: a leaving out, a doubt, a
// repeat of a stated value) was read by some rule, as the ledger of token
// marks shows. A word no rule read leaves the reading in doubt, naming the
// phrase: "'except station B' is not read". Numbers no input received are
// already counted or set aside by name where they are weighed
// (leftover_numbers).
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_reading_ledger(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

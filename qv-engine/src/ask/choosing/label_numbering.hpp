// A result asked in the question's own numbering of its items.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Items labelled by a code numbered from 1 ("P1 (0,0), P2 (100,30), ...",
// "#1 ... #6") whose result is asked by those labels ("give the kept
// vertices by their P numbers", "which P points remain") from a capability
// that numbers them from 0: its answer would read one off in the person's
// numbering, so the reading is doubted naming the numbering.
void check_label_numbering(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

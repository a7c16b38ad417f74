// A value is named by the words right before it ("DN 27134", "zorblat
// 85.2", "a digital number of 27134"): a name that is none of the
// capability's words says the value is another thing than the input it was
// placed in, however well it fits there by elimination.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Where the question names its values one by one and some names are the
// capability's ("K1 774.8853"), a value placed in an input whose name, right
// before it, is a common word or a code (not an item's name, a numbered
// label or a unit) that no rule read and the capability does not use: the
// reading is doubted, naming the value as written.
void check_value_labels(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

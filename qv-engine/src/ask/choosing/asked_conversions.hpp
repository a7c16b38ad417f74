// "How many cm is 2 km?": a question that asks a stated value in another
// unit of its kind asks for its counterpart, the result of the same kind as
// the input the value was placed in. Which side the value is on (a map
// distance or a ground distance) only the words beside it say; where none
// does, the reading is doubted rather than taking the value for the input.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_asked_conversions(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

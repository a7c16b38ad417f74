// A count of the things a list holds, said otherwise than the list.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "the 9 towns ... have populations" beside eight values, "six wards"
// beside five counts: the question counts its data otherwise than the list
// read holds it, so a value is missing or one too many. A count close to the
// length of a list read, and equal to none, doubts the reading.
void check_counted_lists(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

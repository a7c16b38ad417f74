// A result the capability gives as codes asked in a unit of measure
// ("directions in degrees") is asked as another quantity than the one
// computed: the reading is doubted.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_plain_result_units(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

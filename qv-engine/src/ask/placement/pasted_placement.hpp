// Data pasted into the question, placed into the capability's inputs.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A list of numbers as the JSON array an input takes.
JsonValue numbers_json(const std::vector<double>& values);

// rows, tables and named rows pasted on lines of their own
void read_pasted_data(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

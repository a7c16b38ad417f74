// Data pasted into the question, placed into the capability's inputs.
#pragma once

#include "qv-engine/src/ask/notation/pasted_rows.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A list of numbers as the JSON array an input takes.
JsonValue numbers_json(const std::vector<double>& values);

// rows, tables and named rows pasted on lines of their own
void read_pasted_data(ValueReaderState& s, const ReaderContext& c);

// A table with its header, however written, placed as a pasted one: false
// when its columns fill no inputs.
bool place_pasted_table(ValueReaderState& s, const ReaderContext& c, const PastedBlock& b);

}  // namespace qv

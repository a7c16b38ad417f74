// What the rows and the columns of a stated matrix are: a question that
// says its rows are what the capability reads as columns ("rows =
// reference" for a confusion matrix read with the map classes as rows)
// states the transposed matrix, which would be read wrong.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Adds a doubt when the question names its rows by the words of the
// columns of a matrix input (or its columns by those of the rows).
void check_matrix_orientation(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

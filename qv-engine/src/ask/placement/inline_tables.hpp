// A table written in running text: a header of short words, then its rows,
// each a label and as many numbers as the header has columns after it
// ("Clinic x_km y_km cases CL1 10.5 22.4 37 CL2 14.2 25.8 12 ..."), or a rank,
// a name and numbers ("rank city population 1 Alpha 90000 2 Beta 41000").
// Its columns are placed as a pasted table's; rows of labelled numbers with
// no header naming their columns are no lists, and are left unplaced.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Whether a table or labelled rows start at token t; their tokens are used
// either way, placed when the columns fill inputs, else left unplaced.
bool read_inline_table(ValueReaderState& s, const ReaderContext& c, std::size_t t);

}  // namespace qv

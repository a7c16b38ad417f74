// A number written after a name and "#" ("Zorblat #12", "well #10") is
// that name's number, not a setting of the computation.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A name's number placed in a single-valued input that is no thing of that
// name (the precision of a geohash, a zoom, an order) is doubted: the input
// would take a value the question gives to something else. An item named
// by its number (the origin node "car park #0") or an input named by the
// name may take it.
void check_name_numbers(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

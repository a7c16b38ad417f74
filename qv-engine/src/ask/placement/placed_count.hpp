// How many of the things a capability places: "we can buy 2", "budget for
// 2", "2 new water points", "build 2 recycling centres". The person names
// the things placed with a noun of their own work (poles, boxes, taps), so
// the noun is no test; the count is read by what it is instead: a whole
// number, no unit and no people, fewer than the places the things may go.
#pragma once

#include <cstddef>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Whether the number at `position`, left over with nothing in the words
// around it for any input, can be the count `in` when that count is of the
// things the capability places among a list of places: the input counts a
// thing that the meaning of one of the capability's lists names ("number of
// facilities" and "candidate facility nodes"), that list is read, and the
// number is at least 1 and fewer than its items. A number that names an item
// ("zone 2"), carries a unit or a percent sign, or counts people is never
// such a count.
bool counts_placed_things(const ValueReaderState& s, const ReaderContext& c, const ProcedureInput& in,
                          std::size_t position);

}  // namespace qv

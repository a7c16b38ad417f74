// How many of the things a capability places: "we can buy 2", "budget for
// 2", "2 new water points", "build 2 recycling centres". The person names
// the things placed with a noun of their own work (poles, boxes, taps), so
// the noun is no test; the count is read by what it is instead: a whole
// number, no unit and no people, fewer than the places the things may go.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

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

// A number the pass of stated numbers left over: its row there, its token,
// whether it is plain (no unit, percent sign or hemisphere letter) and
// whether no input's words scored it.
struct CountRow {
    std::size_t row = 0;
    std::size_t position = 0;
    bool plain = false;
    bool unscored = false;
};
// An input the pass left open, and its column there.
struct CountColumn {
    std::size_t column = 0;
    const ProcedureInput* input = nullptr;
};
struct CountPlacement {
    std::optional<std::pair<std::size_t, std::size_t>> pair;  // (row, column) of the count read into its open input
    std::vector<std::size_t> rows_read;                       // every row read as the count, the pair's among them
};

// The numbers left over, all of one value, are the count of the things
// placed when the one required input open is such a count; a number equal
// to such a count already read (`placed`: positions and their inputs, or
// the reading's filled integers) is that count said again. Every row read
// but the pair's is marked used here.
CountPlacement place_count_of_placed_things(ValueReaderState& s, const ReaderContext& c, const std::vector<CountRow>& rows,
                                            const std::vector<CountColumn>& open,
                                            const std::vector<std::pair<std::size_t, const ProcedureInput*>>& placed);

}  // namespace qv

// Networks measured by their links: "count the number of links on the
// shortest route", "topological distance", "fewest hops".
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

inline constexpr std::string_view kEveryLinkCountsOne =
    "every link counts as 1: routes are measured by their number of links";

// Whether the reading measures routes in links, as read_link_counts notes.
inline bool measured_in_links(const CandidateReading& r) {
    return std::find(r.notes.begin(), r.notes.end(), kEveryLinkCountsOne) != r.notes.end();
}

// Edges stated without lengths, in a question that measures routes by the
// number of links, each count as one; a note says so.
void read_link_counts(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

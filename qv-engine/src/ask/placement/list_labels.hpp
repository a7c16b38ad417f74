// A list written after a label of its own ("zorb: 31, 32, 31.6") and placed
// as a plane's x or y: the label must name that axis, by the input's symbol,
// its words or a surveyor's axis ("easting", "N"). A label that names
// nothing the capability knows, or a geographic axis ("lat"), leaves the
// list's place a guess by position.
#pragma once

#include <string>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"

namespace qv {

struct LabelledList {
    std::size_t label = 0;  // the label's token
    std::string written;    // the list as placed
};

// The found lists that carry a label of their own, before they are placed.
std::vector<LabelledList> labelled_lists(const ValueReaderState& s, const ReaderContext& c);

// A doubt naming the label of each list placed as x or y whose label names
// another thing.
void check_axis_labels(ValueReaderState& s, const ReaderContext& c, const std::vector<LabelledList>& lists);

}  // namespace qv

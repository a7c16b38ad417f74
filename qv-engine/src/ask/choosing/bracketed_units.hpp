// A unit said in brackets right after a value ("bandwidth 0.5 (in standard
// deviations)", "cell size 5 (in quimble units)") stands in that value's
// unit's place as much as a unit written after it.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A value placed in an input, followed by "(in ...)" whose words are no unit
// the unit tables read and not the input's own words of its unit ("(in
// coordinate units)"): the reading is doubted naming the words, never read
// as the input's usual unit.
void check_bracketed_units(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

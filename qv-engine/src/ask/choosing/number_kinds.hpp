// Part of the last check of a reading: each number of the question is
// weighed by its kind against what the chosen capability's inputs take
// (input_kinds.hpp), whatever words the question uses.
//
// - A number set aside as context ("5472 columns of pixels", "8900000
//   people") whose kind an input of the capability takes could have filled
//   it: the reading is in doubt, naming it ("'5472 columns of pixels' could
//   be the number of pixels across track"). Numbers that words name as
//   context (a label's number, a date, an id) stay aside.
// - A count input takes only a count of its own thing: a number placed in
//   it that counts another noun ("2 batteries") leaves the reading in doubt.
// - A word right after a number placed in an input with a unit (a length,
//   an angle) stands in its unit's place: a word no unit table knows is
//   refused naming it ("'links' is not a unit this program knows"), never
//   read as metres.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_number_kinds(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

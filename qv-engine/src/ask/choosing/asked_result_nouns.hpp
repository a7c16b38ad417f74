// The noun of the asked result weighed against what the capability gives:
// a result no output of it is ("kriging weights", "the zorblat of the
// cell"), or several of a result it gives one of ("the eight neighbouring
// geohashes"), is not its to answer.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_asked_result_noun(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

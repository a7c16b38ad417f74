// Values stated as a call.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// keyword arguments of a call, PROJ parameters, a point with its order stated
void read_call_values(ValueReaderState& s, const ReaderContext& c);

// A PROJ parameter of an input the capability lacks, away from PROJ's own
// value and read by no rule ("+x_0=500" of a projection with no false
// origin): doubted naming it, since it changes every coordinate.
void check_parameters_not_taken(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

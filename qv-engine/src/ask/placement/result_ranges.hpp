// The scale a result is given on, written in brackets after its name:
// "hillshade value (0-255, not rounded)". A range from 0 to a bound that
// the result's own meaning states ("255 x max(0, illumination)") says the
// scale the capability already answers on: it is set aside and said. A
// range to another bound is left unread, and the reading refused.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void set_aside_result_ranges(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

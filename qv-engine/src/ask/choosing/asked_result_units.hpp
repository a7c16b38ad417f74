// The unit a question asks its results in ("distance in nautical miles",
// "final heading only in grads", "to decimal grads"): a unit of a result's
// quantity that the reply's readers convert is left to them (the reply
// names its own unit), and any other is doubted naming it, never answered
// in another.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

void check_asked_result_units(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// The unit a question asks its results in ("distance in nautical miles",
// "final heading only in grads", "to decimal grads"): a length or area unit
// a reply can be written in is kept on the reading, for the answer to give
// the results of its quantity in; any other is doubted naming it, never
// answered in another.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

void check_asked_result_units(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// The unit a question asks its results in ("distance in nautical miles",
// "final heading only in grads", "to decimal grads"): honoured where the
// reply can carry it, the answer giving each result of that quantity in
// it, and otherwise doubted naming the unit, never answered in another.
#pragma once

#include <optional>
#include <string>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

void check_asked_result_units(ValueReaderState& s, const ReaderContext& c);

// The value `x` of a result given in `from`, in `to`; none unless both are
// units of one quantity without an offset.
std::optional<double> value_in_unit(double x, const std::string& from, const std::string& to);

}  // namespace qv

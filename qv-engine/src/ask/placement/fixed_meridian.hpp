// A central meridian the question states where the capability fixes its own.
#pragma once

#include <string_view>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The value of the reading's `unused` entry that says the meridian was read so.
inline constexpr std::string_view kAgreedCentralMeridian = "central meridian 0";

// "(central meridian 0°)" beside a capability whose projections are all
// centred on Greenwich (one of its inputs says "central meridian 0") and
// that takes no meridian of its own: the stated 0 agrees with it, is read
// and said beside the answer. Any other meridian stays unplaced, so the
// question is refused rather than answered about another meridian.
void read_fixed_central_meridian(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

// A hemisphere letter written before a number that a reading placed as a
// latitude or a longitude, and that no rule read: "lat S 33.9", "S-33",
// "lon W 151.2". The letter would turn the sign, or says it a second time;
// read as the bare number, the point lands in the other hemisphere.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void check_unread_hemisphere_letters(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

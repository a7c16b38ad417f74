// An ellipsoid named where the capability takes none.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "Mercator x and y of 52.2 N 0.12 E on the WGS84 ellipsoid": a capability
// that takes no ellipsoid (the Web Mercator's sphere) beside a rival that
// takes the same inputs and an ellipsoid (the Mercator on the ellipsoid).
// Where the question says a word of both names ("Mercator"), the ellipsoid
// named is an input of the rival only; unless the question says a word of
// this capability's name the rival's does not ("web"), the reading is
// doubted.
void check_unread_ellipsoid(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

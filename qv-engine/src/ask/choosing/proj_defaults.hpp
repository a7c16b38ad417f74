// A projection defined in PROJ's parameters ("+proj=ortho +lat_0=45
// +R=6371000") takes PROJ's value for a parameter it leaves out: a latitude
// of origin, central meridian or latitude of true scale of 0, a false
// easting and northing of 0 m, a scale factor of 1. The answer says so.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void assume_proj_defaults(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

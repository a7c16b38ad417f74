// Whether the reference systems a question names by code are the
// capability's own.
#pragma once

#include <string>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The codes the tokens name after "EPSG" or "SRID", an older code of a
// system written as its current one ("900913" as "3857").
std::vector<std::string> reference_codes_in(const std::vector<Token>& tokens);

// A capability that names its system by code ("Web Mercator (EPSG:3857)")
// computes that system only: a question that names another code ("EPSG:27700
// easting and northing", "x/y in EPSG:3395") asks for another grid, and the
// reading is doubted. EPSG:4326, latitude and longitude on WGS84, is the
// other end of every such conversion and never doubts.
void check_reference_codes(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv

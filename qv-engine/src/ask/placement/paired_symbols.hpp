// A point and its origin written with the same symbols: "ground station:
// lat=64.8, lon=-147.7, h=136 m / satellite: lat=66.1, lon=-140.3, h=550
// km", or two records "cam = {lat: ...}" and "poi = {lat: ...}" with "poi
// relative to cam". The words before each group, or the names the question
// relates, say which group is the origin (lat0, lon0, h0).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// The input symbol the plain "lat", "lon" or "h" written at `symbol` (before
// "=" or ":") stands for in a capability that takes both an origin and a
// point: its origin's ("lat0") or itself. Empty where the question writes
// the symbol once, or where nothing settles which group is the origin.
std::string paired_symbol(const Procedure& p, const std::vector<Token>& tokens, std::size_t symbol);

}  // namespace qv

// Whether another capability could read the data a reading placed: a word
// of its inputs' or results' meanings argues for it only then ("shop" of the
// Huff model's stores, but no network is given beside a list of points).
#pragma once

#include "qv-engine/src/pack/pack.hpp"
#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// True when `own` placed no list, or when `rival` has a home for each list
// `own` placed (vectors, matrices, edges) and needs no list of a type the
// question did not give.
bool rival_could_hold_lists(const Procedure& rival, const Procedure& own, const std::vector<NamedInput>& placed);

}  // namespace qv

// A capability the question names by its own name is not passed over for
// one whose own words the question never says: "Mollweide projection of
// 45, 90" is the Mollweide projection (which needs its radius), not Tissot's
// indicatrix of it, though the indicatrix reads the point completely.
#pragma once

#include <vector>

#include "qv-engine/src/ask/reader/reading.hpp"
#include "qv-engine/src/ask/search/ask_index.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// The reading, among `readings`, that the question names by a specific word
// of its capability's name that is no word of `chosen`'s, while it says no
// specific word of `chosen`'s own (its name, results and keywords, its
// inputs' choices left out) that the other lacks; null when there is none.
// Only a reading that places every stated value and has no doubt but that
// it names no result counts.
const CandidateReading* reading_named_over(const AskIndex& index, const ModelPack& pack,
                                           const std::vector<Token>& tokens, const CandidateReading& chosen,
                                           const std::vector<CandidateReading>& readings);

}  // namespace qv

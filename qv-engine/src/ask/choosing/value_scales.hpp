// The bounds of a scale a result is asked on ("what hillshade value
// (0-100)?"), weighed against the scales the capability gives its results on.
#pragma once

#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/typed_things.hpp"
#include "qv-engine/src/ask/reader/reading.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// The top of a scale written as "0-N", "0 to N" or "0..N" in `text`, each
// one found; used on the words of a capability's results.
std::vector<std::string> scale_tops_in(std::string_view text);

// A scale the question names that no result of a reading's capability is
// given on would be answered on another scale: that reading is in doubt.
void hold_scales_no_result_gives(std::vector<CandidateReading>& readings, const ModelPack& pack,
                                 const std::vector<TypedThing>& things, std::string_view question);

}  // namespace qv

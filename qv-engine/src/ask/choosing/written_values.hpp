// Values named as the question wrote them.
#pragma once

#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/typed_things.hpp"
#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// A value left over that the readers met in their own notation ("52.70194444444445"
// for 52°42'07"N) is named in the question's words: the refusal says "could
// not place 52°42'07"N 8°55'29"W", the text the person wrote.
void name_values_as_written(std::vector<CandidateReading>& readings, const std::vector<TypedThing>& things,
                            std::string_view question);

}  // namespace qv

// A number grouped by blanks on the word of its label alone, taken into a list.
#pragma once

#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/typed_things.hpp"
#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// "x = 100 250, y = 300 420" is one number each where x and y are one
// point's coordinates, but may be two numbers each where they are lists of
// points: a reading that takes such a number into a list is doubted,
// naming the number as written.
void hold_grouped_values_in_lists(std::vector<CandidateReading>& readings, const std::vector<TypedThing>& things,
                                  std::string_view question);

}  // namespace qv

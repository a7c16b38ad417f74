// The answer's values given in the units the question asks them in: a value
// of an asked unit's quantity ("distance" in m, asked in nautical miles) is
// converted and labelled with that unit, every other value stays as solved.
#pragma once

#include <string>
#include <vector>

#include "qv-engine/src/answer/answer.hpp"

namespace qv {

// `units` are symbols parse_unit reads ("nmi", "km^2"), one per quantity.
void give_in_asked_units(EngineAnswer& answer, const std::vector<std::string>& units);

}  // namespace qv

// Values a reading set aside as context, weighed against the other
// readings of the question and said beside the answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// A value one reading sets aside only because no input of its capability
// takes that kind ("610 NM" beside a midpoint) blocks it again when another
// reading places it: the question may mean that other capability. Values
// the words beside them name as context ("14 of us") stay aside.
void hold_values_rivals_place(std::vector<CandidateReading>& readings);

// "Not used: 14 (people), 3 (question number)"; none when nothing was set aside.
std::optional<std::string> set_aside_note(const CandidateReading& reading);

}  // namespace qv

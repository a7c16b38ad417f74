// Values a reading set aside as context, weighed against the other
// readings of the question and said beside the answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/typed_things.hpp"
#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// A value one reading sets aside only because no input of its capability
// takes that kind ("610 NM" beside a midpoint) blocks it again when another
// reading places it: the question may mean that other capability. Values
// the words beside them name as context ("14 of us") stay aside.
void hold_values_rivals_place(std::vector<CandidateReading>& readings);

// The numbers of context the notation reads out of the question before any
// reader sees it ("Homework, question 4:", "on 7 June", "ticket #88213"),
// set aside in every reading so the answer says them too.
void set_aside_context_things(std::vector<CandidateReading>& readings, const std::vector<TypedThing>& things,
                              std::string_view question);

// A UTM zone the question states ("UTM zone 30 coordinates") is never set
// aside: a reading that takes no zone leaves it unread, since its answer
// would be in the zone of its own choosing.
void hold_stated_zones(std::vector<CandidateReading>& readings, std::string_view question);

// "Not used: 14 (people), 3 (question number)"; none when nothing was set aside.
std::optional<std::string> set_aside_note(const CandidateReading& reading);

}  // namespace qv

// A question that names a method is read only by the capabilities that
// compute it: "Mercator x and y" is the ellipsoidal Mercator, never Web
// Mercator because the values fit it as well.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// The capabilities that compute a method the question names, in the
// field's names; empty when it names none that a capability computes.
std::vector<std::string> capabilities_named(std::string_view question);

// Doubts each reading by a capability that computes a method of the kind
// the question names (a projection, ...) but none of the ones it names.
void hold_readings_of_unnamed_methods(std::vector<CandidateReading>& readings, std::string_view question);

}  // namespace qv

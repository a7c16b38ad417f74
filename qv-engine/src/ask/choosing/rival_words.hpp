// Words of a question that name another capability against a reading.
#pragma once

#include <string>

#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// Whether a word the question says, which `reading` does not use, is a
// word of the name of capability `rival` ("along a great ellipse" against
// the rhumb line names the geodesic).
bool said_word_names_rival(const CandidateReading& reading, const std::string& rival);

}  // namespace qv

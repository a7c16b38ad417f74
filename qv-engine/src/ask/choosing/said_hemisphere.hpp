// "in the southern hemisphere" said of no zone, weighed against the
// latitudes a reading placed.
#pragma once

#include <string_view>
#include <vector>

#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// The words say only what the signs of the latitudes say already when the
// reading placed at least one latitude and every one it placed is negative
// ("-33.87, 151.21 ... it's southern hemisphere"). Anywhere else they may be
// the sign of a latitude written without one, which the reading would miss.
bool latitudes_agree_with_south(const CandidateReading& reading);

// "in the northern hemisphere" beside a latitude a reading placed with a
// minus sign: the words and the sign contradict each other, and that reading
// is doubted naming both. Nothing when they agree or nothing says north.
void doubt_north_against_signs(std::vector<CandidateReading>& readings, std::string_view question);

}  // namespace qv

// The result a question asks for by words of its meaning, not its name:
// "which way does it face" asks a direction, "when I arrive" the end point.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/reader/reader_base.hpp"

namespace qv {

struct MeaningAsked {
    bool asked = false;          // the question asks a result by its meaning
    std::optional<std::string> symbol;  // the one result of this capability so meant, if one
    std::size_t meant = 0;       // how many results of this capability are so meant
    bool at_end = false;         // the direction is asked at the end of the way
    bool boundary = false;       // the length round a thing is asked ("how long is the outline")
};

// "Which way does this slope face?", "which direction will I be facing when
// I arrive?", "the bearing at the end": a direction asked (which way, face,
// facing) is a result whose own name is a direction (azimuth, bearing,
// aspect); one asked on arrival (arrive, at the end, end up) is a result of
// the end point (destination, final). Where the question asks so, the one
// result of this capability that both say, or none. A length asked round a
// thing ("how long is the outline", "how many metres would go round it") is
// the result whose own name is its boundary (perimeter, circumference).
MeaningAsked result_asked_by_meaning(const Procedure& p, const std::vector<Token>& tokens);

// "Initial course and distance from A to B": the asked phrase names a
// direction (azimuth, bearing, heading, course) and no result of this
// capability is one.
bool asks_a_direction_not_given(const Procedure& p, const std::vector<Token>& tokens);

}  // namespace qv

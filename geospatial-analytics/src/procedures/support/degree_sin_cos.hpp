// Sine and cosine of an angle in degrees in double-double arithmetic, for the
// callers that want the double nearest a 103-bit evaluation without its cost.
#pragma once

#include <optional>

namespace geo {

struct DegreeSinCos {
    double s, c;
};

// sin and cos of `degrees`, each the double that rounding a 103-bit
// multiprecision evaluation of the angle times pi/180 would give. The angle is
// reduced exactly in degrees and evaluated to about 2^-104 relative; a value
// whose double could differ between the two (one too near a rounding boundary
// for the error bounds of both to settle it, a zero of either function, or a
// magnitude beyond 1e6 degrees) gives nothing, and the caller evaluates it
// with multiprecision numbers.
std::optional<DegreeSinCos> degree_sin_cos_double_double(double degrees);

}  // namespace geo

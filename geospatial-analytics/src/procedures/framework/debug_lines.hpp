// The procedure layer's diagnostic lines on standard error.
#pragma once

#include <string_view>

namespace geo {

// Whether QV_DEBUG is present in the environment, whatever its value, the
// empty text included. Looked up anew on every call.
bool qv_debug_set();

// Writes `prefix`, `detail` and a line feed to standard error as one write,
// so lines of concurrent runs never interleave, when QV_DEBUG is set.
void debug_line(std::string_view prefix, std::string_view detail);

}  // namespace geo

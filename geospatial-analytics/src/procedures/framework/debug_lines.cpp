#include "geospatial-analytics/src/procedures/framework/debug_lines.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace geo {

bool qv_debug_set() { return std::getenv("QV_DEBUG") != nullptr; }

void debug_line(std::string_view prefix, std::string_view detail) {
    if (!qv_debug_set()) return;
    std::string line;
    line.reserve(prefix.size() + detail.size() + 1);
    line.append(prefix).append(detail).push_back('\n');
    // A line that cannot be written is dropped: it never changes an outcome.
    (void)std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace geo

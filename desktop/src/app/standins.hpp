// Stand-ins for neighbours of the application core that have not landed:
// courses. Each keeps the interface its caller uses, so that the command line
// is complete around them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/src/app/data.hpp"
#include "desktop/src/app/figures.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {

// [SECTION] Courses

int run_course(const std::string& course_file, const std::string& out, const std::vector<std::string>& only,
               bool headless);

}  // namespace desk

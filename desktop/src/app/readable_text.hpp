// The engine's messages as people read them: its call examples
// ("solve('geo_x', a=1, h='2 m')") as the values they hold ("a = 1, h = 2 m")
// and its capability keys as the capabilities' names.
#pragma once

#include <string>
#include <string_view>

namespace desk {

std::string readable_text(std::string_view text);

}  // namespace desk

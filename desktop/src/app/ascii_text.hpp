// ASCII case folding for command words and names, which the readers of
// action lines, scripts and searches share.
#pragma once

#include <string>
#include <string_view>

namespace desk {

// Only A to Z change; every other byte stays as it is.
std::string ascii_lowercase(std::string_view text);

}  // namespace desk

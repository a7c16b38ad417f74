// The model pack document the program carries: one line of key-sorted JSON.
#pragma once

#include <string_view>

namespace geo {

std::string_view model_pack_text();

}  // namespace geo

// The model pack this model carries: one JSON document assembled at build
// time from data/pack by tools/pack_build and embedded in the program.
#pragma once

#include <string_view>

namespace geo {

// The whole document (UTF-8, one line, keys sorted), valid for the process's life.
std::string_view model_pack_text();

}  // namespace geo

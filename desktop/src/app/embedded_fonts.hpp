// The font files the program carries, whole, under their names.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace desk {

struct EmbeddedFont {
    std::string_view name;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// "ui", "ui-bold", "ui-mono", "sans", "bold", "mono", "serif", "serif-it",
// "serif-bf", in that order.
std::span<const EmbeddedFont> embedded_fonts();

}  // namespace desk

// The window's icon: a PNG the program carries, decoded to pixels for the
// window at each start.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct SDL_Window;

namespace desk {

std::span<const unsigned char> window_icon_png();

struct IconPixels {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
};

// The icon's RGBA pixels, or nothing when the PNG does not decode.
std::optional<IconPixels> decode_icon(std::span<const unsigned char> png);

// Gives the window the program's icon; a PNG that does not decode leaves it without one.
void set_window_icon(SDL_Window* window);

}  // namespace desk

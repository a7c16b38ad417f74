// The window's fourteen theme colours, chosen each frame from the dark flag
// and handed to every drawer.
#pragma once

#include <cstdint>

namespace desk {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

struct Palette {
    Rgba background;
    Rgba panel;
    Rgba card;
    Rgba surface;
    Rgba surface_dim;
    Rgba border;
    Rgba text;
    Rgba text_muted;
    Rgba text_faint;
    Rgba accent;
    Rgba accent_soft;
    Rgba good;
    Rgba bad;
    Rgba bad_soft;
    bool dark = false;
};

Palette palette_for(bool dark);

// The colour with all four channels (alpha premultiplied) times k, rounded.
Rgba scaled(Rgba colour, float k);

// Colours are kept with premultiplied alpha, as the theme's tables give
// them (k × colour scales all four channels); the toolkit blends straight
// alpha. The straight form of a colour:
Rgba straight(Rgba colour);

// The colour packed as the toolkit's 32-bit colour (straight alpha).
std::uint32_t packed(Rgba colour);

}  // namespace desk

// A fingerprint of what a frame draws, so that a frame which draws exactly
// what the screen already shows need not be rasterised and presented again.
// Software rasterisers (Mesa's llvmpipe under Xvfb) spend most of a step's
// time redrawing unchanged frames otherwise.
#pragma once

#include <cstdint>

struct ImDrawData;

namespace desk {

// Covers the draw lists (vertices, indices, commands with their clip
// rectangles and texture ids), the display rectangle, the framebuffer
// scale and the clear colour. Equal signatures mean equal pictures as long
// as no texture changed its pixels; the shell tracks that separately.
std::uint64_t frame_signature(const ImDrawData& draw_data, const float clear_color[4]);

// Whether a frame must be rasterised and presented: the first one, one whose
// picture is wanted, one after the window was exposed or resized or a
// texture was made or released, and one that draws something different.
struct PresentGate {
    bool have_last = false;
    std::uint64_t last = 0;
    std::uint64_t last_textures = 0;

    bool must_present(std::uint64_t signature, std::uint64_t texture_generation, bool forced);
};

}  // namespace desk

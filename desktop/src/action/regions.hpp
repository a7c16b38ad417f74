// Regions of the window: a widget's rectangle as the last frame drew it, or
// x,y,w,h in pixels; and the window pictures that screenshots cut them from.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace desk {

// A rectangle in points: its top left corner and its size.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

// Pixels relative to the window's top left corner; w and h at least 1.
struct PixelRect {
    std::uint32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// A picture of the window as the renderer delivered it: RGBA rows from the
// top. Fewer bytes than the size needs is a picture without pixels.
struct WindowPicture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// The region `text` of a W x H pixel window at `ppp` pixels per point: a
// widget name of `rects`, else four numbers x,y,w,h in pixels; cut to its
// part inside the window ("is outside the window" when there is none). The
// error names every region on screen.
std::variant<PixelRect, std::string> resolve_region(std::string_view text, const std::map<std::string, Rect>& rects,
                                                    std::uint32_t window_width, std::uint32_t window_height,
                                                    float ppp);

// The picture's pixels checked against its size, or "the picture has no pixels".
std::variant<WindowPicture, std::string> color_image_to_rgba(const WindowPicture& picture);

// The part of an RGBA picture inside `rect`, clamped to the picture once more.
WindowPicture cut_region(const WindowPicture& picture, PixelRect rect);

// Nearest whole number, halves away from zero, in 32-bit arithmetic; a
// negative or not-a-number value gives 0 and a huge one the largest count.
std::uint32_t round_to_count(float value);

}  // namespace desk

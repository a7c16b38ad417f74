/*
 * Turns a region given as a name or as four numbers into whole pixels inside the window, and cuts
 * rectangles out of RGBA pictures. resolve_region does the first and reports failure as text,
 * while color_image_to_rgba checks that a picture holds the bytes its size calls for. cut_region
 * clamps to the width and height but does not look at the byte count, so that check belongs before
 * it.
 */
#include "desktop/src/action/regions.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "desktop/src/action/action_args.hpp"

namespace desk {

namespace {

// Fractions dropped; negative and not-a-number give 0; beyond the range saturates.
std::uint32_t to_count(float value) {
    // Written as a negated comparison because not-a-number compares false with everything and so
    // lands here too.
    if (!(value > 0.0f)) return 0;
    // As a float this constant is 2^32, so a value that passes fits the cast below, which would be
    // undefined beyond the range.
    if (value >= 4294967295.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::uint32_t round_to_count(float value) { return to_count(std::round(value)); }

std::variant<PixelRect, std::string> resolve_region(std::string_view text, const std::map<std::string, Rect>& rects,
                                                    std::uint32_t window_width, std::uint32_t window_height,
                                                    float ppp) {
    float x = 0, y = 0, w = 0, h = 0;
    // Names go first and must match exactly, blanks and case included; numbers are tried only when
    // no name fits.
    if (auto it = rects.find(std::string(text)); it != rects.end()) {
        const Rect& r = it->second;
        // Named rectangles are in points. At 1.5 pixels per point an x of 10.2 becomes 15.3, then
        // 15. Position and size are rounded separately.
        x = std::round(ppp * r.x);
        y = std::round(ppp * r.y);
        w = std::round(r.w * ppp);
        h = std::round(r.h * ppp);
    } else {
        std::vector<float> numbers;
        std::size_t start = 0;
        // The comparison includes the size so that the piece after the last comma is read too;
        // `start` then becomes size + 1 and ends the loop.
        while (start <= text.size()) {
            std::size_t comma = text.find(',', start);
            if (comma == std::string_view::npos) comma = text.size();
            // A piece that is no number is not counted; the count of four is tested after the
            // loop.
            if (std::optional<float> n = read_f32(trim_space(text.substr(start, comma - start)))) numbers.push_back(*n);
            start = comma + 1;
        }
        if (numbers.size() != 4) {
            std::string names;
            for (const auto& [name, rect] : rects) names += (names.empty() ? "" : ", ") + name;
            return "no region \"" + std::string(text) + "\" on screen: give x,y,w,h in pixels or one of " + names;
        }
        x = numbers[0], y = numbers[1], w = numbers[2], h = numbers[3];
        // Typed numbers name a rectangle: one that is not a number or has no
        // area is refused, not widened to a pixel.
        const bool finite = std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h);
        if (!finite || !(w >= 1.0f) || !(h >= 1.0f)) {
            return "the region \"" + std::string(text) +
                   "\" is no rectangle: give x,y,w,h in pixels, finite, with w and h at least 1";
        }
    }
    // The part of the rectangle inside the window: a corner left of or
    // above the window cuts the rectangle, it does not move it.
    const double x0 = std::floor(static_cast<double>(x)), y0 = std::floor(static_cast<double>(y));
    // A named rectangle may have rounded to zero width, and is kept at one pixel. Typed sizes are
    // already at least 1 here.
    const double width = std::max(1.0, std::floor(static_cast<double>(w)));
    const double height = std::max(1.0, std::floor(static_cast<double>(h)));
    // In an 800 x 600 window "-20,10,100,50" gives left 0 and right 80, so the result is x 0, y
    // 10, w 80, h 50. Doubles hold the 32-bit window sizes exactly, which floats would not.
    const double left = std::max(0.0, x0), top = std::max(0.0, y0);
    const double right = std::min(static_cast<double>(window_width), x0 + width);
    const double bottom = std::min(static_cast<double>(window_height), y0 + height);
    if (!(right > left) || !(bottom > top)) return "the region \"" + std::string(text) + "\" is outside the window";
    PixelRect out;
    out.x = static_cast<std::uint32_t>(left);
    out.y = static_cast<std::uint32_t>(top);
    out.w = static_cast<std::uint32_t>(right - left);
    out.h = static_cast<std::uint32_t>(bottom - top);
    return out;
}

std::variant<WindowPicture, std::string> color_image_to_rgba(const WindowPicture& picture) {
    // Widening the first factor keeps the product out of 32 bits: 40000 x 30000 pixels need 4.8
    // billion bytes, more than 2^32.
    std::uint64_t needed = std::uint64_t{picture.width} * picture.height * 4;
    if (picture.rgba.size() < needed) return std::string("the picture has no pixels");
    WindowPicture copy;
    copy.width = picture.width;
    copy.height = picture.height;
    // Bytes beyond the needed count are left behind, so the copy holds exactly width x height x 4.
    copy.rgba.assign(picture.rgba.begin(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(needed));
    return copy;
}

WindowPicture cut_region(const WindowPicture& picture, PixelRect rect) {
    // The corner is clamped before the size, so the subtractions below cannot wrap under zero. A
    // rectangle wholly outside gives a picture with no pixels.
    std::uint32_t x = std::min(rect.x, picture.width);
    std::uint32_t y = std::min(rect.y, picture.height);
    std::uint32_t w = std::min(rect.w, picture.width - x);
    std::uint32_t h = std::min(rect.h, picture.height - y);
    WindowPicture out;
    out.width = w;
    out.height = h;
    out.rgba.resize(std::size_t{w} * h * 4);
    for (std::uint32_t row = 0; row < h; ++row) {
        // Rows lie one after another, four bytes a pixel: in a picture 100 wide, a cut at x 5, y 2
        // starts at byte (2 * 100 + 5) * 4 = 820.
        const std::uint8_t* from = picture.rgba.data() + (std::size_t{y + row} * picture.width + x) * 4;
        std::copy(from, from + std::size_t{w} * 4, out.rgba.data() + std::size_t{row} * w * 4);
    }
    return out;
}

}  // namespace desk

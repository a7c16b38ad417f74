/*
 * Supplies the dark and light colour sets and the arithmetic for fading them. Faded colours hold
 * channels already multiplied by alpha, the form scaled produces from an opaque colour. packed
 * undoes that through straight before building the toolkit's integer.
 */
#include "desktop/src/app/palette.hpp"

#include <algorithm>
#include <cmath>

namespace desk {

namespace {

constexpr Rgba hex(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
            255};
}

}  // namespace

Palette palette_for(bool dark) {
    if (dark) {
        // Values go in by position, so both lists must keep one order.
        return {hex(0x0b0b10), hex(0x101017), hex(0x15151d), hex(0x1c1c26), hex(0x22222e), hex(0x262631), hex(0xeeedf3),
                hex(0xa4a1ad), hex(0x6f6c7a), hex(0xf0347a), hex(0x3a1628), hex(0x3ddc97), hex(0xff867a), hex(0x34181a),
                true};
    }
    return {hex(0xf6f4ef), hex(0xefece5), hex(0xffffff), hex(0xf7f5f1), hex(0xece8e0), hex(0xe2ded5), hex(0x19171f),
            hex(0x57545f), hex(0x8e8a95), hex(0xc8155a), hex(0xfbe4ed), hex(0x0f8055), hex(0xb03528), hex(0xfcece9),
            false};
}

// Alpha shrinks too: an opaque 200 at k 0.5 becomes 100 with alpha 128. Only the top is clamped,
// so k must not be negative.
Rgba scaled(Rgba colour, float k) {
    auto times = [k](std::uint8_t channel) {
        return static_cast<std::uint8_t>(std::lround(std::fmin(255.0f, channel * k)));
    };
    return {times(colour.r), times(colour.g), times(colour.b), times(colour.a)};
}

Rgba straight(Rgba colour) {
    // Alpha 0 would divide by zero.
    if (colour.a == 255 || colour.a == 0) return colour;
    auto divided = [a = colour.a](std::uint8_t channel) {
        // Channel 100 at alpha 128 gives 199; a channel above its alpha is capped.
        return static_cast<std::uint8_t>(std::min(255L, std::lround(channel * 255.0 / a)));
    };
    return {divided(colour.r), divided(colour.g), divided(colour.b), colour.a};
}

std::uint32_t packed(Rgba colour) {
    colour = straight(colour);
    // The toolkit's IM_COL32 layout: alpha in the high byte, red in the low.
    return static_cast<std::uint32_t>(colour.a) << 24 | static_cast<std::uint32_t>(colour.b) << 16 |
           static_cast<std::uint32_t>(colour.g) << 8 | colour.r;
}

}  // namespace desk

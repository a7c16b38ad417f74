// The fonts the window carries and its text styles.
#pragma once

#include <cstdint>

struct ImFont;
struct ImGuiIO;

namespace desk {

enum class FontFamily : std::uint8_t { Proportional, Monospace, Bold, Math, MathItalic, MathBold };

// Text styles, in points, the same in both themes.
inline constexpr float kHeadingSize = 22.0f;
inline constexpr float kBodySize = 14.5f;
inline constexpr float kButtonSize = 14.0f;
inline constexpr float kSmallSize = 12.5f;
inline constexpr float kMonospaceSize = 14.0f;

// Registers the embedded fonts and builds the families, baked for the
// window's pixels per point.
void install_fonts(ImGuiIO& io, float pixels_per_point);

// The font of a family that draws best at `size` points (drawers pass the
// size on to the painter, which scales the nearest baked size).
ImFont* font_for(FontFamily family, float size);

}  // namespace desk

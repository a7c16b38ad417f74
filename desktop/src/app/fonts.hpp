// The fonts the window carries and its text styles.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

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

// The embedded fonts of a family in fallback order: a character is drawn
// with the first that has it; the toolkit's own font stands where "default"
// is named.
std::span<const std::string_view> family_fonts(FontFamily family);
// Whether a font gives the arrows (U+2190 to U+21FF) it has; the Liberation
// faces do not (theirs are small and low), so those come from DejaVu.
bool font_lends_arrows(std::string_view font);

// A character no embedded font has (an emoji) is drawn as this empty box,
// never as "?", which would read as part of what the person wrote.
inline constexpr unsigned short kMissingGlyph = 0x25A1;

// The most pixels per point that glyphs are baked at.
inline constexpr float kMaxGlyphPixelsPerPoint = 3.0f;

// Registers the embedded fonts and builds the families, baked at the sizes
// the window draws most times `pixels_per_point` (at most
// kMaxGlyphPixelsPerPoint); sizes stay in points. The proportional body font
// becomes the toolkit's default. Builds the atlas.
void install_fonts(ImGuiIO& io, float pixels_per_point);

// The baked font of a family nearest to `size` points (the toolkit's
// current font before install_fonts). Painters draw it at `size`.
ImFont* font_for(FontFamily family, float size);
// The size in points at which a font from font_for was baked (0 otherwise).
float baked_size(const ImFont* font);

// The height of one line of text in the family at `size` points.
float text_line_height(FontFamily family, float size);

// While alive, widgets draw text in the family at `size` points: the nearest
// baked font scaled to the size. Scopes nest.
class FontScope {
public:
    FontScope(FontFamily family, float size);
    ~FontScope();
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    ImFont* font_ = nullptr;
};

}  // namespace desk

#include "desktop/src/app/fonts.hpp"

#include <imgui.h>
#include <imgui_freetype.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "desktop/src/app/embedded_fonts.hpp"
#include "qv-engine/src/platform/panic.hpp"

namespace desk {

namespace {

// Every character the window's texts, values and formulas use: Latin with
// its extensions, Greek, phonetic subscripts, punctuation, super- and subscripts, letter-like
// symbols, arrows, mathematical operators and shapes, and the few symbols of
// the top bar and notes (☀ ☰ ☾ ✓ ✕).
constexpr ImWchar kGlyphRanges[] = {
    0x0020, 0x024F,  // Latin, Latin-1, Latin Extended-A and -B
    0x0370, 0x03FF,  // Greek
    0x1D00, 0x1DBF,  // phonetic letters: the subscripts ᵢ and ᵧ
    0x2000, 0x209F,  // general punctuation, super- and subscripts
    0x2100, 0x214F,  // letter-like symbols
    0x2190, 0x22FF,  // arrows, mathematical operators
    0x2300, 0x23FF,  // technical symbols
    0x25A0, 0x25FF,  // geometric shapes
    0x2600, 0x2603, 0x2630, 0x2637, 0x263E, 0x263F,
    0x2713, 0x2717,
    0x27E8, 0x27EB,  // mathematical angle brackets
    0,
};

// The same without the arrows, for the Liberation faces: theirs are small
// legacy glyphs that sit below the middle of the text, so the arrows come
// from the DejaVu face after them, at the size and height of the text.
constexpr ImWchar kGlyphRangesWithoutArrows[] = {
    0x0020, 0x024F, 0x0370, 0x03FF, 0x1D00, 0x1DBF, 0x2000, 0x209F, 0x2100, 0x214F,
    0x2200, 0x22FF,  // mathematical operators
    0x2300, 0x23FF, 0x25A0, 0x25FF, 0x2600, 0x2603, 0x2630, 0x2637, 0x263E, 0x263F,
    0x2713, 0x2717, 0x27E8, 0x27EB, 0,
};

constexpr std::string_view kDefault = "default";
// The name of every font this file adds: a new context's atlas at the same
// address as an old one is told apart by it.
constexpr const char* kAtlasTag = "qarven";

constexpr std::array<std::string_view, 3> kProportional = {"ui", "sans", kDefault};
constexpr std::array<std::string_view, 4> kMonospace = {"ui-mono", "mono", kDefault, "sans"};
// The proportional list follows whole; its "sans" already stands earlier.
constexpr std::array<std::string_view, 5> kBold = {"ui-bold", "bold", "sans", "ui", kDefault};
constexpr std::array<std::string_view, 4> kMath = {"serif", "ui", "sans", kDefault};
constexpr std::array<std::string_view, 5> kMathItalic = {"serif-it", "serif", "ui", "sans", kDefault};
constexpr std::array<std::string_view, 5> kMathBold = {"serif-bf", "serif", "ui", "sans", kDefault};

constexpr std::size_t kFamilies = 6;

// The sizes each family is baked at: the text styles, and for the bold and
// formula families the sizes their headings, buttons and formulas use most.
std::span<const float> baked_sizes(FontFamily family) {
    static constexpr float proportional[] = {kSmallSize, kButtonSize, kBodySize, kHeadingSize};
    static constexpr float monospace[] = {kSmallSize, kMonospaceSize};
    static constexpr float bold[] = {kSmallSize, kBodySize, kHeadingSize};
    // The formula families also at the sizes of the typeset formula and its
    // conditions: drawn unscaled, one-pixel strokes (the minus sign) stay sharp.
    static constexpr float math[] = {kBodySize, 15.5f, 21.0f, kHeadingSize};
    switch (family) {
        case FontFamily::Proportional:
            return proportional;
        case FontFamily::Monospace:
            return monospace;
        case FontFamily::Bold:
            return bold;
        default:
            return math;
    }
}

struct BakedFont {
    ImFont* font = nullptr;
    float size = 0;  // points
};

struct InstalledFonts {
    const ImFontAtlas* atlas = nullptr;
    float pixels_per_point = 1;
    std::array<std::vector<BakedFont>, kFamilies> families;
};

InstalledFonts& installed() {
    static InstalledFonts fonts;
    return fonts;
}

const EmbeddedFont* embedded(std::string_view name) {
    for (const EmbeddedFont& font : embedded_fonts()) {
        if (font.name == name) return &font;
    }
    return nullptr;
}

// Adds one family at one size: the first font whole, each later one merged
// (a merged font only adds the glyphs that the earlier ones lack).
ImFont* add_family(ImFontAtlas& atlas, FontFamily family, float pixels) {
    std::span<const std::string_view> names = family_fonts(family);
    ImFont* font = nullptr;
    for (std::size_t i = 0; i < names.size(); ++i) {
        ImFontConfig config;
        config.MergeMode = i > 0;
        std::snprintf(config.Name, sizeof config.Name, "%s", kAtlasTag);
        config.SizePixels = pixels;
        config.FontNo = 0;
        if (names[i] == kDefault) {
            ImFont* added = atlas.AddFontDefault(&config);
            if (font == nullptr) font = added;
            continue;
        }
        const EmbeddedFont* data = embedded(names[i]);
        if (data == nullptr) qv::panic("the embedded font " + std::string(names[i]) + " is in the program");
        config.FontDataOwnedByAtlas = false;
        const ImWchar* ranges = font_lends_arrows(names[i]) ? kGlyphRanges : kGlyphRangesWithoutArrows;
        ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(data->data),
                                                    static_cast<int>(data->size), pixels, &config, ranges);
        if (font == nullptr) font = added;
    }
    return font;
}

// Scales of our own scopes, innermost last, so that closing a scope brings
// back the size of the scope around it.
struct ScopeEntry {
    ImFont* font;
    float scale;
};
std::vector<ScopeEntry>& scope_stack() {
    static std::vector<ScopeEntry> stack;
    return stack;
}

}  // namespace

bool font_lends_arrows(std::string_view font) { return font != "ui" && font != "ui-bold"; }

std::span<const std::string_view> family_fonts(FontFamily family) {
    switch (family) {
        case FontFamily::Proportional:
            return kProportional;
        case FontFamily::Monospace:
            return kMonospace;
        case FontFamily::Bold:
            return kBold;
        case FontFamily::Math:
            return kMath;
        case FontFamily::MathItalic:
            return kMathItalic;
        case FontFamily::MathBold:
            return kMathBold;
    }
    return kProportional;
}

void install_fonts(ImGuiIO& io, float pixels_per_point) {
    if (!(pixels_per_point > 0.0f)) pixels_per_point = 1.0f;
    // The atlas grows with the square of the density: at 4 pixels per point
    // it would be 4096x12484 (some renderers take no more than 8192), at 3
    // 4096x7113. Above 3 the glyphs are drawn a little enlarged.
    pixels_per_point = std::min(pixels_per_point, kMaxGlyphPixelsPerPoint);
    ImFontAtlas& atlas = *io.Fonts;
    atlas.Clear();
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;  // a quarter less texture at large scales
    InstalledFonts& fonts = installed();
    fonts = {};
    fonts.pixels_per_point = pixels_per_point;
    for (std::size_t f = 0; f < kFamilies; ++f) {
        auto family = static_cast<FontFamily>(f);
        for (float size : baked_sizes(family)) {
            ImFont* font = add_family(atlas, family, size * pixels_per_point);
            font->Scale = 1.0f / pixels_per_point;
            // Read when the atlas is built: a family without the box keeps the toolkit's own stand-in.
            font->FallbackChar = kMissingGlyph;
            fonts.families[f].push_back({font, size});
        }
    }
    if (!atlas.Build()) qv::panic("the window's fonts build into one atlas");
    fonts.atlas = &atlas;
    io.FontDefault = font_for(FontFamily::Proportional, kBodySize);
}

ImFont* font_for(FontFamily family, float size) {
    if (ImGui::GetCurrentContext() == nullptr) return nullptr;
    const InstalledFonts& fonts = installed();
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    bool ours = fonts.atlas == atlas && atlas->Fonts.Size > 0 && atlas->Fonts[0] == fonts.families[0].front().font &&
                std::strcmp(atlas->Fonts[0]->ConfigData->Name, kAtlasTag) == 0;
    if (!ours) return ImGui::GetFont();
    const BakedFont* best = nullptr;
    for (const BakedFont& baked : fonts.families[static_cast<std::size_t>(family)]) {
        // Ties go to the larger font: scaling down keeps strokes sharper.
        if (best == nullptr || std::fabs(baked.size - size) <= std::fabs(best->size - size)) best = &baked;
    }
    return best != nullptr ? best->font : ImGui::GetFont();
}

float baked_size(const ImFont* font) {
    for (const std::vector<BakedFont>& family : installed().families) {
        for (const BakedFont& baked : family) {
            if (baked.font == font) return baked.size;
        }
    }
    return 0.0f;
}

float text_line_height(FontFamily family, float size) {
    FontScope font(family, size);
    return ImGui::GetTextLineHeight();
}

FontScope::FontScope(FontFamily family, float size) {
    font_ = font_for(family, size);
    if (font_ == nullptr) return;
    float base = font_->Scale;
    float baked = baked_size(font_);
    // The toolkit reads a font's scale when it becomes current.
    float scale = baked > 0.0f ? base * size / baked : base * size / font_->FontSize;
    font_->Scale = scale;
    ImGui::PushFont(font_);
    font_->Scale = base;
    scope_stack().push_back({font_, scale});
}

FontScope::~FontScope() {
    if (font_ == nullptr) return;
    std::vector<ScopeEntry>& stack = scope_stack();
    stack.pop_back();
    ImGuiContext& g = *GImGui;
    ImFont* outer = g.FontStack.Size >= 2 ? g.FontStack[g.FontStack.Size - 2] : nullptr;
    if (!stack.empty() && outer == stack.back().font) {
        float base = outer->Scale;
        outer->Scale = stack.back().scale;
        ImGui::PopFont();
        outer->Scale = base;
    } else {
        ImGui::PopFont();
    }
}

}  // namespace desk

// Painting laid-out formulas with the toolkit, the main formula and the
// conditions of a capability, and a toolkit context without a window for
// laying formulas out off screen (the self-test, tests).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/src/app/data.hpp"
#include "desktop/src/math/math_box.hpp"
#include "desktop/src/app/palette.hpp"

struct ImDrawList;
struct ImGuiContext;

namespace desk {

// Paints the items with the box origin (the left end of its baseline) at
// (x, y) on the screen; rules and strokes take `colour`.
void paint_math_box(ImDrawList* painter, const std::vector<MathItem>& items, float x, float y, Rgba colour);

// The capability's formula, typeset in the palette's text colour across
// `available_width`; its plain-text pieces when it has no tree that passes
// the check.
void draw_formula(const CapData& cap, const Palette& palette, float available_width);

// A condition's text in the signs the typeset conditions use: "≤", "≥", "≠"
// for "<=", ">=", "!=", and a true minus "−" for a hyphen that signs a
// number ("from -90 to 90"), hyphens inside words left alone.
std::string condition_text_for_reading(std::string_view text);

// One condition: a bullet, then the tree typeset when there is one, else the
// condition's text (in the signs of condition_text_for_reading).
void draw_condition_formula(const qv::JsonValue* tree, const std::string& text, Rgba colour, Rgba bullet_colour);

// While alive, a toolkit context of its own with the window's fonts is
// current and inside a frame; the context that was current comes back after.
class HeadlessFonts {
public:
    HeadlessFonts();
    ~HeadlessFonts();
    HeadlessFonts(const HeadlessFonts&) = delete;
    HeadlessFonts& operator=(const HeadlessFonts&) = delete;

private:
    ImGuiContext* previous_ = nullptr;
    ImGuiContext* context_ = nullptr;
};

}  // namespace desk

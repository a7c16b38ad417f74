// What the answer, inputs and reading cards draw alike: the card itself,
// clipped regions, text in a family and size, runs of text that wrap or are
// cut with "…", and the spinner.
#pragma once

#include <imgui.h>

#include <string>
#include <string_view>

#include "desktop/src/app/fonts.hpp"
#include "desktop/src/app/palette.hpp"

namespace desk {

struct DesktopApp;
struct Rect;

// The answer and inputs cards: corner radius and inner margins.
inline constexpr float kCardRadius = 14.0f;
inline constexpr float kCardMarginX = 18.0f;
inline constexpr float kCardMarginY = 14.0f;

// `r` cut to the rectangle [min, max]; empty (w or h 0) when they do not meet.
Rect clipped(const Rect& r, ImVec2 min, ImVec2 max);
Rect clipped(const Rect& r, const Rect& to);
Rect shrunk(const Rect& r, float by);
// The painter's clip rectangle and the last item's rectangle.
Rect painter_clip();
Rect last_item_rect();
// Records `r` under `name` in this frame's layout when it is not empty.
void record_region(DesktopApp& app, const std::string& name, const Rect& r);

// The card: filled, rounded, with a 1-point outline.
void paint_card(const Rect& card, Rgba fill, Rgba outline, float radius);

struct TextStyle {
    FontFamily family = FontFamily::Proportional;
    float size = kBodySize;
    Rgba colour;
};

ImVec2 text_size(const TextStyle& style, std::string_view text);
// The longest start of `text` that fits `max_width` with "…" after it, or
// the whole text when it fits.
std::string cut_to_width(const TextStyle& style, std::string_view text, float max_width);

// The size of `text` wrapped at `wrap_width`.
ImVec2 wrapped_size(const TextStyle& style, std::string_view text, float wrap_width);

// A width measured when an item was last drawn in this window (for laying
// out right to left), `fallback` before the first time.
float remembered_width(std::string_view key, float fallback);
void remember_width(std::string_view key, float width);

// A text item at the cursor. `cut_width` > 0 cuts it to one line of that
// width; `wrap_width` > 0 wraps it at that width.
void styled_text(const TextStyle& style, std::string_view text, float cut_width = 0.0f, float wrap_width = 0.0f);

// A tooltip for the item just drawn, while it is hovered: `text` in the
// body style, broken only at blanks (a number is never split) into lines
// at most `wrap_width` wide.
void wrapped_tooltip(std::string_view text, float wrap_width);

// Two runs laid out as one text, aligned at the bottom so that a smaller
// second run sits on the first's base line, wrapped at `wrap_width`, or kept
// to one line ending in "…" when `one_line`.
void two_run_text(const TextStyle& first, std::string_view first_text, const TextStyle& second,
                  std::string_view second_text, float wrap_width, bool one_line);

// Inside a scroll area, before it ends: where more lies beyond an edge,
// the area's `fill` fades in over the last `band` points at that edge, so
// that a line cut there reads as "more below" (or above, once scrolled).
void fade_scrolled_edges(Rgba fill, float band = 18.0f);
// Inside a scrolling block: a wheel turn over it that the block cannot follow
// (at its top or its end) scrolls the page around it instead, so the wheel
// over a card never stops the page.
void pass_wheel_at_scroll_end();
// The same over the area's child areas too (cards drawn in their own areas).
void fade_scrolled_edges_over_children(Rgba fill, float band = 18.0f);

// A turning arc `size` points wide at the cursor.
void spinner(float size, Rgba colour);

}  // namespace desk

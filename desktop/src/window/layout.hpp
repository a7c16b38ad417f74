// The window's top-level layout and what its own drawers share: the panels
// and modal windows with their frames, the keyboard, the ask panel, the
// central content, the top bar and the About box. The sizes and thresholds
// are plain functions so that they can be checked without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/src/action/action.hpp"
#include "desktop/src/app/data.hpp"
#include "desktop/src/app/renderer.hpp"
#include "desktop/src/app/palette.hpp"

struct ImDrawList;
struct ImVec2;

namespace desk {

struct ComputeAnswer;
struct DesktopApp;
struct FrameLayout;
struct OpenCapability;

// An axis-aligned rectangle by its corners, in points.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool empty() const { return !(x0 < x1 && y0 < y1); }
    bool operator==(const Box&) const = default;
};

Box intersect(const Box& a, const Box& b);
// Records `box` clipped to `clip` under `name`, unless the result is empty.
void record_region(FrameLayout& layout, const std::string& name, const Box& box, const Box& clip);
// The last toolkit item's rectangle.
Box last_item_box();
// A soft shadow of a rounded box, `offset_y` down and `blur` points wide,
// black at `alpha` where it is darkest.
void draw_soft_shadow(ImDrawList* painter, const Box& box, float rounding, float offset_y, float blur, std::uint8_t alpha);

// [SECTION] Layout and keyboard

inline constexpr float kTopBarHeight = 52.0f;
inline constexpr float kNavDefaultWidth = 280.0f;
inline constexpr float kNavMinWidth = 230.0f, kNavMaxWidth = 440.0f;
inline constexpr float kNavAutoWidth = 900.0f;  // NavMode::ByWidth shows the panel from this width on
inline constexpr float kShortWindowHeight = 800.0f;

// Whether the navigation panel shows: the user's choice, or by the width.
enum class NavMode : std::uint8_t { Hidden, Shown, ByWidth };

// ByWidth shows the panel exactly when `width` is at least kNavAutoWidth.
bool navigation_visible(NavMode mode, float width);

// The frame-wide keys (Ctrl+K, Ctrl+L, Ctrl+Enter, Enter): focus requests
// and at most one compute action. Runs before anything is drawn.
void handle_frame_shortcuts(DesktopApp& app);
// The keys of the focused ask box (Enter, Up, Down); true when Enter
// submits this frame.
bool handle_ask_box_keys(DesktopApp& app, bool ask_box_focused);

// [SECTION] Ask panel

inline constexpr float kAskColumnMaxWidth = 1040.0f;

// The ask box's hint: "Ask in words, e.g. {}", the example cut to
// max(⌊editor width / 7.4⌋ − 18, 20) characters and "…" in a short window.
std::string ask_hint(std::string_view example, bool short_window, float editor_width);
// Whether the ask box had keyboard focus when the last frame ended.
bool ask_box_has_focus();

struct AskPanelFrame {
    bool ask_focused = false;
    bool short_window = false;
    std::string example;
    std::vector<std::pair<std::string, Box>> regions;
    bool submit = false;
};
void draw_ask_panel(DesktopApp& app, const Palette& palette, AskPanelFrame& frame);

// [SECTION] Central content

inline constexpr float kNarrowBelowWidth = 880.0f;

// The answer block's estimated height before it is drawn.
float estimate_answer_height(const std::optional<ComputeAnswer>& answer);

struct BlockPlan {
    std::string layout;  // "narrow", "wide", "wide, figures and explanation as tabs"
    Box answer;
    std::optional<Box> tabs;
    std::optional<Box> inputs, figures, explanation;
};

// What the blocks measured they need, so that the formula and the inputs
// are not cut where the area has room for them.
struct BlockNeeds {
    // The explanation card's height down to the end of its formula for a
    // card of the given width; 0 when unknown or without a formula.
    std::function<float(float)> explanation;
    // The inputs card with every row; 0 when unknown.
    float inputs = 0;
    // The figures card's height that shows its figures whole in a card of
    // the given width, given at most the given height; 0 or unset when
    // unknown.
    std::function<float(float, float)> figures;
    // A narrow page's view height (what the figures under its tabs are
    // chosen for); 0 for the area's own height.
    float view_height = 0;
};

// The blocks of an open capability in the area (x0, top)–(x1, y1).
// `aspect` is the first figure's height over its width (unused without
// figures); the tab fields pick the block under the tabs.
BlockPlan plan_blocks(const Box& area, float answer_estimate, std::size_t figure_count, float aspect,
                      std::uint8_t narrow_tab, std::uint8_t wide_tab, const BlockNeeds& needs = {});

// The answer block's least height in a narrow window that shows its
// figures or its explanation under the tabs.
inline constexpr float kNarrowShortAnswer = 90.0f;
// The least height a narrow page keeps for the block under its tabs.
inline constexpr float kNarrowLeastBelow = 120.0f;

// The height a figures card needs to show its selected figure at least
// 300 points wide (150 high at the least), one row of tabs above it.
float figures_card_need(float aspect);

// The widest figure that fits R × Fh with n figures of the aspect, and the
// column count that gives it (a later count wins only when strictly wider).
std::pair<float, std::size_t> fit_figures(float column_width, float area_height, std::size_t n, float aspect);

void draw_central_content(DesktopApp& app, const Palette& palette, const Box& area);

// The enlarged figure's modal window: its inner margin, and the least gap
// it keeps to the window's edges.
inline constexpr float kEnlargedPadding = 20.0f;
inline constexpr float kEnlargedEdgeGap = 12.0f;

// The enlarged figure's modal window, one size for every figure: the
// widest figure with its margins and a scroll bar, the window's height
// less its gaps.
ImVec2 enlarged_modal_size(const Box& content);

// The enlarged figure `index` inside its modal window, with previous, next
// and close; the action its buttons chose, if any.
std::optional<Action> draw_enlarged_figure(DesktopApp& app, OpenCapability& open, std::size_t index,
                                           const Palette& palette, const Box& content);

// [SECTION] Top bar and About box

// The display name of the family index row of a model; empty when none.
std::string model_display_name(std::string_view model_id);
// 3438 gives "3,438".
std::string group_thousands(std::uint64_t count);
// The About box's count line for the family index's rows.
std::string about_count_line(const std::vector<IndexModel>& rows);
// "Drawn with {} ({}).": the renderer in use and the window's renderer code.
std::string renderer_line(RendererCode current, RendererCode code);

void draw_top_bar(DesktopApp& app, const Palette& palette, bool nav_shown, const Box& content);
// True when Close was clicked.
bool draw_about_contents(const Palette& palette, RendererCode renderer);

}  // namespace desk

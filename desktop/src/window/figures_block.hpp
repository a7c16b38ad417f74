// The figures block of the open capability: a card with the heading
// "Figures", the count and the hint, then the figures as a grid of
// thumbnails with titles or, when thumbnails would be too narrow, as tabs
// with the selected figure drawn large. The choices are plain functions so
// that they can be checked without a window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace desk {

struct DesktopApp;
struct OpenCapability;
struct Palette;
struct Rect;

// Below this thumbnail width several figures become tabs.
inline constexpr float kFigureTabsBelowWidth = 250.0f;
inline constexpr float kFigureGap = 12.0f;
inline constexpr float kFigureTitleRow = 24.0f;

struct FigureGrid {
    std::size_t columns = 1;
    std::size_t rows = 1;
    float best_width = 0;  // the winning thumbnail width
    bool tabs = false;
};

// The column count whose thumbnails are widest in W × H for n figures of
// height / width `aspect` (the smaller count on a tie), and whether they
// become tabs (n > 1 and narrower than 250).
FigureGrid choose_figure_grid(std::size_t n, float width, float height, float aspect);

inline constexpr std::size_t kTabLabelKeep = 32;

// A tab's label: the title, or its first 32 characters and "…" from 35 on;
// with a smaller `keep` (a row too narrow for the tabs), its first `keep`
// characters and "…" when it is longer.
std::string figure_tab_label(std::string_view title, std::size_t keep = kTabLabelKeep);

// The line the block shows without figures.
std::string_view figures_empty_text(bool computing, bool has_answer, bool solved);

void draw_figures_block(DesktopApp& app, OpenCapability& open, const Palette& palette, const Rect& card);

}  // namespace desk

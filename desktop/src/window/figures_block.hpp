// The figures block of the open capability: a card with the heading
// "Figures", the count and the hint, then the figures as a grid with titles
// or, when they would not all be in view, as tabs with the selected figure;
// the figures scroll under the heading. The choices are plain functions so
// that they can be checked without a window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/src/app/fonts.hpp"

namespace desk {

struct DesktopApp;
struct FigureOnScreen;
struct OpenCapability;
struct Palette;
struct Rect;

inline constexpr float kFigureGap = 12.0f;
inline constexpr float kFigureTitleRow = 24.0f;

// A figure is shown at most this many times its own size: its labels (13
// units) then read as large as the window's own text, no larger.
inline constexpr float kFigureMostScale = kBodySize / 13.0f;
// ... and never narrowed below this many times its own size, where its labels
// would read smaller than 10 pixels: a short card's list then scrolls.
inline constexpr float kFigureLeastScale = 10.0f / 13.0f;

// The document a figure is shown from in a cell `cell_width` wide: its own,
// or, where its panels side by side would read smaller than
// `kFigureLeastScale`, the same panels one under another.
struct LaidOutFigure {
    const std::string* svg = nullptr;
    float width = 0, height = 0;
    bool stacked = false;
};
LaidOutFigure laid_out_figure(const FigureOnScreen& figure, float cell_width);

struct FigureGrid {
    std::size_t columns = 1;
    std::size_t rows = 1;
    float best_width = 0;  // the width each figure is shown at
    bool tabs = false;
};

// The width a figure `display_width` wide is shown at in a cell: the cell's
// width, up to `kFigureMostScale` times the figure's own.
float shown_figure_width(float cell_width, float display_width);
// That width, narrowed so that the figure is at most `most_height` high
// (none when it is not positive), but never below `kFigureLeastScale` of
// its own width.
float fitted_figure_width(float cell_width, float most_height, float display_width, float display_height);

// The figures of the block in an area W wide and H high (the list scrolls
// when they are taller): as many columns as hold the first figure at its
// own size (at least one, at most n), each figure as wide as its cell up to
// `kFigureMostScale` times its own width; tabs with one figure at a time when several figures
// would not all be in view. `aspect` and `display_width` are the first
// figure's.
FigureGrid choose_figure_grid(std::size_t n, float width, float height, float aspect, float display_width);

inline constexpr std::size_t kTabLabelKeep = 32;

// A tab's label: the title, or its first 32 characters and "…" from 35 on;
// with a smaller `keep` (a row too narrow for the tabs), its first `keep`
// characters and "…" when it is longer.
std::string figure_tab_label(std::string_view title, std::size_t keep = kTabLabelKeep);

// The tabs' labels of figures with these titles, each at most 34
// characters (`keep` + 1 when a row is too narrow for that): the title
// whole, else without its parenthesised asides, else its first word and
// the words from the one that tells it from the most alike other title on
// ("Latitude … distance varies" beside "Latitude … bearing varies"), cut
// from the end at a word. Tabs never read alike: labels still equal say
// their number. The whole title is the tab's tooltip.
std::vector<std::string> figure_tab_labels(const std::vector<std::string>& titles, std::size_t keep);

// The line the block shows without figures.
std::string_view figures_empty_text(bool computing, bool has_answer, bool solved);

void draw_figures_block(DesktopApp& app, OpenCapability& open, const Palette& palette, const Rect& card);

// The height of the grid's rows (titles, figures and gaps) `width` wide.
float figures_grid_height(const OpenCapability& open, const FigureGrid& grid, float width);
// The height of a figures card `card_width` wide that shows its figures
// whole, given at most `most`: all of them, or the tab row and the
// selected one when they become tabs. Needs the toolkit's fonts.
float figures_card_height(const OpenCapability& open, float card_width, float most);

}  // namespace desk

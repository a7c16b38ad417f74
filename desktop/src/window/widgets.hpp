// The window's small widgets in its palette: buttons, captions, one line of
// cut text and a selectable list row.
#pragma once

#include <string_view>

#include "desktop/src/app/fonts.hpp"
#include "desktop/src/app/palette.hpp"

struct ImDrawList;

namespace desk {

// A fully rounded chip for tabs and choices; true when clicked.
bool pill_button(const Palette& palette, std::string_view text, bool selected);
// The width pill_button takes for `text`, so a row of pills can wrap before one runs out of its card.
float pill_button_width(std::string_view text);
// The width of a pill or outline button with this text (13 points, 12 on
// either side).
float chip_button_width(std::string_view text);
// A section caption at 11.5 points in the bold family.
void caption_label(Rgba colour, std::string_view text);
// A secondary button with a transparent fill; true when clicked.
bool outline_button(Rgba outline, Rgba text_colour, std::string_view text);
// A symbol that the text fonts draw too small or off their line, drawn as
// shapes at the size of the text beside it.
enum class Symbol : unsigned char { Sun, Moon };
// An outline button with a symbol before its text; `behind` is the colour
// under the button. True when clicked.
bool outline_symbol_button(Rgba outline, Rgba text_colour, Rgba behind, Symbol symbol, std::string_view text);
// The width of that button.
float symbol_button_width(std::string_view text);
// The main button of a panel; a disabled one cannot be clicked.
bool primary_button(const Palette& palette, std::string_view text, bool enabled, float min_width, float min_height);

// One line of text at (x, y), its top left corner, cut with "…" past
// `max_width` (never narrower than 10).
void draw_text_line(ImDrawList* painter, std::string_view text, Rgba colour, bool bold, float x, float y, float size,
                    float max_width);

inline constexpr float kListRowHeight = 27.0f;
// A selectable row 27 points high across the available width; true when
// clicked. Hovered rows show the pointing hand; callers push the row's key
// as the toolkit id.
bool draw_list_row(const Palette& palette, std::string_view label, bool selected, bool highlighted);

}  // namespace desk

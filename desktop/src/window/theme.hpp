// The dark and light themes: the toolkit's colours, widget states, text
// styles and spacing, written from the window's palette.
#pragma once

#include "desktop/src/app/palette.hpp"

struct ImVec4;

namespace desk {

// A palette colour as the toolkit's style colour (straight alpha).
ImVec4 style_colour(Rgba colour);

// Colours of text that warns or reports an error, per theme.
Rgba warning_text_colour(bool dark);
Rgba error_text_colour(bool dark);
// The fill of selected text and rows: 0.4 × accent dark, 0.22 × accent light.
Rgba selection_fill(const Palette& palette);

// Sets the toolkit's theme to dark or light and writes the theme's colours
// and widget states, then the text styles and spacing (apply_text_styles).
// Every call for one theme writes the same values, whatever came before.
void apply_theme(bool dark);
// Spacing, sizes and interaction settings, the same in both themes.
void apply_text_styles();

}  // namespace desk

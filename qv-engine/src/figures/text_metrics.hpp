// Text as the figure fonts set it (DejaVu Sans, Sans Bold and Sans Mono):
// the style each figure class gives its text, advance widths and the box a
// text covers. Layouts that must not collide measure with these.
#pragma once

#include <string_view>

namespace qv {

struct TextBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

enum class FigureFont { Sans, SansBold, Mono, MonoBold };

struct TextStyle {
    FigureFont font = FigureFont::Sans;
    double size = 12;
};

// The style a figure class gives its text (the document's default otherwise).
TextStyle text_style_of_class(std::string_view cls);

// Advance width in pixels of a UTF-8 text (entities already decoded).
double text_width(std::string_view text, const TextStyle& style);

// The box a text covers from its baseline point and anchor ("start",
// "middle", "end"): from the ascent of capitals and digits to the descent.
TextBox text_box(std::string_view text, const TextStyle& style, double x, double y, std::string_view anchor);

}  // namespace qv

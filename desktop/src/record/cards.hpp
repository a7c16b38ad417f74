// Title and caption cards, drawn as SVG documents and rasterised with the
// card fonts; and the text tools the lesson pictures share with them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/src/record/recorder.hpp"

namespace desk {

inline constexpr const char* kCardFontFamily = "Liberation Sans, DejaVu Sans";

// The SVG text rendered at its own coordinates onto a transparent canvas
// (straight RGBA), or none when it is not a document that renders.
std::optional<RgbaImage> render_svg(std::string_view svg, std::uint32_t width, std::uint32_t height);
float measure_text_width(std::string_view line, bool bold, float size,
                         std::string_view family = kCardFontFamily);
// Words packed greedily into lines at most `max_width` wide; a word alone is
// never split.
std::vector<std::string> wrap_text_lines(std::string_view text, bool bold, float size, float max_width,
                                         std::string_view family = kCardFontFamily);
// Markup-safe text, control characters dropped (XML cannot hold them).
std::string escape_xml(std::string_view text);
// A text to draw or write into a side file: line breaks and tabs become
// spaces, other control characters (BEL, ESC, DEL, C1) are dropped, so they
// neither break a document nor split a line of the chapters file.
std::string without_controls(std::string_view text);
// The shortest decimal that reads back to the same 32-bit float.
std::string float_text(float x);

std::optional<std::string> draw_title_card(Recorder& recorder, std::string_view title, std::string_view subtitle,
                                           float seconds, const std::optional<std::string>& chapter);
// An empty text only lets the caption on screen run to its end.
std::optional<std::string> draw_caption_card(Recorder& recorder, std::string_view text, float seconds);

// The documents, for tests and the pictures.
std::string title_card_svg(std::uint32_t width, std::uint32_t height, bool dark, std::string_view title,
                           std::string_view subtitle);

}  // namespace desk

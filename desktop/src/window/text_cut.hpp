// Cutting one line of text to a width with "…", on whole code points, with
// the measuring left to the caller so that the rule can be checked apart
// from any font.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace desk {

inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

// The width of a text in one font at one size.
using TextMeasure = std::function<float(std::string_view)>;

// `text` when it fits in `max_width`; otherwise its longest prefix of whole
// code points that, with white space at its end dropped and "…" appended,
// still fits, ended at its last blank when a word would be cut and that
// blank keeps at least half of it; "…" alone when no prefix does.
std::string cut_to_width(std::string_view text, float max_width, const TextMeasure& width_of);

// `text` when it fits in `max_width`; otherwise its longest run of whole
// words that, with "…" appended, fits; empty when not even its first word
// does: a label that gives way rather than show a piece of a word.
std::string cut_at_word(std::string_view text, float max_width, const TextMeasure& width_of);

// The text broken into lines no wider than `max_width`, at blanks and line
// breaks only, and never inside a number, between a number and its unit
// ("100 km") or inside a ratio ("1 : 50000"); a word wider than a line is
// cut on code points. The lines are views into `text`, without the blanks
// at the breaks.
std::vector<std::string_view> wrap_to_width(std::string_view text, float max_width, const TextMeasure& width_of);

// One line: line breaks and tabs become blanks.
std::string one_line(std::string_view text);

}  // namespace desk

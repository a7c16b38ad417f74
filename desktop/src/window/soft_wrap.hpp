// Word wrap for a text box that has none of its own: the blanks where a
// line breaks are shown as line breaks, one byte for one, so that the box's
// caret and selection need no translation. The breaks the wrap made are
// told apart from the ones the user typed by their places, which follow
// each edit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/src/window/text_cut.hpp"

namespace desk {

struct SoftWrapped {
    std::string shown;               // the text with its wrapping breaks
    std::vector<std::size_t> soft;   // where a blank became a break, ascending
};

// `text` with a blank turned into a line break wherever the next word
// would run past `max_width`; a word wider than a line stays whole.
SoftWrapped soft_wrap(std::string_view text, float max_width, const TextMeasure& width_of);

// The text without its wrapping breaks: each one a blank again.
std::string without_soft_breaks(std::string_view shown, const std::vector<std::size_t>& soft);

// The wrapping breaks of `before` carried into `after`, one edit later:
// those before the edited span keep their place, those after it move with
// it, those inside it are gone.
std::vector<std::size_t> carry_soft_breaks(std::string_view before, std::string_view after,
                                           const std::vector<std::size_t>& soft);

}  // namespace desk

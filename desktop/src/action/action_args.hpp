// Readers of the arguments of one-line actions (sizes, times, tabs, themes,
// regions, scroll amounts, quoted words) and the writers of a few of them.
// Each error names the offending text and the remedy.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/src/action/action.hpp"
#include "desktop/src/app/search.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {

struct ArgError {
    std::string text;
};
template <class T>
using ArgResult = std::variant<T, ArgError>;  // the value, or the error text

struct WindowSize {
    float width = 0, height = 0;
};

struct TextWithSeconds {
    std::string text;
    std::optional<float> seconds;
};

// Unicode white space at both ends removed.
std::string_view trim_space(std::string_view text);

std::pair<std::string, std::string> split_first_word(std::string_view line);
ArgResult<TextWithSeconds> split_action_words(std::string_view argument);
ArgResult<std::string> require_argument(std::string_view argument, std::string_view what);
ArgResult<std::uint32_t> parse_fps(std::string_view argument);
ArgResult<ShowHide> parse_show_hide(std::string_view argument);
std::string quote_action_word(std::string_view word);
ArgResult<TabName> parse_tab_name(std::string_view argument);
std::optional<float> is_duration_word(std::string_view word);
ArgResult<WindowSize> parse_window_size(std::string_view argument);
std::optional<std::string> json_text_of_keys(const qv::JsonValue& object, const std::vector<std::string>& keys);
ArgResult<ThemeChoice> parse_theme(std::string_view argument);
ArgResult<std::uint64_t> parse_wait(std::string_view argument);
ArgResult<std::string> parse_scroll_region(std::string_view argument);
ArgResult<ScrollAmount> parse_scroll_amount(std::string_view argument);
std::string format_seconds_arg(std::optional<float> seconds);

// A whole text read as a float of the given width; nothing when any
// character is left over or nothing reads.
std::optional<float> read_f32(std::string_view text);
std::optional<double> read_f64(std::string_view text);
// An unsigned decimal whole number with an optional "+", nothing else.
std::optional<std::uint64_t> read_count(std::string_view text);
bool is_white_space(char32_t c);

}  // namespace desk

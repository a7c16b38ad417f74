// What the navigation panel records for the automation, beside its named
// regions: one LayoutItem per overview, topic and capability row.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace desk {

struct FrameLayout;
struct Rect;

inline constexpr std::size_t kSearchResultLimit = 60;

// Appends one item; it is visible when `rect` meets the current clip rectangle.
void record_layout_item(FrameLayout& layout, std::string_view kind, std::string_view text,
                        std::optional<std::string> open, const Rect& rect, std::optional<bool> expanded, bool selected);

}  // namespace desk

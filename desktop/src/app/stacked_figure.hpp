// A figure whose panels stand side by side (each 520 wide, the document as
// wide as all of them) laid out again one under another, for a card too
// narrow to show them side by side at a readable size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace desk {

// The width of one panel, and so of the stacked document.
inline constexpr int kPanelWidth = 520;

struct StackedFigure {
    std::string svg;
    float height = 0;  // the document is kPanelWidth wide
};

// Nothing when the document (`width` x `height`) is not panels side by side
// at the top level: its root's size, then groups moved by whole panel widths.
std::optional<StackedFigure> stacked_figure(std::string_view svg, float width, float height);

}  // namespace desk

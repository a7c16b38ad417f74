/*
 * Rewrites the root size of an SVG text and the offset of each panel group after the first. It
 * replaces exact spellings, and a spelling that is not found gives no figure rather than a
 * half-moved one.
 */
#include "desktop/src/app/stacked_figure.hpp"

#include <cmath>

namespace desk {

namespace {

// Must match the document's spelling: 1040 gives "1040", while 310.5 gives "310.500000".
std::string number_text(float v) {
    const long whole = std::lround(v);
    return std::fabs(v - static_cast<float>(whole)) < 1e-3f ? std::to_string(whole) : std::to_string(v);
}

// Replaces the first `from` at or after `at`; false when there is none.
bool replace_from(std::string& text, std::size_t at, const std::string& from, const std::string& to) {
    const std::size_t found = text.find(from, at);
    if (found == std::string::npos) return false;
    text.replace(found, from.size(), to);
    return true;
}

}  // namespace

std::optional<StackedFigure> stacked_figure(std::string_view svg, float width, float height) {
    const long panels = std::lround(width / kPanelWidth);
    // A width of 1040 is two panels; 1000 also rounds to two but is 40 off, so it is refused.
    if (panels < 2 || std::fabs(width - static_cast<float>(panels * kPanelWidth)) > 0.01f || !(height > 0)) {
        return std::nullopt;
    }
    std::string out(svg);
    const std::size_t root_end = out.find('>');
    if (out.rfind("<svg", 0) != 0 || root_end == std::string::npos) return std::nullopt;
    const std::string w = number_text(width), h = number_text(height), stacked_h = number_text(height * panels);
    const std::string panel_w = std::to_string(kPanelWidth);
    // The size is replaced in the root tag alone, so an equal size on an inner element stays.
    std::string root = out.substr(0, root_end);
    if (!replace_from(root, 0, "viewBox=\"0 0 " + w + " " + h + "\"", "viewBox=\"0 0 " + panel_w + " " + stacked_h + "\"") ||
        !replace_from(root, 0, " width=\"" + w + "\" height=\"" + h + "\"", " width=\"" + panel_w + "\" height=\"" + stacked_h + "\"")) {
        return std::nullopt;
    }
    out.replace(0, root_end, root);
    // Every panel after the first moves from its place across to its place down.
    for (long k = 1; k < panels; ++k) {
        // With height 300, the second panel goes from (520,0) to (0,300).
        const std::string across = "<g transform=\"translate(" + std::to_string(k * kPanelWidth) + ",0)\">";
        const std::string down = "<g transform=\"translate(0," + number_text(height * static_cast<float>(k)) + ")\">";
        if (!replace_from(out, 0, across, down)) return std::nullopt;
    }
    return StackedFigure{std::move(out), height * static_cast<float>(panels)};
}

}  // namespace desk

// The About box: what the program is, what it counts, its keys, and where
// it draws and logs on this computer.
#include <imgui.h>

#include "desktop/src/app/log.hpp"
#include "desktop/src/window/card_support.hpp"
#include "desktop/src/window/layout.hpp"
#include "desktop/src/window/widgets.hpp"

namespace desk {

namespace {

// Both the wrapping and the place of the Close button are measured from this width.
constexpr float kAboutWidth = 460.0f;

std::size_t capabilities_of(const IndexModel& row) {
    std::size_t n = 0;
    for (const IndexTopic& topic : row.topics) n += topic.caps.size();
    return n;
}

// Wrapped with room for each line's full height (the toolkit's own wrapping
// spaces lines closer than the glyphs reach and clips the second one).
void wrapped(Rgba colour, const std::string& text, FontFamily family = FontFamily::Proportional,
             float size = kBodySize) {
    styled_text({family, size, colour}, text, 0.0f, kAboutWidth);
}

}  // namespace

std::string group_thousands(std::uint64_t count) {
    std::string digits = std::to_string(count);
    std::string out;
    // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets one
    // with 6 left and one with 3 left, giving 1,234,567. The test of i keeps 123456 from starting
    // with a comma.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// A single model is described by its topics and version, any other number by totals. An empty list
// gives "0 models, 0 capabilities.".
std::string about_count_line(const std::vector<IndexModel>& rows) {
    if (rows.size() == 1) {
        const IndexModel& row = rows.front();
        return group_thousands(capabilities_of(row)) + " capabilities in " + std::to_string(row.topics.size()) +
               " topics (model version " + row.version + ").";
    }
    std::size_t total = 0;
    for (const IndexModel& row : rows) total += capabilities_of(row);
    return std::to_string(rows.size()) + " models, " + group_thousands(total) + " capabilities.";
}

// The two codes have separate uses: current picks the name shown, code the word printed after
// --renderer. A current value outside the four cases shows as "none".
std::string renderer_line(RendererCode current, RendererCode code) {
    std::string_view display;
    switch (current) {
        case kDx12:
            display = "Direct3D 12";
            break;
        case kVulkan:
            display = "Vulkan";
            break;
        case kGl:
            display = "OpenGL ES";
            break;
        case kGlow:
            display = "OpenGL";
            break;
        default:
            display = "none";
            break;
    }
    // The code in parentheses is the one to choose this renderer with.
    return "Drawn with " + std::string(display) + " (--renderer " + std::string(renderer_name(code)) + ").";
}

// Has to be called while an ImGui window is being built. The result is that of the Close button,
// and nothing is closed here: that is left to the caller.
bool draw_about_contents(const Palette& palette, RendererCode renderer) {
    // An item without height that claims the full width, so the contents are as wide as planned
    // even when the lines are short.
    ImGui::Dummy(ImVec2(kAboutWidth, 0.0f));
    // ImGui takes the wrap position in window coordinates, not as a width, so the cursor's x is
    // added. The push needs its matching pop below, or the setting would carry on past these
    // lines.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kAboutWidth);
    wrapped(palette.accent, app_title(), FontFamily::Bold, 24.0f);
    wrapped(palette.text_muted, "Version " + std::string(kAppVersion));
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    wrapped(palette.text, about_count_line(force_bundled_index()));
    wrapped(palette.text, "Everything is computed on this computer. The app makes no network connection.");
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    caption_label(palette.text_faint, "Keyboard");
    wrapped(palette.text_muted,
            "Enter ask · Shift+Enter new line · ↑ ↓ earlier questions · Ctrl+K search · Ctrl+L ask box · "
            "Ctrl+Enter compute · Esc close",
            FontFamily::Proportional, kSmallSize);
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    caption_label(palette.text_faint, "This computer");
    wrapped(palette.text, renderer_line(current_renderer(), renderer));
    wrapped(palette.text, "Crash reports and the log: " + force_data_folder().string());
    ImGui::Dummy(ImVec2(0.0f, 16.0f));
    ImGui::PopTextWrapPos();
    // The Close row, from the right.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + kAboutWidth - chip_button_width("Close"));
    return outline_button(palette.border, palette.text_muted, "Close");
}

}  // namespace desk

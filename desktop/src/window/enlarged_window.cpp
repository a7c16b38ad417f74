// The enlarged figure inside its modal window: title, the figure as large as
// the window allows, caption, and previous / next / close.
#include <imgui.h>

#include <algorithm>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/layout.hpp"
#include "desktop/src/window/widgets.hpp"

namespace desk {

std::optional<Action> draw_enlarged_figure(DesktopApp& app, OpenCapability& open, std::size_t index,
                                           const Palette& palette, const Box& content) {
    std::optional<Action> chosen;
    const FigureOnScreen& figure = open.figures[index];
    float aspect = figure.display_height / figure.display_width;
    float width = std::min(content.width() * 0.8f, (content.height() * 0.8f - 120.0f) / aspect);
    width = std::max(width, 100.0f);
    {
        FontScope font(FontFamily::Bold, 16.0f);
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(packed(palette.text)));
        ImGui::TextUnformatted(figure.figure.title.c_str());
        ImGui::PopStyleColor();
    }
    ImVec2 size(width, width * aspect);
    const TextureSlot& slot = figure.enlarged_view.texture ? figure.enlarged_view : figure.normal_view;
    if (slot.texture) {
        ImGui::Image(slot.texture->id(), size);
    } else {
        ImGui::Dummy(size);
    }
    if (!figure.figure.caption.empty()) {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(packed(palette.text_muted)));
        ImGui::TextWrapped("%s", figure.figure.caption.c_str());
        ImGui::PopStyleColor();
        ImGui::PopTextWrapPos();
    }
    if (open.figures.size() > 1) {
        if (outline_button(palette.border, palette.text_muted, "‹ Previous")) chosen = act::PreviousFigure{};
        ImGui::SameLine();
        if (outline_button(palette.border, palette.text_muted, "Next ›")) chosen = act::NextFigure{};
        ImGui::SameLine();
    }
    if (outline_button(palette.border, palette.text_muted, "Close")) chosen = act::Close{};
    (void)app;
    return chosen;
}

}  // namespace desk

// The enlarged figure inside its modal window: the buttons, the counter and
// the title in one row, then the figure at the largest size the window
// allows (rasterised again at that size, the small raster scaled up until
// the sharp one arrives), then the caption.
#include <imgui.h>

#include <algorithm>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/card_support.hpp"
#include "desktop/src/window/figure_rasters.hpp"
#include "desktop/src/window/layout.hpp"
#include "desktop/src/window/widgets.hpp"

namespace desk {

namespace {

// Close; Next and Previous with the counter when there are several figures;
// then the title. A later button in the row wins when two were clicked.
std::optional<Action> draw_enlarged_figure_bar(DesktopApp& app, const OpenCapability& open, std::size_t index,
                                               const Palette& palette, const Box& content, float width) {
    std::optional<Action> chosen;
    const float row_left = ImGui::GetCursorScreenPos().x;
    float row_top = ImGui::GetCursorScreenPos().y, row_height = 0.0f;
    auto button = [&](const char* label, const char* region, Action action) {
        if (outline_button(palette.border, palette.text_muted, label)) chosen = std::move(action);
        record_region(app.frame_layout, region, last_item_box(), content);
        row_top = ImGui::GetItemRectMin().y;
        row_height = ImGui::GetItemRectSize().y;
        ImGui::SameLine();
    };
    // A text centred on the buttons' middle (the counter and the title).
    auto centre_on_row = [&](const TextStyle& style, const std::string& text) {
        const float h = text_size(style, text).y;
        ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, row_top + (row_height - h) / 2.0f));
    };
    button("Close", "close_button", act::Close{});
    const std::size_t n = open.figures.size();
    if (n >= 2) {
        button("Next ›", "next_button", act::NextFigure{});
        button("‹ Previous", "previous_button", act::PreviousFigure{});
        const TextStyle counter{FontFamily::Proportional, 12.5f, palette.text_faint};
        const std::string count = std::to_string(index + 1) + " of " + std::to_string(n);
        centre_on_row(counter, count);
        styled_text(counter, count);
        ImGui::SameLine();
    }
    ImGui::Dummy(ImVec2(12.0f - ImGui::GetStyle().ItemSpacing.x, 1.0f));
    ImGui::SameLine();
    // The title takes what the row leaves of the figure's width, cut with
    // "…"; when that is too little to read, it gets a row of its own.
    const TextStyle title{FontFamily::Bold, 17.0f, palette.text};
    const std::string& text = open.figures[index].figure.title;
    float room = row_left + width - ImGui::GetCursorScreenPos().x;
    if (room < std::min(text_size(title, text).x, 160.0f)) {
        ImGui::NewLine();
        styled_text(title, text, 0.0f, std::max(width, 10.0f));
        return chosen;
    }
    centre_on_row(title, text);
    styled_text(title, text, std::max(room, 10.0f));
    return chosen;
}

}  // namespace

std::optional<Action> draw_enlarged_figure(DesktopApp& app, OpenCapability& open, std::size_t index,
                                           const Palette& palette, const Box& content) {
    FigureOnScreen& figure = open.figures[index];
    const ShownSize shown =
        enlarged_figure_size(content.width(), content.height(), figure.display_width, figure.display_height);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + shown.width);
    std::optional<Action> chosen = draw_enlarged_figure_bar(app, open, index, palette, content, shown.width);
    ImGui::Dummy(ImVec2(shown.width, 6.0f - ImGui::GetStyle().ItemSpacing.y));

    const float ppp = ImGui::GetIO().DisplayFramebufferScale.x > 0 ? ImGui::GetIO().DisplayFramebufferScale.x : 1.0f;
    RasterRequest request{raster_width_for(shown.width, ppp), app.dark, app.compute_serial, figure.display_width, index,
                          true};
    request_figure_raster(figure.enlarged_view, figure.figure.svg, request, app.worker_channel,
                          app.shell != nullptr ? app.shell->waker() : nullptr);

    const TextureSlot& slot = figure.enlarged_view.texture ? figure.enlarged_view : figure.normal_view;
    if (slot.texture) {
        ImGui::Image(slot.texture->id(), ImVec2(shown.width, shown.height));
        record_region(app.frame_layout, "enlarged_figure", last_item_box(), content);
    } else if (!figure.enlarged_view.pending && !figure.normal_view.pending) {
        styled_text({FontFamily::Proportional, kBodySize, palette.bad}, "This figure could not be drawn.");
    }
    if (!figure.figure.caption.empty()) {
        ImGui::Dummy(ImVec2(1.0f, 4.0f - ImGui::GetStyle().ItemSpacing.y));
        styled_text({FontFamily::Proportional, 13.0f, palette.text_muted}, figure.figure.caption, 0.0f, shown.width);
    }
    ImGui::PopTextWrapPos();
    return chosen;
}

}  // namespace desk

// The enlarged figure inside its modal window: the buttons, the counter and
// the title in one row, then the figure at the largest size the window
// allows (rasterised again at that size, the small raster scaled up until
// the sharp one arrives) and the caption, which scroll together when the
// window is too low for both.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "desktop/src/app/figures.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/card_support.hpp"
#include "desktop/src/window/figure_rasters.hpp"
#include "desktop/src/window/layout.hpp"
#include "desktop/src/window/widgets.hpp"

namespace desk {

namespace {

Box window_rect() {
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    return {pos.x, pos.y, pos.x + size.x, pos.y + size.y};
}

// Previous and Next with the counter when there are several figures, in
// reading order; Close; then the title. A later button in the row wins when
// two were clicked.
std::optional<Action> draw_enlarged_figure_bar(DesktopApp& app, const OpenCapability& open, std::size_t index,
                                               const Palette& palette, const Box& content, float width) {
    std::optional<Action> chosen;
    const float row_left = ImGui::GetCursorScreenPos().x;
    float row_top = ImGui::GetCursorScreenPos().y, row_height = 0.0f;
    auto button = [&](const char* label, const char* region, Action action) {
        // Level with the row's first button, whatever text came before.
        ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, row_top));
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
    const std::size_t n = open.figures.size();
    if (n >= 2) {
        button("‹ Previous", "previous_button", act::PreviousFigure{});
        button("Next ›", "next_button", act::NextFigure{});
        const TextStyle counter{FontFamily::Proportional, 12.5f, palette.text_faint};
        const std::string count = std::to_string(index + 1) + " of " + std::to_string(n);
        centre_on_row(counter, count);
        styled_text(counter, count);
        ImGui::SameLine();
    }
    button("Close", "close_button", act::Close{});
    ImGui::Dummy(ImVec2(12.0f - ImGui::GetStyle().ItemSpacing.x, 1.0f));
    ImGui::SameLine();
    // The title stands whole beside the buttons when it fits there, else on
    // a row of its own, wrapped: the enlarged view has room for all of it.
    const TextStyle title{FontFamily::Bold, 17.0f, palette.text};
    const std::string& text = open.figures[index].figure.title;
    float room = row_left + width - ImGui::GetCursorScreenPos().x;
    if (room < text_size(title, text).x) {
        ImGui::NewLine();
        styled_text(title, text, 0.0f, std::max(width, 10.0f));
        return chosen;
    }
    centre_on_row(title, text);
    styled_text(title, text, std::max(room, 10.0f));
    return chosen;
}

}  // namespace

ImVec2 enlarged_modal_size(const Box& content) {
    const float widest = 0.86f * content.width() + 2.0f * kEnlargedPadding + ImGui::GetStyle().ScrollbarSize + 4.0f;
    return ImVec2(std::max(std::min(widest, content.width() - 2.0f * kEnlargedEdgeGap), 1.0f),
                  std::max(content.height() - 2.0f * kEnlargedEdgeGap, 1.0f));
}

std::optional<Action> draw_enlarged_figure(DesktopApp& app, OpenCapability& open, std::size_t index,
                                           const Palette& palette, const Box& content) {
    FigureOnScreen& figure = open.figures[index];
    const ShownSize shown =
        enlarged_figure_size(content.width(), content.height(), figure.display_width, figure.display_height);
    const float bar_top = ImGui::GetCursorScreenPos().y;
    const float left = ImGui::GetCursorScreenPos().x;
    // The window keeps one size for every figure (its buttons stay in
    // place): the row spans it, the figure is centred in it.
    const float inside = std::max(ImGui::GetContentRegionAvail().x, shown.width);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + inside);
    std::optional<Action> chosen = draw_enlarged_figure_bar(app, open, index, palette, content, inside);
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(1.0f, 6.0f - ImGui::GetStyle().ItemSpacing.y));

    const float ppp = ImGui::GetIO().DisplayFramebufferScale.x > 0 ? ImGui::GetIO().DisplayFramebufferScale.x : 1.0f;
    RasterRequest request{raster_width_for(shown.width, ppp), app.dark, app.compute_serial, figure.display_width, index,
                          true};
    request_figure_raster(figure.enlarged_view, figure.figure.svg, request, app.worker_channel,
                          app.shell != nullptr ? app.shell->waker() : nullptr);

    // The figure and its caption scroll together in what the window leaves
    // under the buttons, so the dialog never runs past the window's edge.
    const TextStyle caption{FontFamily::Proportional, 13.0f, palette.text_muted};
    const std::string caption_text = shade_range_for_theme(figure.figure.caption, app.dark);
    const float caption_height =
        caption_text.empty() ? 0.0f : 4.0f + wrapped_size(caption, caption_text, shown.width).y;
    const float view_need = shown.height + caption_height;
    const float used = ImGui::GetCursorScreenPos().y - bar_top;
    const float room = std::max(content.height() - 2.0f * kEnlargedEdgeGap - 2.0f * kEnlargedPadding - used, 60.0f);
    const bool scrolls = view_need > room + 0.5f;
    const float bar_room = scrolls ? ImGui::GetStyle().ScrollbarSize + 4.0f : 0.0f;
    if (std::optional<float> offset = apply_pending_scroll(app, "enlarged")) {
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, *offset));
    }
    ImGui::SetCursorScreenPos(
        ImVec2(left + std::max(0.0f, (inside - shown.width - bar_room) / 2.0f), ImGui::GetCursorScreenPos().y));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
    ImGui::BeginChild("enlarged-view", ImVec2(shown.width + bar_room, std::min(view_need, room)), false,
                      ImGuiWindowFlags_NoBackground);
    const Box visible = intersect(window_rect(), content);
    const TextureSlot& slot = figure.enlarged_view.texture ? figure.enlarged_view : figure.normal_view;
    if (slot.texture) {
        ImGui::Image(slot.texture->id(), ImVec2(shown.width, shown.height));
        record_region(app.frame_layout, "enlarged_figure", last_item_box(), visible);
    } else {
        ImGui::Dummy(ImVec2(shown.width, shown.height));
        if (!figure.enlarged_view.pending && !figure.normal_view.pending) {
            ImGui::SetCursorScreenPos(ImGui::GetItemRectMin());
            styled_text({FontFamily::Proportional, kBodySize, palette.bad}, "This figure could not be drawn.");
            ImGui::SetCursorScreenPos(ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y + shown.height));
        }
    }
    if (!caption_text.empty()) {
        ImGui::Dummy(ImVec2(1.0f, 4.0f));
        styled_text(caption, caption_text, 0.0f, shown.width);
        record_region(app.frame_layout, "enlarged_caption", last_item_box(), visible);
    }
    record_section_position(app, "enlarged", ImGui::GetScrollY());
    ImGui::EndChild();
    ImGui::PopStyleVar();
    return chosen;
}

}  // namespace desk

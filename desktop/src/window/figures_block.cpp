#include "desktop/src/window/figures_block.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "desktop/src/app/figures.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/card_support.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/figure_rasters.hpp"
#include "desktop/src/window/widgets.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

constexpr float kFiguresHeadingSize = 15.0f;
constexpr float kCountSize = 12.5f;
constexpr float kHintSize = 12.0f;
constexpr float kTitleSize = 13.5f;
constexpr float kMissingSize = 13.0f;
constexpr float kMinPictureHeight = 40.0f;
constexpr float kMinPictureScale = 0.05f;
constexpr float kTabGap = 10.0f;
constexpr float kFrameRadius = 10.0f;
constexpr std::size_t kTabLabelLimit = 35;

// One figure in its cell: the title row (grid only), the framed picture,
// its raster request, hover and click.
void draw_figure_cell(DesktopApp& app, OpenCapability& open, const Palette& palette, std::size_t i, const Rect& cell,
                      bool with_title, const Rect& clip) {
    FigureOnScreen& figure = open.figures[i];
    ImDrawList* painter = ImGui::GetWindowDrawList();
    float picture_top = cell.y;
    if (with_title) {
        draw_text_line(painter, figure.figure.title, palette.text_muted, true, cell.x + 2.0f, cell.y + 2.0f, kTitleSize,
                       cell.w - 4.0f);
        picture_top += kFigureTitleRow;
    }
    const float area_w = cell.w;
    const float area_h = std::max(cell.y + cell.h, picture_top + kMinPictureHeight) - picture_top;
    const float k = std::max(std::min(area_w / figure.display_width, area_h / figure.display_height), kMinPictureScale);
    const float pw = figure.display_width * k, ph = figure.display_height * k;
    const Rect picture{cell.x + (cell.w - pw) / 2.0f, picture_top, pw, ph};

    ImGui::SetCursorScreenPos(ImVec2(picture.x, picture.y));
    ImGui::PushID(static_cast<int>(i));
    const bool clicked = ImGui::InvisibleButton("figure", ImVec2(std::max(pw, 1.0f), std::max(ph, 1.0f)));
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    record_region(app, "figure:" + std::to_string(i + 1), clipped(picture, clip));
    const ImVec2 min(picture.x, picture.y), max(picture.x + pw, picture.y + ph);
    // The card's own colour under the figure, as in the enlarged view: the figure's colours and its label masks are
    // chosen against it.
    painter->AddRectFilled(min, max, packed(palette.card), kFrameRadius);
    painter->AddRect(min, max, packed(hovered ? scaled(palette.accent, 0.6f) : palette.border), kFrameRadius, 0, 1.0f);

    const float ppp = ImGui::GetIO().DisplayFramebufferScale.x > 0 ? ImGui::GetIO().DisplayFramebufferScale.x : 1.0f;
    RasterRequest request{raster_width_for(pw, ppp), app.dark, app.compute_serial, figure.display_width, i, false};
    request_figure_raster(figure.normal_view, figure.figure.svg, request, app.worker_channel,
                          app.shell != nullptr ? app.shell->waker() : nullptr);

    if (figure.normal_view.texture) {
        painter->AddImage(figure.normal_view.texture->id(), min, max);
    } else if (!figure.normal_view.pending) {
        // (While the first raster is being made the frame stays empty.)
        TextStyle style{FontFamily::Proportional, kMissingSize, palette.bad};
        const char* text = "This figure could not be drawn.";
        ImVec2 size = text_size(style, text);
        draw_text_line(painter, text, palette.bad, false, picture.x + (pw - size.x) / 2.0f, picture.y + (ph - size.y) / 2.0f,
                       kMissingSize, pw);
    }
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        if (!figure.figure.caption.empty()) {
            ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30.0f);
            ImGui::SetTooltip("%s", shade_range_for_theme(figure.figure.caption, app.dark).c_str());
            ImGui::PopTextWrapPos();
        }
    }
    if (clicked) queue_action(app, act::Enlarge{ItemRef(std::uint64_t{i + 1})});
}

}  // namespace

FigureGrid choose_figure_grid(std::size_t n, float width, float height, float aspect) {
    FigureGrid grid;
    bool first = true;
    for (std::size_t c = 1; c <= n; ++c) {
        std::size_t r = (n + c - 1) / c;
        float by_columns = (width - kFigureGap * static_cast<float>(c - 1)) / static_cast<float>(c);
        float by_rows = ((height - kFigureGap * static_cast<float>(r - 1)) / static_cast<float>(r) - kFigureTitleRow) / aspect;
        float candidate = std::min(by_columns, by_rows);
        if (std::isnan(by_rows)) candidate = by_columns;
        if (first || candidate > grid.best_width) {
            grid = {c, r, candidate, false};
            first = false;
        }
    }
    grid.tabs = n > 1 && grid.best_width < kFigureTabsBelowWidth;
    return grid;
}

std::string figure_tab_label(std::string_view title, std::size_t keep) {
    const std::size_t limit = keep == kTabLabelKeep ? kTabLabelLimit : keep + 1;
    if (qv::utf8_length(title) < limit) return std::string(title);
    return std::string(title.substr(0, qv::utf8_offset(title, keep))) + "…";
}

std::string_view figures_empty_text(bool computing, bool has_answer, bool solved) {
    if (computing) return "Drawing the figures";
    if (!has_answer) return "The figures appear with the answer.";
    if (solved) return "No figure is drawn for these inputs.";
    return "No figure: these inputs were not computed.";
}

void draw_figures_block(DesktopApp& app, OpenCapability& open, const Palette& palette, const Rect& card) {
    const Rect clip = painter_clip();
    record_region(app, "figures", clipped(card, clip));
    paint_card(card, palette.card, palette.border, kCardRadius);
    const float left = card.x + kCardMarginX, right = card.x + card.w - kCardMarginX;
    const float top = card.y + kCardMarginY, bottom = card.y + card.h - kCardMarginY;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const std::size_t n = open.figures.size();

    // Heading row.
    TextStyle heading{FontFamily::Bold, kFiguresHeadingSize, palette.text};
    const float heading_h = text_size(heading, "Figures").y;
    draw_text_line(painter, "Figures", palette.text, true, left, top, kFiguresHeadingSize, right - left);
    if (n > 0) {
        float x = left + text_size(heading, "Figures").x + 8.0f;
        TextStyle count{FontFamily::Proportional, kCountSize, palette.text_faint};
        std::string number = std::to_string(n);
        draw_text_line(painter, number, palette.text_faint, false, x, top + heading_h - text_size(count, number).y,
                       kCountSize, right - x);
        TextStyle hint{FontFamily::Proportional, kHintSize, palette.text_faint};
        const char* hint_text = "click a figure to enlarge.";
        ImVec2 hint_size = text_size(hint, hint_text);
        float hint_x = std::max(x + text_size(count, number).x + 12.0f, right - hint_size.x);
        draw_text_line(painter, hint_text, palette.text_faint, false, hint_x, top + heading_h - hint_size.y, kHintSize,
                       right - hint_x);
    }
    float y = top + heading_h + 4.0f;

    if (n == 0) {
        ImGui::SetCursorScreenPos(ImVec2(left, y));
        const bool solved = open.answer && open.answer->solved;
        if (open.computing) {
            spinner(14.0f, palette.text_faint);
            ImGui::SameLine();
        }
        styled_text({FontFamily::Proportional, kBodySize, palette.text_faint},
                    figures_empty_text(open.computing, open.answer.has_value(), solved), 0.0f, right - left);
        app.frame_layout.figures_one_at_a_time = false;
        ImGui::SetCursorScreenPos(ImVec2(card.x, card.y + card.h));
        return;
    }

    const float W = right - left, H = std::max(bottom - y, 1.0f);
    const FigureOnScreen& first = open.figures.front();
    const FigureGrid grid = choose_figure_grid(n, W, H, first.display_height / first.display_width);
    app.frame_layout.figures_one_at_a_time = grid.tabs;
    const Rect inner = clipped(Rect{left - 2.0f, y - 2.0f, W + 4.0f, H + 4.0f}, clip);
    if (grid.tabs) {
        const std::size_t selected = std::min(open.selected_figure, n - 1);
        // One row of tabs: the labels are cut shorter until they fit.
        std::size_t keep = kTabLabelKeep;
        auto label_of = [&](std::size_t i) { return figure_tab_label(open.figures[i].figure.title, keep); };
        for (; keep > 6; --keep) {
            float row = 0.0f;
            for (std::size_t i = 0; i < n; ++i) row += pill_button_width(label_of(i)) + 6.0f;
            if (row - 6.0f <= W) break;
        }
        float x = left, row_bottom = y;
        float row_top = y;
        for (std::size_t i = 0; i < n; ++i) {
            const std::string label = label_of(i);
            // Tabs that would run past the card start a new row.
            if (x > left && x + pill_button_width(label) > right) {
                x = left;
                row_top = row_bottom + 6.0f;
            }
            ImGui::SetCursorScreenPos(ImVec2(x, row_top));
            ImGui::PushID(static_cast<int>(i));
            if (pill_button(palette, label, i == selected)) {
                queue_action(app, act::SelectFigure{ItemRef(std::uint64_t{i + 1})});
            }
            ImGui::PopID();
            Rect tab = last_item_rect();
            record_region(app, "figure_tab:" + std::to_string(i + 1), clipped(tab, inner));
            x = tab.x + tab.w + 6.0f;
            row_bottom = std::max(row_bottom, tab.y + tab.h);
        }
        const float cell_top = row_bottom + kTabGap;
        draw_figure_cell(app, open, palette, selected, Rect{left, cell_top, W, std::max(bottom - cell_top, 1.0f)}, false,
                         inner);
    } else {
        const float cell_w = (W - kFigureGap * static_cast<float>(grid.columns - 1)) / static_cast<float>(grid.columns);
        const float cell_h = (H - kFigureGap * static_cast<float>(grid.rows - 1)) / static_cast<float>(grid.rows);
        for (std::size_t i = 0; i < n; ++i) {
            const float cx = left + static_cast<float>(i % grid.columns) * (cell_w + kFigureGap);
            const float cy = y + static_cast<float>(i / grid.columns) * (cell_h + kFigureGap);
            draw_figure_cell(app, open, palette, i, Rect{cx, cy, cell_w, cell_h}, true, inner);
        }
    }
    ImGui::SetCursorScreenPos(ImVec2(card.x, card.y + card.h));
}

}  // namespace desk

// The model page: a header card with the model's field, name, summary and
// counts, and a card with every topic and its capabilities in up to three
// columns. A click on a capability opens it.
#include "desktop/src/window/model_page.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/layout_scopes.hpp"
#include "desktop/src/window/panels.hpp"
#include "desktop/src/window/widgets.hpp"

namespace desk {

namespace {

// Draws one model's page from its index row, looked up again on every draw. The header is painted
// at a fixed height and the topics fill what is left, inside a scrolling child window. A clicked
// capability's key travels up from the topic box through the grid to the page, which queues an
// Open action once the child window is closed. The scroll offset makes a round trip: a pending one
// is applied before the child begins, and the current one is recorded after it ends.
constexpr float kHeaderHeight = 122.0f;
constexpr float kCardGap = 14.0f;
constexpr float kCardRadius = 14.0f;
constexpr float kCardMarginX = 18.0f;
constexpr float kCardMarginY = 14.0f;
constexpr float kTopicRadius = 10.0f;
constexpr float kTopicMarginX = 14.0f;
constexpr float kTopicMarginY = 10.0f;
constexpr float kTopicGap = 6.0f;
constexpr float kTopicNameSize = 14.5f;

// The result points into the container force_bundled_index returns, so it is usable only while
// that container stays unchanged. The first row with the id wins; an unknown id gives null, which
// the caller must check.
const IndexModel* index_row(std::string_view model_id) {
    for (const IndexModel& row : force_bundled_index()) {
        if (row.id == model_id) return &row;
    }
    return nullptr;
}

// Any view other than a ModelView falls back to kModelId.
std::string_view shown_model_id(const DesktopApp& app) {
    if (const ModelView* model = std::get_if<ModelView>(&app.view)) return model->model_id;
    return kModelId;
}

void paint_card(ImDrawList* painter, ImVec2 min, ImVec2 max, const Palette& palette) {
    painter->AddRectFilled(min, max, packed(palette.card), kCardRadius);
    painter->AddRect(min, max, packed(palette.border), kCardRadius, 0, 1.0f);
}

// Measures without wrapping. The end pointer is passed because a string_view need not be
// null-terminated.
float text_width(std::string_view text, FontFamily family, float size) {
    ImFont* font = font_for(family, size);
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

void draw_header_card(DesktopApp& app, const IndexModel& row, const Palette& palette, ImVec2 min, ImVec2 max) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    paint_card(painter, min, max, palette);
    float x = min.x + kCardMarginX;
    float width = (max.x - min.x) - 2.0f * kCardMarginX;
    ImGui::SetCursorScreenPos(ImVec2(x, min.y + kCardMarginY));
    caption_label(palette.text_faint, row.field);
    // Takes the caption's bottom from the toolkit's last item, so nothing may be submitted between
    // the caption and this line.
    float y = ImGui::GetItemRectMax().y + 2.0f;
    draw_text_line(painter, row.display, palette.text, true, x, y, 26.0f, width);
    y += 26.0f + 4.0f;
    draw_text_line(painter, row.summary, palette.text_muted, false, x, y, kBodySize, width);
    // The hover area ends with the text or at the card's margin, whichever comes first, so the
    // blank space after a short summary shows no tooltip.
    float summary_right = x + std::min(width, text_width(row.summary, FontFamily::Proportional, kBodySize));
    if (ImGui::IsWindowHovered() && ImGui::IsMouseHoveringRect(ImVec2(x, y), ImVec2(summary_right, y + kBodySize))) {
        // The "%s" keeps a percent sign in the summary from being read as a format.
        ImGui::SetTooltip("%s", row.summary.c_str());
    }
    y += kBodySize + 6.0f;
    draw_text_line(painter, model_counts_line(row), palette.accent, false, x, y, kSmallSize, width);
    record_visible_region(app, "model_header", min.x, min.y, max.x, max.y);
}

// One topic box at (x, y), `width` wide; returns its bottom. Boxes are
// painted on channel 0 under their rows on channel 1, since a box's height
// is known only once its rows are laid out.
float draw_topic_box(DesktopApp& app, const IndexTopic& topic, const Palette& palette, ImDrawListSplitter& layers,
                     float x, float y, float width, std::optional<std::string>& clicked) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    layers.SetCurrentChannel(painter, 1);
    float inner_x = x + kTopicMarginX;
    float inner_width = width - 2.0f * kTopicMarginX;
    float cursor_y = y + kTopicMarginY;
    draw_text_line(painter, topic.name, palette.text, true, inner_x, cursor_y, kTopicNameSize, inner_width);
    cursor_y += kTopicNameSize + 2.0f;
    // Starting from the name's end gives a topic without capabilities a box too: 10 + 14.5 + 2 +
    // 10 = 36.5 points high.
    float bottom = cursor_y;
    float row_gap = ImGui::GetStyle().ItemSpacing.y;
    for (const IndexCap& cap : topic.caps) {
        ImGui::SetCursorScreenPos(ImVec2(inner_x, cursor_y));
        ImGui::PushID(cap[0].c_str());
        bool hit = false;
        {
            // Must follow the cursor move, since the right edge is measured from the cursor.
            // Without it a row would take the width left in the whole window and run across the
            // columns beside it. A negative inner width counts as zero.
            ScopedContentWidth row_width(inner_width);
            hit = draw_list_row(palette, cap[1], false, false);
        }
        ImGui::PopID();
        ImVec2 row_min = ImGui::GetItemRectMin(), row_max = ImGui::GetItemRectMax();
        record_visible_region(app, "capability:" + cap[0], row_min.x, row_min.y, row_max.x, row_max.y);
        if (hit) clicked = cap[0];
        // The bottom leaves out the row gap that cursor_y adds, so the last row is followed by the
        // box's margin alone.
        bottom = row_max.y;
        cursor_y = row_max.y + row_gap;
    }
    bottom += kTopicMarginY;
    layers.SetCurrentChannel(painter, 0);
    painter->AddRectFilled(ImVec2(x, y), ImVec2(x + width, bottom), packed(palette.surface), kTopicRadius);
    return bottom;
}

// The topics in columns, topic j in column j mod the column count; returns
// the key of a clicked capability.
std::optional<std::string> draw_topics_grid(DesktopApp& app, const IndexModel& row, const Palette& palette) {
    std::optional<std::string> clicked;
    float grid_width = ImGui::GetContentRegionAvail().x - 6.0f;
    int columns = model_grid_columns(grid_width);
    float gap = ImGui::GetStyle().ItemSpacing.x;
    // The gaps are taken off before dividing: three columns in 900 points with gaps of 8 get (900
    // − 16) / 3, about 294.7 each.
    float column_width = std::max((grid_width - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns), 1.0f);
    ImVec2 origin = ImGui::GetCursorScreenPos();
    // Each column keeps its own next y, so a tall box pushes down only the boxes below it in its
    // column.
    std::vector<float> column_y(static_cast<std::size_t>(columns), origin.y);
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImDrawListSplitter layers;
    layers.Split(painter, 2);
    for (std::size_t j = 0; j < row.topics.size(); ++j) {
        std::size_t column = j % static_cast<std::size_t>(columns);
        float x = origin.x + static_cast<float>(column) * (column_width + gap);
        // Keeps row ids distinct when two topics list the same capability key.
        ImGui::PushID(static_cast<int>(j));
        float bottom = draw_topic_box(app, row.topics[j], palette, layers, x, column_y[column], column_width, clicked);
        ImGui::PopID();
        column_y[column] = bottom + kTopicGap;
    }
    // Joins the channels in order, 0 before 1, which puts the box fills beneath the text.
    layers.Merge(painter);
    // The scroll area reaches to the bottom of the longest column.
    float lowest = *std::max_element(column_y.begin(), column_y.end());
    ImGui::SetCursorScreenPos(ImVec2(origin.x, lowest));
    // Moving the cursor alone does not extend the content; this zero-height item does.
    ImGui::Dummy(ImVec2(grid_width, 0.0f));
    return clicked;
}

}  // namespace

// Rounds down, then clamps: room for 2.9 columns gives 2, for 5.2 gives 3, and for 0.5 still 1.
int model_grid_columns(float grid_width) {
    float fits = std::floor(grid_width / kTopicColumnWidth);
    return static_cast<int>(std::clamp(fits, 1.0f, 3.0f));
}

// A capability listed under two topics counts twice. Topics with 4 and 3 capabilities give "7
// capabilities in 2 topics".
std::string model_counts_line(const IndexModel& row) {
    std::size_t capabilities = 0;
    for (const IndexTopic& topic : row.topics) capabilities += topic.caps.size();
    return std::to_string(capabilities) + " capabilities in " + std::to_string(row.topics.size()) +
           " topics \xC2\xB7 version " + row.version;
}

void draw_model_page(DesktopApp& app, const Palette& palette) {
    std::string_view model_id = shown_model_id(app);
    const IndexModel* row = index_row(model_id);
    if (row == nullptr) return;
    ImVec2 page_min = ImGui::GetCursorScreenPos();
    ImVec2 available = ImGui::GetContentRegionAvail();
    ImVec2 page_max(page_min.x + std::max(available.x, 0.0f), page_min.y + std::max(available.y, 0.0f));

    ImVec2 header_max(page_max.x, page_min.y + kHeaderHeight);
    draw_header_card(app, *row, palette, page_min, header_max);
    // Reserves the header's area as one item, whatever position drawing its contents left the
    // cursor at.
    ImGui::SetCursorScreenPos(page_min);
    ImGui::Dummy(ImVec2(page_max.x - page_min.x, kHeaderHeight));

    ImVec2 list_min(page_min.x, header_max.y + kCardGap);
    // The header and gap take 122 + 14 = 136 points, so a page no higher than that shows the
    // header alone.
    if (page_max.y <= list_min.y) return;  // no room for the list under the header
    record_visible_region(app, "model", list_min.x, list_min.y, page_max.x, page_max.y);
    paint_card(ImGui::GetWindowDrawList(), list_min, page_max, palette);
    ImVec2 inner_min(list_min.x + kCardMarginX, list_min.y + kCardMarginY);
    ImVec2 inner_size(page_max.x - kCardMarginX - inner_min.x, page_max.y - kCardMarginY - inner_min.y);
    if (inner_size.x <= 0.0f || inner_size.y <= 0.0f) return;

    ImGui::SetCursorScreenPos(inner_min);
    // Has to come right before the child begins, as it acts on the next window. The −1 leaves the
    // horizontal scroll as it is.
    if (std::optional<float> offset = apply_pending_scroll(app, "model")) ImGui::SetNextWindowScroll(ImVec2(-1.0f, *offset));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    // With the model's id in the name, each model has its own child window and scroll state.
    std::string area_id = "model_page:" + std::string(model_id);
    ImGui::BeginChild(area_id.c_str(), inner_size, false);
    std::optional<std::string> clicked = draw_topics_grid(app, *row, palette);
    // Read before EndChild, while the child is still the current window; afterwards it would be
    // the parent's scroll.
    float offset = ImGui::GetScrollY();
    ImGui::EndChild();
    ImGui::PopStyleColor();
    record_section_position(app, "model", offset);
    if (clicked) queue_action(app, act::Open{std::string(model_id), *clicked});
}

}  // namespace desk

// The navigation panel: a search box over the model's capabilities with its
// results, or the model's topics and capabilities in collapsible sections.
// Clicks and keys become the actions open, choose and search.
#include "desktop/src/window/navigation.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/focus_request.hpp"
#include "desktop/src/window/card_support.hpp"
#include "desktop/src/window/tab_order.hpp"
#include "desktop/src/window/text_paste.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/layout_scopes.hpp"
#include "desktop/src/window/panels.hpp"
#include "desktop/src/window/widgets.hpp"

namespace desk {

namespace {

// The search box is drawn first and hands its hits and arrow flag to a scrolling child below it,
// which shows result rows while the trimmed query has text and the capability tree otherwise.
// Clicks and Enter end in queued actions: Choose carries a one-based result position, Open a model
// id with an optional capability key. The box updates the highlight state in the app before the
// list reads it, so an arrow press shows in the same frame. The tree takes the mark of a just
// opened capability once, to unfold its topic and scroll to it.
constexpr const char* kSearchHint = "Search this model   Ctrl+K";
constexpr const char* kNoMatches = "Nothing matches. Try fewer or shorter words.";
constexpr float kResultRowHeight = 46.0f;

// The keys of this frame that the search box acts on.
struct SearchKeys {
    bool arrow = false;  // Arrow Down or Up, pressed in the field
};

// A negative index counts as not pressed and never reaches the toolkit's key test. That test
// repeats by default, so a held arrow keeps moving the highlight.
bool key_pressed(ImGuiKey key) {
    int index = ImGui::GetKeyIndex(key);
    return index >= 0 && ImGui::IsKeyPressed(index);
}

// The toolkit remembers only the last item, so call this right after the row to be measured,
// before another item is submitted.
Rect rect_of_last_item() {
    ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
}

// The icon fills a 16-point square: the ring's centre lies 6.5 points in and its radius is 5. The
// handle starts 3.6 points right and down of the centre, about 5.1 along the diagonal, which is
// just on the ring.
void draw_magnifier(ImDrawList* painter, ImVec2 square_min, Rgba colour) {
    ImVec2 centre(square_min.x + 8.0f - 1.5f, square_min.y + 8.0f - 1.5f);
    std::uint32_t c = packed(colour);
    painter->AddCircle(centre, 5.0f, c, 0, 1.6f);
    painter->AddLine(ImVec2(centre.x + 3.6f, centre.y + 3.6f), ImVec2(centre.x + 7.0f, centre.y + 7.0f), c, 1.8f);
}

// The search frame with its field; reads the field's keys. Returns the
// hits of this frame.
std::vector<SearchHit> draw_search_box(DesktopApp& app, const Palette& palette, SearchKeys& keys) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImVec2 min = ImGui::GetCursorScreenPos();
    float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    // The 6 points above and below are the FramePadding pushed further down, and the frame adds 2
    // more on each side: a 14-point font gives a 26-point field in a 30-point frame. Change these
    // numbers together or the field no longer sits centred.
    float field_height = ImGui::GetFontSize() + 2.0f * 6.0f;
    ImVec2 max(min.x + width, min.y + field_height + 2.0f * 2.0f);
    painter->AddRectFilled(min, max, packed(palette.surface), 10.0f);
    painter->AddRect(min, max, packed(palette.border), 10.0f, 0, 1.0f);
    float centre_y = (min.y + max.y) * 0.5f;
    ImVec2 icon(min.x + 10.0f, centre_y - 8.0f);
    draw_magnifier(painter, icon, palette.text_faint);

    // The id is computed from the field's own label in the same id scope, so focus can be tested
    // before the field is drawn.
    ImGuiID field_id = ImGui::GetID("##search");
    // Escape and Enter end the field's focus within the frame they are
    // pressed in: the keys count when it had focus as the frame began.
    bool had_focus = ImGui::GetActiveID() == field_id;
    // The request is cleared as it is served; left set, it would pull the focus back to the field
    // on every frame.
    if (app.focus_search) {
        request_keyboard_focus();
        app.focus_search = false;
    }
    float field_x = icon.x + 16.0f + ImGui::GetStyle().ItemSpacing.x;
    ImGui::SetCursorScreenPos(ImVec2(field_x, min.y + 2.0f));
    ImGui::SetNextItemWidth(std::max(max.x - 10.0f - field_x, 1.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2.0f, 6.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    // All three states are transparent so that the rounded frame painted above shows through. The
    // pops after the field must match: three colours, two style variables.
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(0, 0, 0, 0));
    tab_focus_here(field_id);
    bool changed = text_field_with_hint("##search", kSearchHint, app.search_text);
    tab_stop(TabStopKind::FramedField);
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(2);
    bool focused = had_focus || ImGui::IsItemActive();
    // Read while the field is still the last item; any item submitted in between would answer for
    // itself instead.
    bool lost_focus = ImGui::IsItemDeactivated();
    // The arrows move the highlight among the results: the toolkit's own
    // keyboard navigation would otherwise take them and move the focus out
    // of the field, so that Enter no longer opened the highlighted result.
    if (ImGui::IsItemActive()) {
        // The bits are added to the mask, so directions already claimed there stay claimed.
        ImGui::GetCurrentContext()->ActiveIdUsingNavDirMask |= (1u << ImGuiDir_Up) | (1u << ImGuiDir_Down);
    }
    record_visible_region(app, "search_box", min.x, min.y, max.x, max.y);
    // A position in the old hits means nothing in the new ones, so edited text puts the highlight
    // back on the first row.
    if (changed) {
        app.selected_result = 0;
        app.result_follows_open = false;
    }

    // The search runs each frame on the text as just edited, so the hits, the keys below and the
    // rows drawn later agree.
    std::vector<SearchHit> hits = search_capabilities(app.search_text, kSearchResultLimit);
    if (focused) {
        bool down = key_pressed(ImGuiKey_DownArrow), up = key_pressed(ImGuiKey_UpArrow);
        if (down || up) {
            // The arrows move on from the row highlighted, or start at the first.
            const std::optional<std::size_t> at = highlighted_result(app, hits);
            app.selected_result = at.value_or(0);
            app.result_follows_open = false;
            // With three hits and row 1 highlighted, Down gives 2 and a second Down stays there,
            // as 2 + 1 is not below 3. Without a highlighted row neither line applies and the
            // press lands on row 0.
            if (at && down && app.selected_result + 1 < hits.size()) ++app.selected_result;
            if (at && up && app.selected_result > 0) --app.selected_result;
        }
        // Set even when the highlight could not move, so that an arrow at either end of the list
        // still scrolls its row into view.
        keys.arrow = down || up;
        if (key_pressed(ImGuiKey_Escape)) queue_action(app, act::Search{""});
    }
    bool enter = key_pressed(ImGuiKey_Enter) || key_pressed(ImGuiKey_KeyPadEnter);
    // Enter takes the focus from the field, so both must come in one frame: leaving the field by a
    // click chooses nothing. Choose counts from one, so highlighted index 2 is sent as 3, and no
    // highlight as 1.
    if (lost_focus && enter && !hits.empty()) {
        queue_action(app, act::Choose{highlighted_result(app, hits).value_or(0) + 1});
    }
    // The list's start is set from the frame's bottom edge, whatever position the field left the
    // cursor at.
    ImGui::SetCursorScreenPos(ImVec2(min.x, max.y + 8.0f));
    return hits;
}

void draw_search_results(DesktopApp& app, const Palette& palette, const std::vector<SearchHit>& hits,
                         const SearchKeys& keys) {
    if (hits.empty()) {
        // Lines a full line apart: the toolkit's own wrapping clips the second.
        styled_text({FontFamily::Proportional, ImGui::GetFontSize(), palette.text_muted}, kNoMatches, 0.0f,
                    std::max(ImGui::GetContentRegionAvail().x, 1.0f));
        return;
    }
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // A click is kept until the loop ends and queued once, after the rows are drawn.
    std::optional<std::uint64_t> chosen;
    const std::optional<std::size_t> highlighted = highlighted_result(app, hits);
    for (std::size_t n = 0; n < hits.size(); ++n) {
        const SearchHit& hit = hits[n];
        float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
        ImGui::PushID(static_cast<int>(n));
        // The button only reserves the row's area and takes its clicks; the look is painted over
        // it below. The rows share one label, so the pushed index is what keeps their ids apart.
        bool clicked = ImGui::InvisibleButton("##result", ImVec2(width, kResultRowHeight));
        ImGui::PopID();
        tab_stop();
        ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        record_visible_region(app, "result:" + std::to_string(n + 1), min.x, min.y, max.x, max.y);
        // An empty optional equals no index, so without a highlight no row is selected.
        bool selected = n == highlighted;
        bool hovered = ImGui::IsItemHovered();
        // Rows scrolled out of sight skip only the painting. Their buttons are still submitted,
        // which keeps the list's height and scroll range right.
        if (ImGui::IsItemVisible()) {
            if (selected) {
                painter->AddRectFilled(min, max, packed(palette.accent_soft), 8.0f);
            } else if (hovered) {
                painter->AddRectFilled(min, max, packed(palette.surface_dim), 8.0f);
            }
            float text_width = width - 20.0f;
            draw_text_line(painter, hit.name, selected ? palette.accent : palette.text, false, min.x + 10.0f,
                           min.y + 6.0f, 14.0f, text_width);
            draw_text_line(painter, hit.model + " \xC2\xB7 " + hit.topic, palette.text_faint, false, min.x + 10.0f,
                           min.y + 26.0f, 12.0f, text_width);
        }
        if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // Scrolling only in a frame with an arrow press leaves the mouse wheel free to move the
        // highlighted row out of view.
        if (selected && hits.size() > 1 && keys.arrow) {
            ImGui::ScrollToItem(ImGuiScrollFlags_KeepVisibleEdgeY | ImGuiScrollFlags_NoScrollParent);
        }
        if (clicked) chosen = n + 1;
    }
    if (chosen) queue_action(app, act::Choose{*chosen});
}

// Where the view shows an open capability: its model id and key.
std::optional<std::pair<std::string_view, std::string_view>> shown_capability(const DesktopApp& app) {
    const OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return std::nullopt;
    std::string_view model_id = open->model != nullptr ? open->model->id : kModelId;
    return std::pair<std::string_view, std::string_view>(model_id, open->key);
}

bool linked_model(std::string_view id) {
    return std::any_of(models().begin(), models().end(), [id](const ModelEntry& m) { return m.id == id; });
}

bool topic_holds(const IndexTopic& topic, std::string_view key) {
    return std::any_of(topic.caps.begin(), topic.caps.end(), [key](const IndexCap& cap) { return cap[0] == key; });
}

// Lives for one frame of the tree. The marker owns its strings because the app's copy is emptied
// when it is taken, while `shown` only views strings kept elsewhere.
struct ListState {
    std::optional<std::pair<std::string, std::string>> marker;  // a capability was just opened
    std::optional<std::pair<std::string_view, std::string_view>> shown;
    std::optional<act::Open> open;  // the last capability clicked in this frame
};

void draw_capability_entry(DesktopApp& app, const Palette& palette, const IndexModel& row, const IndexTopic& topic,
                           ListState& state) {
    for (const IndexCap& cap : topic.caps) {
        // Model id and key must both match, so the same key under another model is not
        // highlighted. In each entry cap[0] is the key and cap[1] the text drawn.
        bool selected = state.shown && state.shown->first == row.id && state.shown->second == cap[0];
        ImGui::PushID(cap[0].c_str());
        bool clicked = draw_list_row(palette, cap[1], selected, false);
        ImGui::PopID();
        record_layout_item(app.frame_layout, "capability", cap[1], row.id + "/" + cap[0], rect_of_last_item(),
                           std::nullopt, selected);
        // Centres the row only in the frame that carries the marker; later frames leave the scroll
        // position to the user.
        if (selected && state.marker) {
            ImGui::ScrollToItem(ImGuiScrollFlags_AlwaysCenterY | ImGuiScrollFlags_NoScrollParent);
        }
        if (clicked) state.open = act::Open{row.id, cap[0]};
    }
}

void draw_model_part(DesktopApp& app, const Palette& palette, const IndexModel& row, ListState& state) {
    ImGui::PushID(row.id.c_str());
    std::size_t capabilities = 0;
    // The count sums over all topics: topics of 3 and 4 entries read as 7 capabilities.
    for (const IndexTopic& topic : row.topics) capabilities += topic.caps.size();
    std::string overview = "Overview \xC2\xB7 " + std::to_string(capabilities) + " capabilities";
    bool overview_clicked = draw_list_row(palette, overview, false, true);
    record_layout_item(app.frame_layout, "overview", overview, row.id, rect_of_last_item(), std::nullopt, false);
    if (overview_clicked) queue_action(app, act::Open{row.id, std::nullopt});

    for (const IndexTopic& topic : row.topics) {
        bool forced = state.marker && state.marker->first == row.id && topic_holds(topic, state.marker->second);
        // Must come before the header it applies to. It is forced for the marker's frame only,
        // after which the toolkit keeps the section open and the user can fold it again.
        if (forced) ImGui::SetNextItemOpen(true);
        bool open = false;
        {
            FontScope header_size(FontFamily::Proportional, 13.5f);
            ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(packed(palette.text_muted)));
            // With NoTreePushOnOpen an open section pushes no id and no indent, so there is no
            // TreePop to pair with it.
            open = ImGui::TreeNodeEx(topic.name.c_str(),
                                     ImGuiTreeNodeFlags_NoTreePushOnOpen | ImGuiTreeNodeFlags_SpanAvailWidth);
            tab_stop(TabStopKind::ToolkitButton);
            ImGui::PopStyleColor();
        }
        record_layout_item(app.frame_layout, "topic", topic.name, std::nullopt, rect_of_last_item(), open, false);
        if (open) draw_capability_entry(app, palette, row, topic, state);
    }
    ImGui::PopID();
}

void draw_capability_tree(DesktopApp& app, const Palette& palette) {
    ListState state;
    // Taken and cleared in one step, so unfolding and scrolling happen once. While search results
    // replace the tree this does not run, and the marker waits until the tree is drawn again.
    state.marker = std::exchange(app.opened_capability, std::nullopt);
    state.shown = shown_capability(app);
    const std::vector<IndexModel>& index = force_bundled_index();
    // Rows grouped by their field, fields in the order they first appear.
    std::vector<std::string_view> fields;
    for (const IndexModel& row : index) {
        if (std::find(fields.begin(), fields.end(), row.field) == fields.end()) fields.push_back(row.field);
    }
    for (std::string_view field : fields) {
        // Rows with fields A, B, A are drawn as A, A, B, keeping the index order within a field. A
        // row whose id is not among models() is left out.
        for (const IndexModel& row : index) {
            if (row.field == field && linked_model(row.id)) draw_model_part(app, palette, row, state);
        }
    }
    if (state.open) queue_action(app, std::move(*state.open));
}

void draw_capability_list(DesktopApp& app, const Palette& palette, const std::vector<SearchHit>& hits,
                          const SearchKeys& keys) {
    ScopedContentWidth list_width(ImGui::GetContentRegionAvail().x - 4.0f);
    // A query of white space alone counts as empty and keeps the tree in view.
    if (!trim_white(app.search_text).empty()) {
        draw_search_results(app, palette, hits, keys);
    } else {
        draw_capability_tree(app, palette);
    }
}

}  // namespace

void record_layout_item(FrameLayout& layout, std::string_view kind, std::string_view text,
                        std::optional<std::string> open, const Rect& rect, std::optional<bool> expanded, bool selected) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImVec2 clip_min = painter->GetClipRectMin(), clip_max = painter->GetClipRectMax();
    // The comparisons are strict, so a rectangle that only touches the clip edge is not visible:
    // with the clip starting at y 100, a row at y 80 of height 20 ends exactly there and is out.
    bool visible = rect.x < clip_max.x && rect.x + rect.w > clip_min.x && rect.y < clip_max.y &&
                   rect.y + rect.h > clip_min.y;
    layout.items.push_back(
        LayoutItem{std::string(text), std::move(open), std::string(kind), rect, selected, visible, expanded});
}

void draw_navigation_panel(DesktopApp& app, const Palette& palette) {
    // The box is drawn outside the child window, so it stays in place while the list scrolls.
    SearchKeys keys;
    std::vector<SearchHit> hits = draw_search_box(app, palette, keys);
    if (std::optional<float> offset = apply_pending_scroll(app, "navigation")) {
        // Has to precede BeginChild, as it applies to the next window begun. The -1 leaves the
        // horizontal scroll as it is.
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, *offset));
    }
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    ImGui::BeginChild("navigation", ImVec2(0.0f, 0.0f), false);
    draw_capability_list(app, palette, hits, keys);
    fade_scrolled_edges(palette.panel);
    // Read before EndChild, while the child is the current window; afterwards it would be the
    // scroll of the enclosing window.
    float offset = ImGui::GetScrollY();
    ImGui::EndChild();
    ImGui::PopStyleColor();
    record_section_position(app, "navigation", offset);
}

}  // namespace desk

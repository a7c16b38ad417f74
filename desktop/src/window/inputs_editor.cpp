/*
 * Draws the card in which a capability's inputs are edited, writing straight into the form while
 * the toolkit lays it out. A header with Reset and Compute comes first, then the optional find
 * row, then a scrolling list of editors in one or two columns. Each part reports changes through
 * one shared `edited` flag, and the form is marked once at the end. Button presses are queued as
 * actions, not carried out here. Requests to focus or reveal an input are taken from the app at
 * the start and serve a single frame.
 */
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <utility>

#include "desktop/src/app/readable_text.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/card_support.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/focus_request.hpp"
#include "desktop/src/window/input_rows.hpp"
#include "desktop/src/window/panels.hpp"
#include "desktop/src/window/tab_order.hpp"
#include "desktop/src/window/text_paste.hpp"
#include "desktop/src/window/widgets.hpp"
#include "desktop/src/window/theme.hpp"

namespace desk {

namespace {

constexpr float kHeaderHeight = 32.0f;
constexpr float kColumnGap = 12.0f;
constexpr float kRowMinHeight = 32.0f;

Rect screen_rect(ImVec2 min, ImVec2 max) { return Rect{min.x, min.y, max.x - min.x, max.y - min.y}; }

// The text size plus the 6-point margin above and below that the fields push as frame padding: 14
// + 12 = 26. Change both together, or fields sit off centre in their rows.
float field_height() { return kMonospaceSize + 12.0f; }

bool enter_pressed() {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter));
}

// A one-line text field in the monospace style with 8/6 inner margins.
bool monospace_field(const char* id, const std::string& hint, std::string& text, float width, const Palette& palette) {
    ImGui::PushFont(font_for(FontFamily::Monospace, kMonospaceSize));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.0f, 6.0f));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, style_colour(palette.surface));
    // Holds for the next item only, so no other item may come between this and the field.
    ImGui::SetNextItemWidth(width);
    // The ID is hashed from the current ID stack, so it names the field below only while both use
    // the same scope.
    tab_focus_here(ImGui::GetID(id));
    bool changed = text_field_with_hint(id, hint.c_str(), text);
    tab_stop(TabStopKind::TextField);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    ImGui::PopFont();
    return changed;
}

// A drop-down of a boolean or choice input; true when the value changed.
bool choice_box(InputField& input, float width, const Palette& palette) {
    // The value is compared at the end, so picking the entry that is already chosen does not count
    // as an edit.
    std::string before = input.value;
    ImGui::SetNextItemWidth(width);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.0f, 6.0f));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, style_colour(palette.surface));
    const bool open = ImGui::BeginCombo("##choice", choice_closed_text(input).c_str());
    tab_stop(TabStopKind::ToolkitButton);
    if (open) {
        // Only an optional input can go back to empty, which is how the form stores "default".
        if (!input.required) {
            if (ImGui::Selectable("default", input.value.empty())) input.value.clear();
            if (input.value.empty()) ImGui::SetItemDefaultFocus();
        }
        for (const std::string& choice : dropdown_choices(input)) {
            const std::string shown = choice_text(choice);
            if (ImGui::Selectable(shown.c_str(), input.value == choice) && input.value != choice) input.value = choice;
            // The arrows start from the current choice.
            if (input.value == choice) ImGui::SetItemDefaultFocus();
        }
        // The toolkit wants this call only when BeginCombo returned true; the style pops below are
        // due either way.
        ImGui::EndCombo();
    }
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    return input.value != before;
}

// One input's row: label area, value editor, unit field. `focus` names the
// input whose value field takes the keyboard focus in this frame.
void draw_input_editor(DesktopApp& app, InputField& input, std::size_t index, const Palette& palette,
                       float available, const std::optional<std::string>& focus, bool& edited) {
    // Every row uses the same "##value" and "##unit" names, so the row's own IDs keep them apart;
    // the index does so even when two inputs share a symbol.
    ImGui::PushID(input.symbol.c_str());
    ImGui::PushID(static_cast<int>(index));
    bool unit = has_unit_field(input);
    InputRowWidths widths = input_row_widths(available, unit);
    ImVec2 start = ImGui::GetCursorScreenPos();
    // A field is 26 high in a row of 32, so it starts 3 points below the row's top.
    float row_height = std::max(kRowMinHeight, field_height());

    // Label area: symbol, then the meaning cut to what is left.
    ImGui::Dummy(ImVec2(widths.label, row_height));
    std::string label = input_label_text(input);
    // What the input means, whole (the row may cut it): its symbol is beside it already.
    if (ImGui::IsItemHovered() && !label.empty()) wrapped_tooltip(label, kBodySize * 30.0f);
    TextStyle symbol{FontFamily::Monospace, 13.5f, palette.accent};
    TextStyle meaning{FontFamily::Proportional, kSmallSize, palette.text_muted};
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // The symbol is measured first because the meaning gets only what it leaves: a label of 168
    // with a symbol of 20 leaves 168 - 20 - 6 = 142.
    float symbol_width = text_size(symbol, input.symbol).x;
    painter->AddText(font_for(symbol.family, symbol.size), symbol.size,
                     ImVec2(start.x, start.y + (row_height - symbol.size) * 0.5f), packed(symbol.colour),
                     input.symbol.c_str());
    float room = widths.label - symbol_width - kRowGap;
    // With 10 points or less the meaning is left out; the tooltip still has it.
    if (room > 10.0f && !label.empty()) {
        std::string shown = cut_to_width(meaning, label, room);
        painter->AddText(font_for(meaning.family, meaning.size), meaning.size,
                         ImVec2(start.x + symbol_width + kRowGap, start.y + (row_height - meaning.size) * 0.5f),
                         packed(meaning.colour), shown.c_str());
    }

    float x = start.x + widths.label + kRowGap;
    ImGui::SetCursorScreenPos(ImVec2(x, start.y + (row_height - field_height()) * 0.5f));
    if (is_dropdown(input)) {
        // The call stands left of `||` on purpose: the other way round, an earlier edit in the
        // same frame would skip the call and the box would not be drawn. The text fields below
        // follow the same order.
        edited = choice_box(input, widths.value + 16.0f, palette) || edited;
    } else {
        // Without a request `focus` is empty and equals no symbol. The request has to come before
        // the field it is meant for.
        if (focus == input.symbol) request_keyboard_focus();
        edited = monospace_field("##value", value_hint(input), input.value, widths.value, palette) || edited;
        // A field is deactivated in just the frame in which it lets go, so Enter there computes
        // once, while clicking elsewhere does not. Ctrl+Enter is left out because the window's
        // shortcuts already queue a computation for it.
        if (ImGui::IsItemDeactivated() && enter_pressed() && !ImGui::GetIO().KeyCtrl) queue_action(app, act::Compute{});
    }
    if (unit) {
        // Placed from the rectangle the value editor really took, since a drop-down is drawn 16
        // points wider than a text field.
        ImGui::SetCursorScreenPos(ImVec2(ImGui::GetItemRectMax().x + kRowGap, ImGui::GetItemRectMin().y));
        edited = monospace_field("##unit", "", input.unit, kUnitBoxWidth - 16.0f, palette) || edited;
        if (ImGui::IsItemHovered()) {
            ImGui::SetTooltip("Unit (any unit of the same kind, e.g. %s)", input.si_unit.c_str());
        }
    }
    ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + row_height));
    // An empty item after the cursor move makes the toolkit count the full row height, and adds
    // its item spacing below. draw_list reads the row's bottom from the cursor after this.
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
    ImGui::PopID();
    ImGui::PopID();
}

void draw_header(DesktopApp& app, const Palette& palette, float left, float right, float top) {
    TextStyle title{FontFamily::Bold, 15.0f, palette.text};
    ImGui::SetCursorScreenPos(ImVec2(left, top + (kHeaderHeight - title.size) * 0.5f));
    styled_text(title, "Inputs");
    float after = ImGui::GetItemRectMax().x + 10.0f;
    // The note appears only when more than 420 points are free, which leaves the right end to the
    // buttons.
    if (right - after > 420.0f) {
        TextStyle note{FontFamily::Proportional, 12.0f, palette.text_faint};
        ImGui::SetCursorScreenPos(ImVec2(after, top + (kHeaderHeight - note.size) * 0.5f));
        styled_text(note, "the answer follows every change");
    }
    // Laid out from the right, drawn left to right so that Tab reaches Reset first.
    float compute_width = remembered_width("compute_width", 96.0f);
    // Button widths are known only after drawing, so the layout uses the remembered ones, or these
    // defaults at first. With `right` at 600 and widths 96 and 60, Reset starts at 436 and Compute
    // at 504.
    float reset_width = remembered_width("reset_width", 60.0f);
    float reset_height = ImGui::GetFrameHeight();
    ImGui::SetCursorScreenPos(
        ImVec2(right - compute_width - 8.0f - reset_width, top + (kHeaderHeight - reset_height) * 0.5f));
    if (outline_button(palette.border, palette.text_muted, "Reset")) queue_action(app, act::Reset{});
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Back to the worked example");
    remember_width("reset_width", ImGui::GetItemRectSize().x);
    record_region(app, "reset_button", clipped(last_item_rect(), painter_clip()));
    ImGui::SetCursorScreenPos(ImVec2(right - compute_width, top));
    if (primary_button(palette, "Compute", true, 96.0f, 32.0f)) queue_action(app, act::Compute{});
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Ctrl+Enter");
    remember_width("compute_width", ImGui::GetItemRectSize().x);
    record_region(app, "compute_button", clipped(last_item_rect(), painter_clip()));
}

// The find row: which input the relation is solved for.
void draw_find_row(DesktopApp& app, CapabilityForm& form, const Palette& palette, float left, float right,
                   float top, bool& edited) {
    TextStyle label{FontFamily::Proportional, kBodySize, palette.text_muted};
    float height = field_height();
    ImGui::SetCursorScreenPos(ImVec2(left, top + (height - label.size) * 0.5f));
    styled_text(label, "Find");
    float x = ImGui::GetItemRectMax().x + 8.0f;
    ImGui::SetCursorScreenPos(ImVec2(x, top));
    // Kept to tell at the end whether the target really changed.
    std::optional<std::string> before = form.target;
    ImGui::SetNextItemWidth(std::min(right - x - 4.0f, 420.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.0f, 6.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, style_colour(palette.text));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, style_colour(palette.surface));
    bool open = ImGui::BeginCombo("##find", find_closed_text(form).c_str());
    tab_stop(TabStopKind::ToolkitButton);
    // The two colours are meant for the closed box, so they go before the entries are drawn; the
    // padding stays until the popup has ended.
    ImGui::PopStyleColor(2);
    if (open) {
        // Lists all inputs, the present target included, unlike the rows below, which leave the
        // target out.
        for (std::size_t i = 0; i < form.inputs.size(); ++i) {
            const InputField& input = form.inputs[i];
            ImGui::PushID(static_cast<int>(i));
            bool chosen = form.target == input.symbol;
            // Changes only the target; the value typed for an input stays in the form while its
            // row is hidden.
            if (ImGui::Selectable(find_entry_text(input).c_str(), chosen) && !chosen) form.target = input.symbol;
            if (chosen) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::PopStyleVar();
    record_region(app, "find", clipped(last_item_rect(), painter_clip()));
    if (form.target != before) edited = true;
}

// The visible part of a row under its name, held back until the list is finished and then recorded
// within the card.
struct InputRegion {
    std::string name;
    Rect rect;
};

void draw_list(DesktopApp& app, OpenCapability& open, const Palette& palette,
               const std::optional<std::string>& focus, const std::optional<std::string>& pending_input,
               std::vector<InputRegion>& regions, bool& edited) {
    CapabilityForm& form = open.form;
    if (form.inputs.empty()) {
        styled_text({FontFamily::Proportional, kBodySize, palette.text_faint}, "This capability needs no inputs.");
        return;
    }
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    Rect visible = screen_rect(window->InnerClipRect.Min, window->InnerClipRect.Max);
    float list_width = ImGui::GetContentRegionAvail().x - 6.0f;
    int columns = input_columns(list_width);
    // A list of 900 points gives two columns of (900 - 12) / 2 = 444 each.
    float column_width = columns == 2 ? (list_width - kColumnGap) * 0.5f : list_width;
    std::vector<std::size_t> shown = shown_inputs(form);
    ImVec2 origin = ImGui::GetCursorScreenPos();
    float row_top = origin.y;
    // Fills row by row, left to right; with an odd number of inputs the last row has one editor.
    for (std::size_t first = 0; first < shown.size(); first += static_cast<std::size_t>(columns)) {
        float row_bottom = row_top;
        for (int c = 0; c < columns && first + static_cast<std::size_t>(c) < shown.size(); ++c) {
            std::size_t index = shown[first + static_cast<std::size_t>(c)];
            InputField& input = form.inputs[index];
            float x = origin.x + static_cast<float>(c) * (column_width + kColumnGap);
            ImGui::SetCursorScreenPos(ImVec2(x, row_top));
            draw_input_editor(app, input, index, palette, column_width, focus, edited);
            float bottom = ImGui::GetCursorScreenPos().y;
            // The next row starts below the lowest editor of this one, so columns cannot run into
            // each other.
            row_bottom = std::max(row_bottom, bottom);
            Rect row{x, row_top, column_width, bottom - row_top};
            // Scrolls only if part of the wanted row is out of view, so a row already in sight
            // does not jump.
            if (pending_input == input.symbol &&
                (row.y < visible.y || row.y + row.h > visible.y + visible.h)) {
                ImGui::ScrollToBringRectIntoView(window, ImRect(row.x, row.y, row.x + row.w, row.y + row.h));
            }
            // A row scrolled out of view gets no region, and one that is partly hidden only its
            // visible part.
            Rect seen = clipped(row, visible);
            if (seen.w > 0 && seen.h > 0) regions.push_back({"input:" + input.symbol, seen});
        }
        // With the toolkit's usual spacing of 8 a row advances 32 + 8 + 2 = 42 points, the figure
        // inputs_card_height_for_rows counts with.
        row_top = row_bottom + 2.0f;
        ImGui::SetCursorScreenPos(ImVec2(origin.x, row_top));
    }
    ImGui::Dummy(ImVec2(list_width, 0.0f));
}

}  // namespace

void draw_inputs_editor(DesktopApp& app, OpenCapability& open, const Palette& palette, const Rect& card) {
    // Both requests are cleared as they are read, so one that matches no input is gone after this
    // frame instead of acting later.
    std::optional<std::string> focus = std::exchange(app.focus_input, std::nullopt);
    std::optional<std::string> pending_input = std::exchange(open.pending_input, std::nullopt);
    Rect clip = painter_clip();
    record_region(app, "inputs", clipped(card, clip));
    paint_card(card, palette.card, palette.border, kCardRadius);
    float left = card.x + kCardMarginX, right = card.x + card.w - kCardMarginX;
    float top = card.y + kCardMarginY, bottom = card.y + card.h - kCardMarginY;
    bool edited = false;
    // Keeps the toolkit's state for one page's fields and scroll position apart from that of other
    // pages.
    ImGui::PushID(static_cast<int>(open.page));
    draw_header(app, palette, left, right, top);
    float y = top + kHeaderHeight + 4.0f;
    if (open.form.solvable_for_any) {
        draw_find_row(app, open.form, palette, left, right, y, edited);
        // The header's 32 + 4 and this row's 26 + 2 are also written into
        // inputs_card_height_for_rows; a change here needs the same change there.
        y += field_height() + 2.0f;
    }
    ImGui::SetCursorScreenPos(ImVec2(left, y));
    // An exact offset wins over a return to the top. Either must be set before BeginChild, and -1
    // leaves the horizontal scroll alone.
    if (std::optional<float> offset = apply_pending_scroll(app, "inputs")) {
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, *offset));
    } else if (take_scroll_to_top(open, kInputsArea)) {
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, 0.0f));
    }
    std::vector<InputRegion> regions;
    // At least one point each way, because the toolkit reads a zero or negative child size as a
    // share of the remaining room.
    ImVec2 size(std::max(right - left, 1.0f), std::max(bottom - y, 1.0f));
    if (ImGui::BeginChild("inputs", size, false, ImGuiWindowFlags_NoBackground)) {
        draw_list(app, open, palette, focus, pending_input, regions, edited);
        fade_scrolled_edges(palette.card);
    }
    // Reads the child's own scroll, so it has to come before EndChild, which is due even when
    // BeginChild returned false.
    record_section_position(app, "inputs", ImGui::GetScrollY());
    ImGui::EndChild();
    ImGui::PopID();
    // One point in from each side, so no input's region covers the card's outline.
    Rect inner = shrunk(card, 1.0f);
    for (const InputRegion& region : regions) record_region(app, region.name, clipped(region.rect, inner));
    // The frame update computes 0.35 s after the last edit.
    if (edited) mark_form_edited(app, open);
    // Leaves the cursor just under the card, wherever the list ended.
    ImGui::SetCursorScreenPos(ImVec2(card.x, card.y + card.h));
}

void draw_inputs_editor(DesktopApp& app, OpenCapability& open, const Palette& palette) {
    ImVec2 at = ImGui::GetCursorScreenPos();
    ImVec2 room = ImGui::GetContentRegionAvail();
    // Takes off the same margins and 6 points as the list does, so the height is counted with the
    // same number of columns.
    float height = inputs_card_height(open.form, room.x - 2 * kCardMarginX - 6.0f);
    // The card is as high as its rows unless room is short, but the limit never drops below 120:
    // rows needing 226 with 100 left give a card of 120, and the list scrolls.
    draw_inputs_editor(app, open, palette, Rect{at.x, at.y, room.x, std::min(height, std::max(room.y, 120.0f))});
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

}  // namespace desk

/*
 * Draws the banner from top to bottom: the question with its close button, the reading taken with
 * its values, assumptions, notes, a message and the other readings on offer. Each part starts
 * where the one before left the cursor and keeps to a shared right edge, so the order of the calls
 * is the layout. Clicks only queue actions: closing the reading, or choosing another by its
 * one-based number.
 */
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "desktop/src/window/value_forms.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/card_support.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/panels.hpp"
#include "desktop/src/window/reading_texts.hpp"
#include "desktop/src/window/tab_order.hpp"
#include "desktop/src/window/text_cut.hpp"
#include "desktop/src/window/value_forms.hpp"
#include "desktop/src/window/widgets.hpp"
#include "desktop/src/window/theme.hpp"

namespace desk {

namespace {

constexpr float kQuestionRowHeight = 22.0f;
constexpr float kFlowGap = 6.0f;
constexpr std::size_t kQuestionRowsMax = 6;

// Items of a wrapping row: the next item stays on the line when it fits
// before `right`, else it starts a new line.
void flow_next(bool first, float width, float right) {
    if (first) return;
    // Measured from the right edge of the last item: if it ends at 300 and `right` is 400, an item
    // 90 wide ends at 396 and stays, while one 95 wide would reach 401 and wraps.
    float after = ImGui::GetItemRectMax().x + kFlowGap;
    if (after + width <= right) ImGui::SameLine(0.0f, kFlowGap);
}

// Records only the part of the last item inside the painter's clip rectangle, so call it directly
// after the item.
void record_clipped(DesktopApp& app, const std::string& name) {
    record_region(app, name, clipped(last_item_rect(), painter_clip()));
}

void draw_question_row(DesktopApp& app, const Palette& palette, const std::string& question, float left,
                       float right) {
    ImVec2 start = ImGui::GetCursorScreenPos();
    TextStyle label{FontFamily::Proportional, kSmallSize, palette.text_faint};
    ImGui::SetCursorScreenPos(ImVec2(left, start.y + (kQuestionRowHeight - label.size) * 0.5f));
    styled_text(label, "Your question");
    float x = ImGui::GetItemRectMax().x + 8.0f;
    // Keeps 34 points free at the right for the close button, and at least 40 for the text in a
    // narrow frame.
    float box = std::max(right - x - 34.0f, 40.0f);
    TextStyle asked{FontFamily::MathItalic, kBodySize, palette.text};
    // The question keeps its lines (a pasted table its rows); each wraps
    // at the box, and past a few rows a last row says how many lines more.
    const std::vector<std::string> said = question_row_lines(question);
    ImFont* font = font_for(asked.family, asked.size);
    // Measures with the font and size that AddText uses below, so lines wrap where they are really
    // drawn.
    const TextMeasure width_of = [&](std::string_view t) {
        return font->CalcTextSizeA(asked.size, FLT_MAX, 0.0f, t.data(), t.data() + t.size()).x;
    };
    std::vector<std::string> shown;
    std::vector<std::size_t> line_of;  // the question's line of each row
    bool cut = false;
    for (std::size_t n = 0; n < said.size() && !cut; ++n) {
        std::vector<std::string_view> rows = wrap_to_width(said[n], box, width_of);
        if (rows.empty()) rows.emplace_back();  // a blank line between two others
        for (std::string_view row : rows) {
            // The cut is made only when a seventh row turns up, so a question of exactly six rows
            // is shown whole.
            if (shown.size() == kQuestionRowsMax) {
                cut = true;
                break;
            }
            shown.push_back(cut_to_width(row, box, width_of));
            line_of.push_back(n);
        }
    }
    if (cut) {
        const std::size_t more = said.size() - line_of.back();
        shown.back() = "\u2026 " + std::to_string(more) + (more == 1 ? " more line" : " more lines");
    }
    const float line_height = asked.size + 5.0f;
    const float row_height = std::max(kQuestionRowHeight, line_height * static_cast<float>(shown.size()) + 4.0f);
    ImGui::SetCursorScreenPos(ImVec2(x, start.y));
    // The empty item reserves the text's area, so that the tooltip and the recorded region have an
    // item to refer to; the rows are then painted over it.
    ImGui::Dummy(ImVec2(box, row_height));
    wrapped_tooltip(question, kBodySize * 35.0f);
    record_clipped(app, "reading_question");
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // A single row is centred in the same height as the label beside it. Several rows start 2
        // points down, half of the 4 added to the row height.
        const float y = start.y + (shown.size() == 1 ? (kQuestionRowHeight - asked.size) * 0.5f
                                                     : 2.0f + line_height * static_cast<float>(i));
        ImGui::GetWindowDrawList()->AddText(font, asked.size, ImVec2(x, y), packed(asked.colour), shown[i].c_str());
    }

    // The button is right-aligned, so its width is needed before it is drawn: the width stored
    // after an earlier draw is used, or 24 the first time.
    float close_width = remembered_width("close_width", 24.0f);
    ImGui::SetCursorScreenPos(ImVec2(right - close_width, start.y + (kQuestionRowHeight - ImGui::GetFrameHeight()) * 0.5f));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_Text, style_colour(palette.text_muted));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    if (ImGui::Button("\u2715##close_reading")) queue_action(app, act::CloseReading{});
    tab_stop(TabStopKind::ToolkitButton);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Close");
    remember_width("close_width", ImGui::GetItemRectSize().x);
    // The next part starts below the taller of question and button. The zero-size item makes the
    // toolkit take the moved cursor as laid out and adds the item spacing.
    ImGui::SetCursorScreenPos(ImVec2(left, start.y + std::max(row_height, ImGui::GetItemRectSize().y)));
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

void draw_reading_row(const QuestionReading& reading, const QuestionReading* chosen, bool primary,
                      const OpenCapability& open, const Palette& palette, float right) {
    TextStyle small_faint{FontFamily::Proportional, kSmallSize, palette.text_faint};
    TextStyle title{FontFamily::Bold, kBodySize, palette.accent};
    TextStyle small_muted{FontFamily::Proportional, kSmallSize, palette.text_muted};
    // The smaller texts are lowered to sit on the title's base line.
    float drop = (kBodySize - kSmallSize) * 0.8f;
    float line_top = ImGui::GetCursorPosY();
    ImGui::SetCursorPosY(line_top + drop);
    styled_text(small_faint, reading_row_label(reading, primary));

    const std::string read_as = reading_title(reading, primary, open);
    flow_next(false, text_size(title, read_as).x, right);
    // Tells whether flow_next kept the title beside the label: the cursor is then still at the
    // lowered height and goes back up by `drop`. On a new line it is already further down and
    // stays.
    bool same_line = ImGui::GetCursorPosY() <= line_top + drop;
    if (same_line) ImGui::SetCursorPosY(line_top);
    styled_text(title, read_as, std::max(right - ImGui::GetCursorScreenPos().x, 40.0f));

    // For a reading that is not the primary one, the values come from the chosen reading if it has
    // any, followed by the note that it is the user's choice; otherwise the note stands alone.
    std::string values = primary ? shorten_long_lists(reading_values_text(reading)) : "(your choice)";
    if (!primary && chosen != nullptr) {
        if (const std::string given = reading_values_text(*chosen); !given.empty())
            values = shorten_long_lists(given) + " (your choice)";
    }
    // The form no longer holds what was read: the banner does not repeat it.
    if (open.edited) values = std::string(kFormChangedNote);
    if (values.empty()) return;
    // Taken while the title is still the last item. Below, a cursor no lower than this means the
    // values share the title's line and need lowering to its base line.
    float title_top = ImGui::GetItemRectMin().y;
    flow_next(false, text_size(small_muted, values).x, right);
    if (ImGui::GetCursorScreenPos().y <= title_top) ImGui::SetCursorPosY(ImGui::GetCursorPosY() + drop);
    styled_text(small_muted, values, 0.0f, std::max(right - ImGui::GetCursorScreenPos().x, 40.0f));
}

void draw_other_readings(DesktopApp& app, const std::vector<std::string>& labels, const Palette& palette,
                         float left, float right) {
    float available = right - left;
    TextStyle label{FontFamily::Proportional, kSmallSize, palette.text_faint};
    ImVec2 start = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + (ImGui::GetFrameHeight() - label.size) * 0.5f));
    styled_text(label, "Other readings");
    // The label was lowered to centre it against the buttons; this returns to the row's top, where
    // the buttons start.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetItemRectMax().x + 8.0f, start.y));
    if (other_readings_fit(labels, available)) {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (i != 0) {
                // An estimate, as the pill is not drawn yet: its text plus 24 points. If pills
                // grow wider than that, a row can run past `right`.
                float width = text_size({FontFamily::Proportional, kButtonSize, palette.text}, labels[i]).x + 24.0f;
                flow_next(false, width, right);
            }
            ImGui::PushID(static_cast<int>(i));
            // The number is the label's position counted from one, as in the recorded region's
            // name and in the menu below, so the order of `labels` must not change on the way.
            if (pill_button(palette, labels[i], false)) queue_action(app, act::Reading{ItemRef(std::uint64_t{i + 1})});
            ImGui::PopID();
            record_clipped(app, "reading:" + std::to_string(i + 1));
        }
        return;
    }
    ImGui::PushFont(font_for(FontFamily::Proportional, 13.0f));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_Text, style_colour(palette.accent));
    bool clicked = ImGui::Button((more_readings_text(labels.size()) + "##readings_menu").c_str());
    tab_stop(TabStopKind::ToolkitButton);
    ImGui::PopStyleColor(2);
    ImGui::PopFont();
    record_clipped(app, "readings_menu");
    // Opened only on the click, but BeginPopup runs on every frame, since the popup stays up after
    // it. Both need the same name and id scope.
    if (clicked) ImGui::OpenPopup("readings_menu");
    // Sets a minimum width of 520 points and no upper limit; it applies to the next window begun,
    // so it stays directly before BeginPopup.
    ImGui::SetNextWindowSizeConstraints(ImVec2(520.0f, 0.0f), ImVec2(FLT_MAX, FLT_MAX));
    if (ImGui::BeginPopup("readings_menu")) {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::MenuItem(labels[i].c_str())) {
                queue_action(app, act::Reading{ItemRef(std::uint64_t{i + 1})});
                ImGui::CloseCurrentPopup();
            }
            ImGui::PopID();
        }
        ImGui::EndPopup();
    }
}

}  // namespace

void draw_reading_banner(DesktopApp& app, OpenCapability& open, const Palette& palette, float width) {
    // This test comes first because the reading is dereferenced on the next line. Returning before
    // the style push also keeps push and pop paired.
    if (!reading_applies(app, open)) return;
    const QuestionReading& reading = *app.question_reading;
    bool primary = reading_is_primary(reading, open);
    float left = ImGui::GetCursorScreenPos().x;
    // The frame's inside, not the panel's: the close button and every line
    // stay within the frame's margin.
    float right = left + width;
    // Tightens only the vertical gap between the parts to 4 points; the horizontal spacing keeps
    // its value.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 4.0f));
    draw_question_row(app, palette, app.reading_question, left, right);
    draw_reading_row(reading, chosen_reading_of(app, open), primary, open, palette, right);
    if (std::vector<std::string> assumed = reading_assumptions(app, open); !assumed.empty()) {
        styled_text({FontFamily::Proportional, kSmallSize, palette.text_muted}, assumptions_line(assumed), 0.0f,
                    right - left);
    }
    // the stated values the reading set aside, so a person sees what was left out
    for (const std::string& note : reading.notes) {
        styled_text({FontFamily::Proportional, kSmallSize, palette.text_muted}, note, 0.0f, right - left);
    }
    if (shows_reading_message(reading, primary, open)) {
        styled_text({FontFamily::Proportional, kBodySize, palette.bad}, reading.message, 0.0f, right - left);
    }
    std::vector<std::string> labels = other_reading_labels(reading, open);
    if (!labels.empty()) draw_other_readings(app, labels, palette, left, right);
    ImGui::PopStyleVar();
}

}  // namespace desk

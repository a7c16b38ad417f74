// The card that says what the answer means and on what it rests: the filled
// explanation of the last solved answer, the capability's formula typeset,
// its purpose, and the conditions under which it holds, each typeset when
// the catalog has a tree for it. Read-only but for its scroll offset.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <functional>

#include "desktop/src/math/math_draw.hpp"
#include "desktop/src/math/math_tree.hpp"
#include "desktop/src/window/value_forms.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/card_support.hpp"
#include "desktop/src/window/panels.hpp"
#include "desktop/src/window/widgets.hpp"

namespace desk {

namespace {

// Moves the cursor down by height in total: ImGui adds its item spacing after the dummy, so that
// is taken off first. With a spacing of 4, space(12) submits a dummy 8 high; space(2) submits one
// of height 0 and still moves by 4.
void space(float height) { ImGui::Dummy(ImVec2(1.0f, std::max(height - ImGui::GetStyle().ItemSpacing.y, 0.0f))); }

void heading(const Palette& palette, const char* text) {
    styled_text({FontFamily::Bold, 15.0f, palette.text}, text);
}

// The formula on a surface-coloured box with its own margins.
void draw_formula_box(DesktopApp& app, const CapData& cap, const Palette& palette, float width) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // The box's height is known only once the formula is drawn, yet the box must lie beneath it.
    // The formula therefore goes into channel 1 first, the fill into channel 0 afterwards, and the
    // merge puts channel 0 at the back.
    painter->ChannelsSplit(2);
    painter->ChannelsSetCurrent(1);
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(top_left.x + 14.0f, top_left.y + 10.0f));
    // The group turns the whole formula into one item, so that GetItemRectMax below gives the
    // bottom of all its parts and not just of the last one.
    ImGui::BeginGroup();
    // 28 is the left and right margin of 14 each; a width of 300 leaves 272 for the formula.
    draw_formula(cap, palette, std::max(width - 28.0f, 1.0f));
    ImGui::EndGroup();
    const float bottom = ImGui::GetItemRectMax().y + 10.0f;
    painter->ChannelsSetCurrent(0);
    painter->AddRectFilled(top_left, ImVec2(top_left.x + width, bottom), packed(palette.surface), 10.0f);
    painter->ChannelsMerge();
    // Unclipped, so that a reader can tell whether it is all in sight.
    record_region(app, "formula", Rect{top_left.x, top_left.y, width, bottom - top_left.y});
    // The cursor returns to the box's left edge, and the empty item makes the window count the
    // box's full width and bottom margin as content.
    ImGui::SetCursorScreenPos(ImVec2(top_left.x, bottom));
    ImGui::Dummy(ImVec2(width, 0.0f));
}

// Returns the content's height down to the end of the formula box.
float draw_body(DesktopApp& app, const OpenCapability& open, const Palette& palette) {
    // Window-local positions include the scroll offset, so the height measured from here stays the
    // same while the reader scrolls.
    const float body_top = ImGui::GetCursorPosY();
    float formula_end = 0.0f;
    const float width = std::max(ImGui::GetContentRegionAvail().x - 6.0f, 1.0f);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    // An explanation is shown only while its answer is solved.
    if (open.answer && open.answer->solved && open.answer->explanation) {
        heading(palette, "What this means");
        space(2.0f);
        styled_text({FontFamily::Proportional, 14.5f, palette.text}, shorten_long_lists(*open.answer->explanation), 0.0f, width);
        space(12.0f);
    }
    if (open.cap != nullptr) {
        const CapData& cap = *open.cap;
        if (!cap.eq.empty() || cap.math) {
            heading(palette, "Formula");
            space(2.0f);
            draw_formula_box(app, cap, palette, width);
            formula_end = ImGui::GetCursorPosY() - body_top;
            space(8.0f);
        }
        if (!cap.purpose.empty()) {
            styled_text({FontFamily::Proportional, kBodySize, palette.text_muted}, cap.purpose, 0.0f, width);
            space(8.0f);
        }
        if (!cap.conditions.empty()) {
            caption_label(palette.text_faint, "Holds when");
            for (std::size_t i = 0; i < cap.conditions.size(); ++i) {
                const qv::JsonValue* tree = nullptr;
                // cond_math may be shorter than conditions or have gaps. A tree is passed on only
                // if it exists and check_math_tree reports nothing against it; otherwise the
                // pointer stays null and the drawer has just the condition's text.
                if (i < cap.cond_math.size() && cap.cond_math[i] && !check_math_tree(*cap.cond_math[i])) {
                    tree = &*cap.cond_math[i];
                }
                ImGui::PushID(static_cast<int>(i));
                draw_condition_formula(tree, cap.conditions[i], palette.text, palette.accent);
                ImGui::PopID();
            }
        }
    }
    ImGui::PopTextWrapPos();
    return formula_end;
}

}  // namespace

// Paints the card, then draws the body in a scrolling child inset by the card's margins. The
// card's rectangle is fixed by the caller; the height the formula needs is reported back through
// note_explanation_need.
void draw_explanation_block(DesktopApp& app, OpenCapability& open, const Palette& palette, const Rect& card) {
    record_region(app, "explanation", clipped(card, painter_clip()));
    paint_card(card, palette.card, palette.border, kCardRadius);
    const float left = card.x + kCardMarginX, right = card.x + card.w - kCardMarginX;
    const float top = card.y + kCardMarginY, bottom = card.y + card.h - kCardMarginY;
    ImGui::SetCursorScreenPos(ImVec2(left, top));
    // A pending scroll wins over a scroll to the top, which is not even taken in that frame. Both
    // must be set before BeginChild, as they act on the next window; the -1 leaves the horizontal
    // offset unchanged.
    if (std::optional<float> offset = apply_pending_scroll(app, "explanation")) {
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, *offset));
    } else if (take_scroll_to_top(open, kExplanationArea)) {
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, 0.0f));
    }
    // At least 1 each way, because BeginChild reads zero or a negative size as a share of the
    // remaining space.
    ImVec2 size(std::max(right - left, 1.0f), std::max(bottom - top, 1.0f));
    if (ImGui::BeginChild("details", size, false, ImGuiWindowFlags_NoBackground)) {
        float formula_end = draw_body(app, open, palette);
        // Adds both card margins and 4 to spare to the formula's end. Without a formula the need
        // stays 0, with no margins added.
        float need = formula_end > 0.0f ? formula_end + 2.0f * kCardMarginY + 4.0f : 0.0f;
        const bool explained = open.answer && open.answer->solved && open.answer->explanation;
        // Without a solved explanation the hash is that of an empty string, so the value also
        // changes when an explanation appears or goes away.
        const std::size_t hash = std::hash<std::string>{}(explained ? *open.answer->explanation : std::string());
        // This frame already uses the card size it was given, so a true result asks for another
        // frame without delay.
        if (note_explanation_need(open, hash, card.w, need) && app.shell != nullptr) app.shell->repaint_after(0.0);
        fade_scrolled_edges(palette.card);
        pass_wheel_at_scroll_end();
    }
    // Must be read before EndChild, while the child is still the current window. EndChild is due
    // even when BeginChild returned false.
    record_section_position(app, "explanation", ImGui::GetScrollY());
    ImGui::EndChild();
    // Leaves the cursor at the card's bottom left, wherever the child ended.
    ImGui::SetCursorScreenPos(ImVec2(card.x, card.y + card.h));
}

}  // namespace desk

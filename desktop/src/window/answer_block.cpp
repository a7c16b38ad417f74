/*
 * Draws the answer card: a header row with the state of the answer, above a scrolling body with a
 * refusal, a notice or the computed values. The card and header are painted first, then the body
 * is drawn inside a child window, where the first value also gets the copy button. The button's
 * rectangle travels back through `copy_rect` and is recorded once the child has ended. The height
 * the whole body needs is stored in `open.answer_need`, and a change in it asks for another frame.
 * Items are placed by screen position, so the value rows end by moving the cursor to the left edge
 * below what they drew.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "desktop/src/app/readable_text.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/card_support.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/panels.hpp"
#include "desktop/src/window/value_forms.hpp"
#include "desktop/src/window/widgets.hpp"

namespace desk {

namespace {

constexpr float kHeaderHeight = 24.0f;
constexpr float kGap = 8.0f;

// Computing shares the muted colour with the two neutral states; `draw_header` still tells it
// apart, since it gives only those two a ring.
Rgba state_colour(AnswerState state, const Palette& palette) {
    switch (state) {
        case AnswerState::Computing:
            return palette.text_muted;
        case AnswerState::Solved:
            return palette.good;
        case AnswerState::Failed:
            return palette.bad;
        case AnswerState::Example:
        case AnswerState::NotComputed:
            return palette.text_muted;
    }
    // Reached only by a value outside the cases above; without it the function could end with no
    // return value.
    return palette.text_muted;
}

// Puts the cursor so that an item `height` high is centred in the row.
void at_row(float x, float row_top, float row_height, float height) {
    // A 10 high dot in the 24 high header starts 7 below the row's top. An item taller than its
    // row starts above it by half the excess.
    ImGui::SetCursorScreenPos(ImVec2(x, row_top + (row_height - height) * 0.5f));
}

void draw_header(const DesktopApp& app, const OpenCapability& open, const Palette& palette, float left, float right,
                 float top) {
    // `draw_body` derives the state from the same two inputs, so header and body agree on what
    // counts as a worked example.
    AnswerHeading heading = answer_heading(open.answer, card_facts(open));
    Rgba colour = state_colour(heading.state, palette);
    at_row(left, top, kHeaderHeight, 10.0f);
    ImVec2 dot = ImGui::GetCursorScreenPos();
    // Shapes on the draw list take no room in the layout, so an empty item claims the 10 by 10 box
    // and the circle is centred 5 in from its corner.
    ImGui::Dummy(ImVec2(10.0f, 10.0f));
    // The filled dot marks an answer or a refusal; a worked example and a
    // form not yet computed have a ring, in the neutral colour.
    const bool neutral = heading.state == AnswerState::Example || heading.state == AnswerState::NotComputed;
    if (neutral) {
        ImGui::GetWindowDrawList()->AddCircle(ImVec2(dot.x + 5.0f, dot.y + 5.0f), 4.0f, packed(colour), 16, 1.5f);
    } else {
        ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(dot.x + 5.0f, dot.y + 5.0f), 4.5f, packed(colour), 16);
    }
    float x = left + 10.0f + kGap;
    TextStyle title{FontFamily::Bold, 15.0f, neutral ? palette.text : colour};
    at_row(x, top, kHeaderHeight, title.size);
    styled_text(title, heading.text);
    // The spinner and the time share the right end of the row, and the spinner wins while a
    // computation runs. The time is left out of automated runs, because it would differ from one
    // run to the next.
    if (open.computing) {
        float size = kBodySize + 2.0f;
        at_row(right - size, top, kHeaderHeight, size);
        spinner(size, palette.text_muted);
    } else if (open.answer && open.answer->solved && !app.automation) {
        TextStyle time{FontFamily::Proportional, 12.0f, palette.text_faint};
        std::string label = timing_label(open.answer->elapsed_ms);
        at_row(right - text_size(time, label).x, top, kHeaderHeight, time.size);
        styled_text(time, label);
    }
}

// The copy button at the right end of the row from `row_top` to
// `row_bottom`; its clipped rectangle goes to `copy_rect`.
void draw_copy_button(DesktopApp& app, const Palette& palette, float right, float row_top, float row_bottom,
                      std::optional<Rect>& copy_rect) {
    // The button says "Copied" for a moment after a click: the clipboard
    // itself shows nothing.
    constexpr double kCopiedSeconds = 2.5;
    float* copied_at = ImGui::GetStateStorage()->GetFloatRef(ImGui::GetID("copied-at"), -1.0f);
    const double since = ImGui::GetTime() - static_cast<double>(*copied_at);
    // The start value -1 means no click yet and needs its own test: 1 second after launch `since`
    // would be 2.0, which is under 2.5 and would read as just copied.
    const bool copied = *copied_at >= 0.0f && since >= 0.0 && since < kCopiedSeconds;
    // Asks for a frame when the label has to turn back, as no input may arrive to cause one: 1.0
    // second after the click it asks for 1.5 more.
    if (copied && app.shell != nullptr) app.shell->repaint_after(kCopiedSeconds - since);
    // The left edge must be known before the button is drawn, so the width measured last time is
    // used, with 56 as the first guess. After a label change the right edge lines up one frame
    // later.
    float width = remembered_width("copy_width", 56.0f);
    float height = ImGui::GetFrameHeight();
    // A row lower than the button gives a negative offset; the floor of 0 keeps the button at the
    // row's top, and it then reaches below the row. Callers therefore take the lower of the two
    // bottoms.
    ImGui::SetCursorScreenPos(ImVec2(right - width, row_top + std::max(0.0f, (row_bottom - row_top - height) * 0.5f)));
    // ImGui takes the id from the part after ###, so the button stays the same item while its
    // label changes.
    if (outline_button(palette.border, copied ? palette.good : palette.text_muted, copied ? "Copied###copy" : "Copy###copy")) {
        queue_action(app, act::CopyAnswer{});
        *copied_at = static_cast<float>(ImGui::GetTime());
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip(copied ? "Copied to the clipboard" : "Copy every digit");
    remember_width("copy_width", ImGui::GetItemRectSize().x);
    copy_rect = clipped(last_item_rect(), painter_clip());
}

// The symbol as people write it (a value made without one: its code's).
std::string written_symbol(const ShownValue& value) {
    return value.written_symbol.empty() ? symbol_text(value.symbol) : value.written_symbol;
}

// The raw digits as a tooltip, cut as the display text is when they are
// long (Copy keeps them all).
void raw_tooltip(const ShownValue& value) {
    wrapped_tooltip(display_value_text(value.raw), kBodySize * 35.0f);
}

// Ends a hand-placed row. The empty item hands the new position to ImGui's layout, so that the
// next item starts on a fresh line below `bottom`.
void continue_below(float left, float bottom) {
    ImGui::SetCursorScreenPos(ImVec2(left, bottom));
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

// The layout for a tall card: symbol and meaning on one line, the value in large type under them,
// and the copy button centred on the value's lines alone.
void draw_large_first_value(DesktopApp& app, const ShownValue& value, const std::string& display,
                            const Palette& palette, float width, std::optional<Rect>& copy_rect) {
    ImVec2 start = ImGui::GetCursorScreenPos();
    // A meaning that is the symbol itself ("x") is said once.
    const std::string symbol = value.meaning == written_symbol(value) ? std::string() : written_symbol(value);
    if (!symbol.empty()) styled_text({FontFamily::Proportional, 15.0f, palette.accent}, symbol);
    if (!value.meaning.empty()) {
        if (!symbol.empty()) ImGui::SameLine(0.0f, kGap);
        // Measured after the symbol has moved the cursor, so the meaning gets what is left of the
        // width, or the whole width when there is no symbol.
        float room = start.x + width - ImGui::GetCursorScreenPos().x;
        styled_text({FontFamily::Proportional, 13.0f, palette.text_muted}, value.meaning, std::max(room, 10.0f));
    }
    float size = large_value_size(display);
    float row_top = ImGui::GetCursorScreenPos().y;
    std::string unit = value.unit.empty() ? std::string() : "  " + value.unit;
    // The 70 kept free on the right holds the copy button: at its first-guess width of 56 that
    // leaves 14 between them.
    two_run_text({FontFamily::Bold, size, palette.text}, display,
                 {FontFamily::Proportional, 0.62f * size, palette.text_muted}, unit, width - 70.0f, false);
    raw_tooltip(value);
    // Read before the button is drawn, because GetItemRectMax follows the last item; the same call
    // two lines on gives the button's bottom.
    float row_bottom = ImGui::GetItemRectMax().y;
    draw_copy_button(app, palette, start.x + width, row_top, row_bottom, copy_rect);
    continue_below(start.x, std::max(row_bottom, ImGui::GetItemRectMax().y));
}

// The layout for a low card: symbol, value, meaning and copy button share one row. The meaning is
// drawn last, since it may only fill the gap that the value and the button leave.
void draw_first_value_row(DesktopApp& app, const ShownValue& value, const std::string& display,
                          const Palette& palette, float width, std::optional<Rect>& copy_rect) {
    ImVec2 start = ImGui::GetCursorScreenPos();
    float size = row_value_size(display);
    float row_height = size * 1.2f;
    TextStyle symbol{FontFamily::Proportional, 15.0f, palette.accent};
    // A meaning that is the symbol itself ("x") is said once, at the right.
    const std::string written = value.meaning == written_symbol(value) ? std::string() : written_symbol(value);
    at_row(start.x, start.y, row_height, symbol.size);
    styled_text(symbol, written);
    float x = written.empty() ? start.x : ImGui::GetItemRectMax().x + kGap;
    ImGui::SetCursorScreenPos(ImVec2(x, start.y));
    std::string unit = value.unit.empty() ? std::string() : "  " + value.unit;
    // A list wraps whole: a value cut with "…" hides what was computed.
    two_run_text({FontFamily::Bold, size, palette.text}, display, {FontFamily::Proportional, 15.0f, palette.text_muted},
                 unit, width - 150.0f, false);
    raw_tooltip(value);
    float value_end = ImGui::GetItemRectMax().x;
    float row_bottom = std::max(ImGui::GetItemRectMax().y, start.y + row_height);
    draw_copy_button(app, palette, start.x + width, start.y, row_bottom, copy_rect);
    // The last item is now the copy button, so this is its left edge, the limit for the meaning.
    float copy_left = ImGui::GetItemRectMin().x;
    float bottom = std::max(row_bottom, ImGui::GetItemRectMax().y);
    if (!value.meaning.empty()) {
        TextStyle meaning{FontFamily::Proportional, kSmallSize, palette.text_muted};
        // Keeps a gap on both sides of the meaning: with the value ending at 300 and the button
        // starting at 400, 84 is left. At 10 or less the meaning is dropped.
        float room = copy_left - kGap - (value_end + kGap);
        if (room > 10.0f) {
            std::string shown = cut_to_width(meaning, value.meaning, room);
            // Set against the button and centred over the full height, so beside a list wrapped
            // over several lines it stands halfway down.
            at_row(copy_left - kGap - text_size(meaning, shown).x, start.y, bottom - start.y, meaning.size);
            styled_text(meaning, shown);
        }
    }
    continue_below(start.x, bottom);
}

// A further value: what it is, in words and whole (wrapped in its column,
// never cut to a code), then the value.
void draw_compact_row(const ShownValue& value, const std::string& display, const Palette& palette, float width) {
    ImVec2 start = ImGui::GetCursorScreenPos();
    // The name column is about a third of the row within limits: a width of 600 gives 204, 300
    // gives 110 instead of 102, and from about 824 on it stays at 280.
    const float column = std::clamp(0.34f * width, 110.0f, 280.0f);
    const std::string name = value.meaning.empty() ? readable_text(value.symbol) : value_row_name(written_symbol(value), value.meaning);
    ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + 2.0f));
    styled_text({FontFamily::Proportional, kSmallSize, palette.text_muted}, name, 0.0f, column);
    // Either column may wrap to more lines, so both bottoms are kept and the row ends under the
    // lower one.
    const float name_bottom = ImGui::GetItemRectMax().y;
    const float x = start.x + column + kGap;
    ImGui::SetCursorScreenPos(ImVec2(x, start.y));
    std::string unit = value.unit.empty() ? std::string() : " " + value.unit;
    // The floor of 120 for the value takes effect only when the row is narrower than 238, which is
    // the smallest name column, the gap and 120 together.
    two_run_text({FontFamily::Bold, 15.5f, palette.text}, display,
                 {FontFamily::Proportional, 13.5f, palette.text_muted}, unit,
                 std::max(start.x + width - x, 120.0f), false);
    raw_tooltip(value);
    continue_below(start.x, std::max(name_bottom, ImGui::GetItemRectMax().y) + 2.0f);
}

// The text is measured first because the box behind it must be drawn before it, at the right
// height. The 28 and 20 are the padding of 14 at each side and 10 above and below.
void draw_unsolved(const std::string& why, const Palette& palette, float width) {
    TextStyle message{FontFamily::Proportional, 15.0f, palette.text};
    ImVec2 at = ImGui::GetCursorScreenPos();
    ImVec2 text = wrapped_size(message, why, width - 28.0f);
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + width, at.y + text.y + 20.0f), packed(palette.bad_soft),
                                              10.0f);
    ImGui::SetCursorScreenPos(ImVec2(at.x + 14.0f, at.y + 10.0f));
    styled_text(message, why, 0.0f, width - 28.0f);
    continue_below(at.x, at.y + text.y + 20.0f);
}

// The order of the tests matters: a refusal hides even an answer that is present, and the answer
// is dereferenced only after the test that it exists.
void draw_body(DesktopApp& app, const OpenCapability& open, const Palette& palette, float card_height,
               std::optional<Rect>& copy_rect) {
    float width = ImGui::GetContentRegionAvail().x;
    if (open.refusal) {
        draw_unsolved(*open.refusal, palette, width);
        return;
    }
    if (!open.answer) {
        styled_text({FontFamily::Proportional, kBodySize, palette.text_faint}, "The answer appears here.");
        return;
    }
    if (open.outdated) {
        // The values shown were computed from inputs the form no longer holds.
        styled_text({FontFamily::Proportional, kBodySize, palette.text_muted},
                    "The inputs changed since the last answer: it follows once the form is computed (Compute, "
                    "Ctrl+Enter).",
                    0.0f, width);
        return;
    }
    const ComputeAnswer& answer = *open.answer;
    if (answer_heading(open.answer, card_facts(open)).state == AnswerState::Example) {
        // A worked example says what it was computed from, in one line over
        // its values (whole in the tooltip) so that the values stay in sight.
        if (const std::string inputs = example_inputs_text(open.form); !inputs.empty()) {
            const std::string said = "Computed from " + inputs;
            styled_text({FontFamily::Proportional, kSmallSize, palette.text_muted}, said, width);
            wrapped_tooltip(said, kBodySize * 35.0f);
            ImGui::Dummy(ImVec2(0.0f, 2.0f));
        }
    }
    if (!answer.solved) {
        draw_unsolved(answer.message, palette, width);
        return;
    }
    // Only the first value gets a copy button, so `copy_rect` stays empty when there are no
    // values. The card's height picks the layout of that value; the others are compact rows.
    for (std::size_t i = 0; i < answer.values.size(); ++i) {
        const ShownValue& value = answer.values[i];
        std::string display = display_value_text(value.card_text());
        if (i >= 1) {
            draw_compact_row(value, display, palette, width);
        } else if (card_height < kLargeValueMinCardHeight) {
            draw_first_value_row(app, value, display, palette, width, copy_rect);
        } else {
            draw_large_first_value(app, value, display, palette, width, copy_rect);
            // The dividing line is drawn only when rows follow, in the middle of a strip 6 high
            // that the second empty item reserves.
            if (answer.values.size() > 1) {
                ImGui::Dummy(ImVec2(0.0f, 6.0f));
                ImVec2 at = ImGui::GetCursorScreenPos();
                ImGui::GetWindowDrawList()->AddLine(ImVec2(at.x, at.y + 3.0f), ImVec2(at.x + width, at.y + 3.0f),
                                                    packed(palette.border), 1.0f);
                ImGui::Dummy(ImVec2(width, 6.0f));
            }
        }
    }
    // Title and assumptions appear under solved answers only, as the other cases have returned by
    // now.
    TextStyle faint{FontFamily::Proportional, kSmallSize, palette.text_faint};
    if (!answer.title.empty()) {
        ImGui::Dummy(ImVec2(0.0f, 4.0f));
        styled_text(faint, answer.title, 0.0f, width);
    }
    if (!answer.assumptions.empty()) styled_text(faint, assumptions_line(answer.assumptions), 0.0f, width);
}

}  // namespace

void draw_answer_block(DesktopApp& app, OpenCapability& open, const Palette& palette, const Rect& card) {
    record_region(app, "answer", clipped(card, painter_clip()));
    paint_card(card, palette.card, palette.border, kCardRadius);
    float left = card.x + kCardMarginX, right = card.x + card.w - kCardMarginX;
    float top = card.y + kCardMarginY, bottom = card.y + card.h - kCardMarginY;
    draw_header(app, open, palette, left, right, top);

    float body_top = top + kHeaderHeight + 4.0f;
    ImGui::SetCursorScreenPos(ImVec2(left, body_top));
    // Both branches set the scroll of the next window, so they must come before BeginChild. A
    // pending scroll goes first, and the scroll to the top is then not asked for in this frame.
    // The -1 leaves the horizontal scroll alone.
    if (std::optional<float> offset = apply_pending_scroll(app, "answer")) {
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, *offset));
    } else if (take_scroll_to_top(open, kAnswerArea)) {
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, 0.0f));
    }
    std::optional<Rect> copy_rect;
    // At least 1 each way, because BeginChild reads 0 as all the remaining room and a negative
    // size as a distance from the far edge.
    ImVec2 size(std::max(right - left, 1.0f), std::max(bottom - body_top, 1.0f));
    if (ImGui::BeginChild("answer", size, false, ImGuiWindowFlags_NoBackground)) {
        draw_body(app, open, palette, card.h, copy_rect);
        // The card that holds the whole answer: the layout gives it that
        // height where it can, so that no value hides below its edge.
        const float need = std::ceil(body_top - card.y + ImGui::GetCursorPosY() + kCardMarginY);
        // While computing, or with nothing to show, the last height is kept. Changes under 1 are
        // ignored, so that tiny differences do not ask for frame after frame.
        if ((open.answer || open.refusal) && !open.computing && std::abs(need - open.answer_need) >= 1.0f) {
            open.answer_need = need;
            if (app.shell != nullptr) app.shell->repaint_after(0.0);
        }
        fade_scrolled_edges(palette.card);
        pass_wheel_at_scroll_end();
    }
    // Must come before EndChild, while the scroll position read is still that of the child.
    // EndChild itself is outside the condition, since ImGui requires it even when BeginChild
    // returns false.
    record_section_position(app, "answer", ImGui::GetScrollY());
    ImGui::EndChild();
    if (copy_rect) {
        // Clipped again to the card less 1 at each edge, so the recorded region stays inside the
        // border.
        record_region(app, "copy_button", clipped(*copy_rect, shrunk(card, 1.0f)));
    }
    ImGui::SetCursorScreenPos(ImVec2(card.x, card.y + card.h));
}

// Fills the rest of the current window with the card, but never lower than `kNarrowShortAnswer`;
// with less room than that the card reaches past it.
void draw_answer_block(DesktopApp& app, OpenCapability& open, const Palette& palette) {
    ImVec2 at = ImGui::GetCursorScreenPos();
    ImVec2 room = ImGui::GetContentRegionAvail();
    // The card ends where its block ends (its content scrolls), so that a
    // short answer block over the tabs keeps its lower edge.
    draw_answer_block(app, open, palette, Rect{at.x, at.y, room.x, std::max(room.y, kNarrowShortAnswer)});
    // The cursor was only moved to the card's lower edge; an empty item there makes the window's
    // layout count the card's height.
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

}  // namespace desk

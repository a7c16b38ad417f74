// The central area: the note on an unread question, then the model page or
// the open capability's page with its header, reading banner and the four
// blocks in the narrow, wide or tabbed layout.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "desktop/src/window/value_forms.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/card_support.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/figures_block.hpp"
#include "desktop/src/window/input_rows.hpp"
#include "desktop/src/window/layout.hpp"
#include "desktop/src/window/theme.hpp"
#include "desktop/src/window/panels.hpp"
#include "desktop/src/window/reading_texts.hpp"
#include "desktop/src/window/widgets.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

// ---------------------------------------------------------------------------
// [SECTION] Sizes
// ---------------------------------------------------------------------------

float estimate_answer_height(const std::optional<ComputeAnswer>& answer) {
    if (!answer) return 150.0f;
    if (!answer->solved) {
        return 20.0f * std::ceil(static_cast<float>(answer->message.size()) / 70.0f) + 110.0f;
    }
    std::size_t values = std::max<std::size_t>(answer->values.size(), 1);
    bool long_first = !answer->values.empty() && qv::utf8_length(answer->values.front().card_text()) >= 41;
    float height = 30.0f * static_cast<float>(values - 1) + (long_first ? 156.0f : 142.0f);
    if (!answer->title.empty()) height += 26.0f;
    return height;
}

std::pair<float, std::size_t> fit_figures(float column_width, float area_height, std::size_t n, float aspect) {
    float best = -std::numeric_limits<float>::infinity();
    std::size_t best_columns = 1;
    for (std::size_t c = 1; c <= n; ++c) {
        std::size_t r = (n + c - 1) / c;
        float by_width = (column_width - 36.0f - 12.0f * static_cast<float>(c - 1)) / static_cast<float>(c);
        float by_height = ((area_height - 64.0f - 12.0f * static_cast<float>(r - 1)) / static_cast<float>(r) - 24.0f) / aspect;
        float width = std::isnan(by_height) ? by_width : std::min(by_width, by_height);
        if (width > best) {
            best = width;
            best_columns = c;
        }
    }
    return {std::max(0.0f, best), best_columns};
}

namespace {
// A figures card without its picture: margins, heading, one row of tabs.
constexpr float kFiguresCardBase = 2.0f * 14.0f + 24.0f + 28.0f + 10.0f;
}  // namespace

float figures_card_need(float aspect) {
    return kFiguresCardBase + std::max(150.0f, 300.0f * aspect);
}

namespace {

// What the block under the narrow layout's tabs needs to be read: the
// figures whole (the page scrolls rather than the card), else the figure
// 300 points wide, the explanation down to its formula, or an inputs card
// with two rows; 0 when nothing is known.
float narrow_below_need(std::uint8_t narrow_tab, std::size_t figure_count, float aspect, const BlockNeeds& needs,
                        float width, float height) {
    if (narrow_tab == 1) {
        if (figure_count == 0) return 0.0f;
        const float whole = needs.figures ? needs.figures(width, needs.view_height > 0.0f ? needs.view_height : height) : 0.0f;
        return whole > 0.0f ? whole : figures_card_need(aspect);
    }
    if (narrow_tab == 2) {
        // Before the card was ever drawn (its need unknown): a few lines.
        const float need = needs.explanation ? needs.explanation(width) : 0.0f;
        return need > 0.0f ? need : 150.0f;
    }
    // An inputs card that can be used: its header and two rows (the rest scroll).
    return needs.inputs > 0.0f ? std::min(needs.inputs, inputs_card_height_for_rows(2, false)) : 0.0f;
}

}  // namespace

BlockPlan plan_blocks(const Box& area, float answer_estimate, std::size_t figure_count, float aspect,
                      std::uint8_t narrow_tab, std::uint8_t wide_tab, const BlockNeeds& needs) {
    const float x0 = area.x0, top = area.y0, x1 = area.x1, y1 = area.y1;
    const float W = x1 - x0, H = y1 - top, E = answer_estimate;
    auto explanation_need = [&](float width) { return needs.explanation ? needs.explanation(width) : 0.0f; };
    BlockPlan plan;
    if (W < kNarrowBelowWidth) {
        plan.layout = "narrow";
        // The answer whole, up to a view's height less the tab row (the
        // page scrolls as a whole, so a long answer does not scroll alone).
        const float view = needs.view_height > 0.0f ? needs.view_height : H;
        float A = std::clamp(E, 130.0f, std::max(130.0f, view - 52.0f));
        // The block under the tabs keeps what it needs to be read; the
        // answer above gives way, down to a short card that scrolls.
        const float below_need = narrow_below_need(narrow_tab, figure_count, aspect, needs, W, H);
        if (below_need > 0.0f) {
            A = std::max(kNarrowShortAnswer, std::min(A, H - 52.0f - below_need));
        } else {
            A = std::min(A, std::max(110.0f, H - 252.0f));
        }
        plan.answer = {x0, top, x1, top + A};
        plan.tabs = Box{x0, top + A + 10.0f, x1, top + A + 44.0f};
        Box below{x0, top + A + 52.0f, x1, y1};
        if (narrow_tab == 1) {
            plan.figures = below;
        } else if (narrow_tab == 2) {
            plan.explanation = below;
        } else {
            plan.inputs = below;
        }
        return plan;
    }
    float L = std::min(600.0f, std::max(360.0f, 0.42f * W));
    // The answer whole where the inputs card still fits under it whole.
    const float answer_room = needs.inputs > 0.0f ? std::max(0.5f * H, H - 14.0f - needs.inputs) : 0.5f * H;
    float A = std::min(std::max(E, 140.0f), std::max(140.0f, answer_room));
    plan.answer = {x0, top, x0 + L, top + A};
    plan.inputs = Box{x0, top + A + 14.0f, x0 + L, y1};
    float xr = x0 + L + 14.0f;
    float R = x1 - xr;
    if (figure_count == 0) {
        plan.layout = "wide";
        float F = std::min(0.3f * H, 120.0f);
        plan.figures = Box{xr, top, xr + R, top + F};
        plan.explanation = Box{xr, top + F + 14.0f, x1, y1};
        return plan;
    }
    float F1 = std::min(std::max(0.64f * H, 220.0f), std::max(0.0f, H - 184.0f));
    if (H < 600.0f && fit_figures(R, F1, figure_count, aspect).first < 250.0f) {
        plan.layout = "wide, figures and explanation as tabs";
        plan.tabs = Box{xr, top, xr + R, top + 32.0f};
        Box below{xr, top + 40.0f, x1, y1};
        if (wide_tab != 0) {
            plan.explanation = below;
        } else {
            plan.figures = below;
        }
        return plan;
    }
    plan.layout = "wide";
    // The figures card's height in a column Fh high: all of it, or what
    // the best fit of the figures takes.
    auto figures_height = [&](float Fh) {
        if (needs.figures) {
            const float whole = needs.figures(R, Fh);
            if (whole > 0.0f) return std::min(Fh, whole);
        }
        auto [w, c] = fit_figures(R, Fh, figure_count, aspect);
        if (figure_count != 1 && w < 250.0f) return Fh;
        float r = std::ceil(static_cast<float>(figure_count) / static_cast<float>(c));
        return std::min(Fh, r * (w * aspect + 24.0f) + 12.0f * (r - 1.0f) + 64.0f + 6.0f);
    };
    float F = figures_height(H >= 600.0f ? std::max(0.64f * H, 220.0f) : F1);
    const float right_need = explanation_need(R);
    const bool formula_cut = right_need > 0.0f && H - 14.0f - right_need < F;
    // The explanation keeps its place under the figures for every
    // capability (a card that moved to the left column for some of them
    // was hard to find): it keeps room down to the end of its formula, the
    // figures what is left, but never less than a readable figure; what
    // still does not fit scrolls in its card.
    if (formula_cut) F = std::clamp(H - 14.0f - right_need, std::min(F, kFiguresCardBase + 240.0f), F);
    plan.figures = Box{xr, top, xr + R, top + F};
    plan.explanation = Box{xr, top + F + 14.0f, x1, y1};
    return plan;
}

// ---------------------------------------------------------------------------
// [SECTION] Drawing
// ---------------------------------------------------------------------------

namespace {

Box panel_clip() {
    ImVec2 min = ImGui::GetWindowPos();
    ImVec2 size = ImGui::GetWindowSize();
    return {min.x, min.y, min.x + size.x, min.y + size.y};
}

void text_in(Rgba colour, FontFamily family, float size, const std::string& text, bool wrap) {
    if (wrap) {
        // Lines a full line apart, broken where a number stays whole.
        const float wrap_at = ImGui::GetCurrentWindow()->DC.TextWrapPos;
        const float width = wrap_at > 0.0f ? wrap_at - ImGui::GetCursorPosX() : ImGui::GetContentRegionAvail().x;
        styled_text({family, size, colour}, text, 0.0f, std::max(width, 1.0f));
        return;
    }
    FontScope font(family, size);
    ImGui::PushStyleColor(ImGuiCol_Text, style_colour(colour));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
}

// A block's own area at a rectangle; the drawer fills it.
template <typename Draw>
void in_block(const char* id, const Box& box, Draw draw) {
    if (box.empty()) return;
    ImGui::SetCursorScreenPos(ImVec2(box.x0, box.y0));
    if (ImGui::BeginChild(id, ImVec2(box.width(), box.height()), false)) draw();
    ImGui::EndChild();
}

// A framed box from (x0, y) across to x1; the contents are drawn by `draw`
// inside the margins and the frame goes behind them. Returns the frame.
template <typename Draw>
Box framed(float x0, float x1, float y, Rgba fill, Rgba outline, ImVec4 margin, float rounding, Draw draw) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->ChannelsSplit(2);
    painter->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(x0 + margin.x, y + margin.z));
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(x1 - margin.y - ImGui::GetWindowPos().x);
    draw(x1 - x0 - margin.x - margin.y);
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    float bottom = ImGui::GetItemRectMax().y + margin.w;
    painter->ChannelsSetCurrent(0);
    painter->AddRectFilled(ImVec2(x0, y), ImVec2(x1, bottom), packed(fill), rounding);
    painter->AddRect(ImVec2(x0 + 0.5f, y + 0.5f), ImVec2(x1 - 0.5f, bottom - 0.5f), packed(outline), rounding, 0, 1.0f);
    painter->ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(x0, bottom));
    return {x0, y, x1, bottom};
}

// The note on an unread question; the y under it (and its 10 points).
float draw_unread_note(DesktopApp& app, const Palette& palette, const Box& area, float y) {
    const UnreadQuestion& unread = *app.unread_question;
    const OpenCapability* open = open_capability_of(app);
    Box clip = panel_clip();
    Box frame = framed(area.x0, area.x1, y, palette.bad_soft, scaled(palette.bad, 0.35f), ImVec4(16, 16, 12, 12), 12.0f,
                       [&](float width) {
        float row_y = ImGui::GetCursorScreenPos().y;
        float row_x = ImGui::GetCursorScreenPos().x;
        text_in(palette.bad, FontFamily::Bold, 15.0f, "This question was not read", false);
        {
            FontScope font(FontFamily::Proportional, kBodySize);
            float close_width = ImGui::CalcTextSize("✕").x + 8.0f;
            ImGui::SetCursorScreenPos(ImVec2(row_x + width - close_width, row_y));
            ImVec2 at = ImGui::GetCursorScreenPos();
            if (ImGui::InvisibleButton("close-note", ImVec2(close_width, ImGui::GetTextLineHeight()))) {
                queue_action(app, act::CloseReading{});
            }
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("Close");
            ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 4.0f, at.y), packed(palette.text_muted), "✕");
        }
        ImGui::SetCursorScreenPos(ImVec2(row_x, std::max(ImGui::GetCursorScreenPos().y, row_y + text_line_height(FontFamily::Bold, 15.0f) + 8.0f)));
        {
            // Italics: the italic face of the formula fonts, cut with "…".
            FontScope font(FontFamily::MathItalic, kBodySize);
            ImVec2 at = ImGui::GetCursorScreenPos();
            float h = ImGui::GetTextLineHeight();
            const std::string& question = app.reading_question;
            ImGui::PushStyleColor(ImGuiCol_Text, style_colour(palette.text_muted));
            ImGui::RenderTextEllipsis(ImGui::GetWindowDrawList(), at, ImVec2(at.x + width, at.y + h), at.x + width,
                                      at.x + width, question.data(), question.data() + question.size(), nullptr);
            ImGui::PopStyleColor();
            ImGui::Dummy(ImVec2(width, h));
        }
        const bool navigation_shown = navigation_visible(app.nav_mode, ImGui::GetIO().DisplaySize.x);
        text_in(palette.text, FontFamily::Proportional, kBodySize, unread_message_text(unread.message, navigation_shown),
                true);
        if (unread.closest.empty()) return;
        ImGui::Dummy(ImVec2(0.0f, 2.0f - ImGui::GetStyle().ItemSpacing.y));
        // A wrapping row: the label, then one chip per capability.
        float left = ImGui::GetCursorScreenPos().x;
        float x = left;
        float y_row = ImGui::GetCursorScreenPos().y;
        float row_h = 28.0f;
        {
            FontScope font(FontFamily::Proportional, kSmallSize);
            ImVec2 size = ImGui::CalcTextSize("Closest capabilities:");
            ImGui::SetCursorScreenPos(ImVec2(x, y_row + (row_h - size.y) / 2.0f));
            ImGui::PushStyleColor(ImGuiCol_Text, style_colour(palette.text_muted));
            ImGui::TextUnformatted("Closest capabilities:");
            ImGui::PopStyleColor();
            x += size.x + 8.0f;
        }
        for (std::size_t i = 0; i < unread.closest.size(); ++i) {
            const SearchHit& hit = unread.closest[i];
            float w = chip_button_width(hit.name);
            if (x + w > left + width && x > left) {
                x = left;
                y_row += row_h + 8.0f;
            }
            ImGui::SetCursorScreenPos(ImVec2(x, y_row));
            bool selected = open != nullptr && open->model != nullptr && open->model->id == hit.model_id && open->key == hit.key;
            ImGui::PushID(static_cast<int>(i));
            if (pill_button(palette, hit.name, selected)) queue_action(app, act::Reading{ItemRef(std::uint64_t{i + 1})});
            ImGui::PopID();
            record_region(app.frame_layout, "closest:" + std::to_string(i + 1), last_item_box(), clip);
            x += w + 8.0f;
        }
        ImGui::SetCursorScreenPos(ImVec2(left, y_row + row_h + 8.0f));
        text_in(palette.text_faint, FontFamily::Proportional, 12.0f,
                "The first one is open below with its worked example: edit the inputs, the answer follows.", true);
    });
    record_region(app.frame_layout, "not_read", frame, clip);
    return frame.y1 + 10.0f;
}

void draw_tab_row(DesktopApp& app, const Palette& palette, const Box& row, bool narrow, const OpenCapability& open) {
    struct TabButton {
        std::string label;
        TabName tab;
        const char* region;
        bool selected;
    };
    std::string figures = "Figures (" + std::to_string(open.figures.size()) + ")";
    std::vector<TabButton> tabs;
    if (narrow) tabs.push_back({"Inputs", TabName::Inputs, "tab:inputs", open.narrow_tab == 0});
    tabs.push_back({figures, TabName::Figures, "tab:figures", narrow ? open.narrow_tab == 1 : open.wide_tab == 0});
    tabs.push_back({"What this means", TabName::Explanation, "tab:explanation",
                    narrow ? open.narrow_tab == 2 : open.wide_tab == 1});
    float x = row.x0;
    float y = row.y0 + (row.height() - 28.0f) / 2.0f;
    Box clip = panel_clip();
    for (const TabButton& tab : tabs) {
        ImGui::SetCursorScreenPos(ImVec2(x, y));
        if (pill_button(palette, tab.label + "##" + tab.region, tab.selected)) queue_action(app, act::Tab{tab.tab});
        record_region(app.frame_layout, tab.region, last_item_box(), clip);
        x = ImGui::GetItemRectMax().x + 8.0f;
    }
}

// A block drawn in its card at the rectangle the plan gave it.
Rect card_of(const Box& box) { return Rect{box.x0, box.y0, box.width(), box.height()}; }

// What the block under a narrow page's tabs needs, a few lines at the least.
float narrow_block_need(const OpenCapability& open, float aspect, const BlockNeeds& needs, float width) {
    const float below = narrow_below_need(open.narrow_tab, open.figures.size(), aspect, needs, width, needs.view_height);
    return std::max(below, kNarrowLeastBelow);
}

// The page of an open capability from `y` down: header, reading banner and
// the blocks. `area` is the page's own area (in a narrow window the page
// that scrolls, its bottom where the view ends when nothing is scrolled).
void draw_capability_page(DesktopApp& app, const Palette& palette, OpenCapability& open, const Box& area, float y) {
    Box clip = panel_clip();
    const float page_top = y;
    const bool narrow = area.width() < kNarrowBelowWidth;
    float aspect = open.figures.empty() ? 1.0f : open.figures.front().display_height / open.figures.front().display_width;
    BlockNeeds needs;
    needs.explanation = [&open](float width) { return explanation_need_at(open, width); };
    needs.figures = [&open](float width, float most) { return figures_card_height(open, width, most); };
    const float L = narrow ? area.width() : std::min(600.0f, std::max(360.0f, 0.42f * area.width()));
    needs.inputs = inputs_card_height(open.form, L - 2.0f * kCardMarginX - 6.0f);
    float width = area.width();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // Kicker, title and purpose.
    ImGui::SetCursorScreenPos(ImVec2(area.x0, y));
    caption_label(palette.text_faint, model_display_name(open.model != nullptr ? open.model->id : kModelId) + " · " + open.topic);
    y = ImGui::GetItemRectMax().y + ImGui::GetStyle().ItemSpacing.y;
    float title_height = text_line_height(FontFamily::Bold, 23.0f);
    {
        FontScope font(FontFamily::Bold, 23.0f);
        draw_text_line(painter, open.title, palette.text, true, area.x0, y, 23.0f, width);
    }
    record_region(app.frame_layout, "capability_name", Box{area.x0, y, area.x1, y + title_height}, clip);
    y += title_height + ImGui::GetStyle().ItemSpacing.y;
    bool applies = reading_applies(app, open);
    if (open.cap != nullptr && !open.cap->purpose.empty() && (area.y1 - page_top > 760.0f || !applies)) {
        float h = text_line_height(FontFamily::Proportional, kBodySize);
        {
            FontScope font(FontFamily::Proportional, kBodySize);
            draw_text_line(painter, open.cap->purpose, palette.text_muted, false, area.x0, y, kBodySize, width);
        }
        ImGui::SetCursorScreenPos(ImVec2(area.x0, y));
        ImGui::Dummy(ImVec2(width, h));
        wrapped_tooltip(open.cap->purpose, kBodySize * 35.0f);
        y += h;
    }
    y += 6.0f;

    if (applies) {
        Box frame = framed(area.x0, area.x1, y, palette.card, palette.border, ImVec4(16, 16, 8, 8), 12.0f,
                           [&](float inner) { draw_reading_banner(app, open, palette, inner); });
        record_region(app.frame_layout, "reading", frame, clip);
        y = frame.y1 + 10.0f;
    }

    Box blocks{area.x0, y, area.x1, area.y1};
    // A chosen tab's block is brought into view over a few frames: the
    // page's length settles once the block has measured what it needs.
    const bool reveal = open.reveal_tab_block > 0;
    if (reveal) --open.reveal_tab_block;
    if (!narrow) open.reveal_tab_block = 0;
    const float estimate = open.answer_need > 0.0f ? open.answer_need : estimate_answer_height(open.answer);
    if (narrow) {
        // What was read stays over the answer: a page too short for its
        // header and the blocks scrolls as a whole, and its blocks take what
        // they need (the figures whole), at least the view.
        needs.view_height = area.height();
        const float below = narrow_block_need(open, aspect, needs, width);
        const float answer = std::max(kNarrowShortAnswer, std::min(estimate, area.height() - 52.0f));
        if (blocks.height() < answer + 52.0f + below) {
            blocks.y1 = blocks.y0 + std::max(answer + 52.0f + below, area.height());
        }
    }
    BlockPlan plan = plan_blocks(blocks, estimate, open.figures.size(), aspect, open.narrow_tab, open.wide_tab, needs);
    if (reveal && narrow && plan.tabs) {
        // A chosen tab brings its block into view: from the tab row down,
        // or as much of it as the view holds.
        const float scroll = ImGui::GetScrollY(), view = area.height();
        const float from = plan.tabs->y0 - 8.0f - area.y0, to = blocks.y1 - area.y0;
        const float target = to - from <= view ? std::clamp(scroll, to - view, from) : from;
        if (std::abs(target - scroll) > 0.5f) ImGui::SetScrollY(target);
        if (open.reveal_tab_block > 0 && app.shell != nullptr) app.shell->repaint_after(0.0);
    }
    app.frame_layout.layout = plan.layout;
    in_block("answer", plan.answer, [&] { draw_answer_block(app, open, palette); });
    if (plan.tabs) draw_tab_row(app, palette, *plan.tabs, plan.layout == "narrow", open);
    if (plan.inputs) {
        in_block("inputs", *plan.inputs, [&] { draw_inputs_editor(app, open, palette); });
    } else {
        app.focus_input.reset();  // the request is for an editor on screen
    }
    if (plan.figures && !plan.figures->empty()) draw_figures_block(app, open, palette, card_of(*plan.figures));
    if (plan.explanation && !plan.explanation->empty()) {
        draw_explanation_block(app, open, palette, card_of(*plan.explanation));
    }
    // The page's content ends with its blocks.
    ImGui::SetCursorScreenPos(ImVec2(area.x0, blocks.y1));
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

// A narrow window's page in the central area: the note on an unread
// question, the header and the blocks, scrolling together when they do not
// fit. A capability opens at the page's top.
void draw_narrow_page(DesktopApp& app, const Palette& palette, OpenCapability& open, const Box& area) {
    ImGui::SetCursorScreenPos(ImVec2(area.x0, area.y0));
    if (std::optional<float> offset = apply_pending_scroll(app, "page")) {
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, *offset));
    } else if (take_scroll_to_top(open, kPageArea)) {
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, 0.0f));
    }
    if (ImGui::BeginChild("page", ImVec2(area.width(), area.height()), false, ImGuiWindowFlags_NoBackground)) {
        const ImVec2 origin = ImGui::GetCursorScreenPos();
        // Less the scroll bar's width while it is shown.
        const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
        const Box page{origin.x, origin.y, origin.x + width, origin.y + area.height()};
        float y = page.y0;
        if (app.unread_question) y = draw_unread_note(app, palette, page, y);
        draw_capability_page(app, palette, open, page, y);
        record_section_position(app, "page", ImGui::GetScrollY());
        fade_scrolled_edges_over_children(palette.background);
    }
    ImGui::EndChild();
}

}  // namespace

void draw_central_content(DesktopApp& app, const Palette& palette, const Box& area) {
    OpenCapability* open = open_capability_of(app);
    if (open != nullptr && area.width() < kNarrowBelowWidth) {
        draw_narrow_page(app, palette, *open, area);
        return;
    }
    float y = area.y0;
    if (app.unread_question) y = draw_unread_note(app, palette, area, y);
    if (open == nullptr) {
        in_block("model-page", Box{area.x0, y, area.x1, area.y1}, [&] { draw_model_page(app, palette); });
        return;
    }
    draw_capability_page(app, palette, *open, area, y);
}

}  // namespace desk

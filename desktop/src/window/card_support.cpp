/*
 * Measures, cuts, wraps and paints text for the cards, and adds rectangle helpers, scroll-edge
 * fades, wheel hand-over and a spinner. Measuring and painting both split text into ordinary and
 * raised runs in the same way, so a width got from one matches the pixels drawn by the other. The
 * text items paint straight into the current window's draw list at the cursor, then submit a Dummy
 * of the same size so that the toolkit's layout and hover tests know about them. Nothing is kept
 * here between frames: remembered widths live in the window's own state storage.
 */
#include "desktop/src/window/card_support.hpp"
#include "desktop/src/window/text_cut.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "desktop/src/window/app.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

// Wrapped lines are this many times the text size apart.
constexpr float kLineSpacing = 1.25f;

ImFont* font_of(const TextStyle& style) { return font_for(style.family, style.size); }

// Scales the font's ascent from the size it was loaded at to the size it is drawn at. Added to a
// text's top, it gives the base line.
float ascent_of(const TextStyle& style) {
    ImFont* font = font_of(style);
    return font->Ascent * style.size / font->FontSize;
}

// Raised digits and signs ("10⁻⁵", "m²") are drawn as the ordinary ones,
// smaller and lifted: a font's own superscript glyphs are about half the
// text's size, too small to read at the card's sizes.
constexpr float kRaisedScale = 0.72f;
// Lower bound in points: text of 14 would shrink to 10.08 and is held at 10.5, while text of 20
// gives 14.4.
constexpr float kRaisedLeast = 10.5f;
constexpr float kRaisedLift = 0.33f;  // of the text's size, base line to base line

// The ordinary character a raised one stands for, or 0.
char32_t lowered(char32_t c) {
    switch (c) {
    case U'\u2070': return U'0';
    case U'\u00b9': return U'1';
    case U'\u00b2': return U'2';
    case U'\u00b3': return U'3';
    case U'\u207a': return U'+';
    // The true minus sign, not the ASCII hyphen.
    case U'\u207b': return U'\u2212';
    case U'\u207c': return U'=';
    case U'\u207d': return U'(';
    case U'\u207e': return U')';
    case U'\u207f': return U'n';
    case U'\u2071': return U'i';
    // Only 4 to 9 lie in one unbroken block, so U+2075 gives '4' + 1 = '5'. Raised 1, 2 and 3 sit
    // elsewhere in Unicode and need their own cases above.
    default: return c >= U'\u2074' && c <= U'\u2079' ? U'4' + (c - U'\u2074') : 0;
    }
}

// A stretch of text drawn in one size. When raised, the text already holds the ordinary
// characters, so it must be drawn with the raised style to look right.
struct TextRun {
    std::string text;
    bool raised = false;
};

// The text in runs of ordinary and raised characters, the raised ones
// written as ordinary characters.
std::vector<TextRun> runs_of(std::string_view text) {
    std::vector<TextRun> runs;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const char32_t c = qv::utf8_next(text, at);
        const char32_t low = lowered(c);
        const bool raised = low != 0;
        // A new run starts only when the kind changes, so "10⁻⁵" gives "10" as ordinary and "−5"
        // as raised. Neighbouring runs therefore always differ in kind.
        if (runs.empty() || runs.back().raised != raised) runs.push_back(TextRun{{}, raised});
        if (raised) {
            qv::utf8_append(runs.back().text, low);
        } else {
            // Ordinary characters are copied as their original bytes, from where the character
            // began to where decoding stopped.
            runs.back().text.append(text.substr(start, at - start));
        }
    }
    return runs;
}

// Lets the common text without raised characters skip building runs, which allocates strings.
bool has_raised(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size())
        if (lowered(qv::utf8_next(text, at)) != 0) return true;
    return false;
}

TextStyle raised_style(const TextStyle& style) {
    TextStyle raised = style;
    // The outer min keeps raised text from growing past the text it belongs to: at size 9 the
    // lower bound alone would give 10.5, and the result stays 9.
    raised.size = std::min(style.size, std::max(style.size * kRaisedScale, kRaisedLeast));
    return raised;
}

float plain_width(const TextStyle& style, std::string_view text) {
    // The end pointer is passed because a string_view need not end in a zero byte.
    return font_of(style)->CalcTextSizeA(style.size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

// Sums the runs with the same styles and widths by which paint() advances. Change the two
// together, or cuts, wraps and second runs will no longer line up with what is drawn.
float width_of(const TextStyle& style, std::string_view text) {
    if (!has_raised(text)) return plain_width(style, text);
    const TextStyle raised = raised_style(style);
    float width = 0.0f;
    for (const TextRun& run : runs_of(text)) width += plain_width(run.raised ? raised : style, run.text);
    return width;
}

void paint_plain(ImDrawList* painter, const TextStyle& style, ImVec2 at, std::string_view text) {
    painter->AddText(font_of(style), style.size, at, packed(style.colour), text.data(), text.data() + text.size());
}

void paint(ImDrawList* painter, const TextStyle& style, ImVec2 at, std::string_view text) {
    if (!has_raised(text)) return paint_plain(painter, style, at, text);
    const TextStyle raised = raised_style(style);
    // The raised run's base line stands kRaisedLift of the size above the text's.
    const float raised_top = ascent_of(style) - kRaisedLift * style.size - ascent_of(raised);
    float x = at.x;
    for (const TextRun& run : runs_of(text)) {
        paint_plain(painter, run.raised ? raised : style, ImVec2(x, run.raised ? at.y + raised_top : at.y), run.text);
        x += plain_width(run.raised ? raised : style, run.text);
    }
}

// The text broken into lines no wider than `wrap_width`, the first line
// starting `first_indent` points in.
std::vector<std::string_view> wrapped_lines(const TextStyle& style, std::string_view text, float wrap_width) {
    // Measuring through width_of counts raised characters at their smaller size. The width is held
    // to at least 1 so that a zero or negative one never reaches the wrapping. The lines are
    // views, not copies, so the text must outlive them.
    return wrap_to_width(text, std::max(wrap_width, 1.0f), [&](std::string_view run) { return width_of(style, run); });
}

}  // namespace

Rect clipped(const Rect& r, ImVec2 min, ImVec2 max) {
    float x0 = std::max(r.x, min.x), y0 = std::max(r.y, min.y);
    float x1 = std::min(r.x + r.w, max.x), y1 = std::min(r.y + r.h, max.y);
    // Rectangles that only touch count as not meeting, and both sizes become 0 even if they
    // overlap along one axis. This also keeps negative sizes from being returned.
    if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect clipped(const Rect& r, const Rect& to) { return clipped(r, ImVec2(to.x, to.y), ImVec2(to.x + to.w, to.y + to.h)); }

// Moves each edge in by the given amount, so both sizes drop by twice that. There is no lower
// limit: a width of 10 shrunk by 6 becomes -2.
Rect shrunk(const Rect& r, float by) { return Rect{r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }

Rect painter_clip() {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImVec2 min = painter->GetClipRectMin(), max = painter->GetClipRectMax();
    return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
}

// Must be called straight after the item it is about, since the next item submitted replaces it.
Rect last_item_rect() {
    ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
}

void record_region(DesktopApp& app, const std::string& name, const Rect& r) {
    // A second region under the same name in a frame replaces the first.
    if (r.w > 0 && r.h > 0) app.frame_layout.regions[name] = r;
}

void paint_card(const Rect& card, Rgba fill, Rgba outline, float radius) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImVec2 min(card.x, card.y), max(card.x + card.w, card.y + card.h);
    painter->AddRectFilled(min, max, packed(fill), radius);
    // The outline goes on after the fill, which would otherwise cover its inner half.
    painter->AddRect(min, max, packed(outline), radius, 0, 1.0f);
}

ImVec2 text_size(const TextStyle& style, std::string_view text) {
    ImVec2 size = font_of(style)->CalcTextSizeA(style.size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    // The toolkit's width counts raised characters at the font's own glyph widths, so it is
    // replaced. The height stays that of the full text size.
    size.x = width_of(style, text);
    return size;
}

std::string cut_to_width(const TextStyle& style, std::string_view text, float max_width) {
    if (width_of(style, text) <= max_width) return std::string(text);
    // Room left for the text once the ellipsis has its share. If even the ellipsis does not fit,
    // the search ends at 0 and the ellipsis is returned alone.
    float room = max_width - width_of(style, kEllipsis);
    // Longest prefix by whole characters that fits the room.
    std::size_t lo = 0, hi = qv::utf8_length(text);
    while (lo < hi) {
        // Rounded up so that the search always moves: with lo 3 and hi 4, rounding down would test
        // 3 again and loop forever. With characters and ellipsis 10 wide and a limit of 45, the
        // room is 35 and "abcdef" becomes "abc…".
        std::size_t mid = (lo + hi + 1) / 2;
        if (width_of(style, text.substr(0, qv::utf8_offset(text, mid))) <= room) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return std::string(text.substr(0, qv::utf8_offset(text, lo))) + std::string(kEllipsis);
}

// Uses the same lines and line height as styled_text, so a block can be sized before it is drawn:
// three lines at size 16 take 3 * 16 * 1.25 = 60 points.
ImVec2 wrapped_size(const TextStyle& style, std::string_view text, float wrap_width) {
    std::vector<std::string_view> lines = wrapped_lines(style, text, wrap_width);
    float widest = 0.0f;
    for (std::string_view line : lines) widest = std::max(widest, width_of(style, line));
    return ImVec2(widest, style.size * kLineSpacing * static_cast<float>(lines.size()));
}

float remembered_width(std::string_view key, float fallback) {
    // The id also depends on the window and its current ID stack, so a width is found again only
    // when read and written under the same ones.
    ImGuiID id = ImGui::GetID(key.data(), key.data() + key.size());
    return ImGui::GetStateStorage()->GetFloat(id, fallback);
}

void remember_width(std::string_view key, float width) {
    ImGuiID id = ImGui::GetID(key.data(), key.data() + key.size());
    ImGui::GetStateStorage()->SetFloat(id, width);
}

void styled_text(const TextStyle& style, std::string_view text, float cut_width, float wrap_width) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImVec2 at = ImGui::GetCursorScreenPos();
    // Wrapping wins when both widths are given; the cut width is then ignored.
    if (wrap_width > 0.0f) {
        std::vector<std::string_view> lines = wrapped_lines(style, text, wrap_width);
        float line_height = style.size * kLineSpacing;
        float widest = 0.0f;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            paint(painter, style, ImVec2(at.x, at.y + line_height * static_cast<float>(i)), lines[i]);
            widest = std::max(widest, width_of(style, lines[i]));
        }
        ImGui::Dummy(ImVec2(widest, line_height * static_cast<float>(lines.size())));
        return;
    }
    std::string shown = cut_width > 0.0f ? cut_to_width(style, text, cut_width) : std::string(text);
    ImVec2 size = text_size(style, shown);
    paint(painter, style, at, shown);
    // The Dummy moves the cursor on and becomes the last item, so a caller can ask for its
    // rectangle or hover state next.
    ImGui::Dummy(ImVec2(size.x, std::max(size.y, style.size)));
}

void wrapped_tooltip(std::string_view text, float wrap_width) {
    // Tests the last item submitted, so nothing may come between that item and this call.
    if (text.empty() || !ImGui::IsItemHovered()) return;
    ImGui::BeginTooltip();
    const ImVec4 ink = ImGui::GetStyle().Colors[ImGuiCol_Text];
    // Turns the theme's 0 to 1 channels into bytes, rounding to nearest: 0.5 gives 128. Opacity is
    // fixed at full, whatever the theme's text colour has.
    const TextStyle style{FontFamily::Proportional, kBodySize,
                          Rgba{static_cast<std::uint8_t>(ink.x * 255.0f + 0.5f), static_cast<std::uint8_t>(ink.y * 255.0f + 0.5f),
                               static_cast<std::uint8_t>(ink.z * 255.0f + 0.5f), 255}};
    styled_text(style, text, 0.0f, wrap_width);
    ImGui::EndTooltip();
}

void two_run_text(const TextStyle& first, std::string_view first_text, const TextStyle& second,
                  std::string_view second_text, float wrap_width, bool one_line) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImVec2 at = ImGui::GetCursorScreenPos();
    float second_width = second_text.empty() ? 0.0f : width_of(second, second_text);
    float tall = std::max(first.size, second_text.empty() ? 0.0f : second.size);
    float line_height = tall * 1.2f;
    // Both runs share the base line that the taller one's ascent sets.
    float ascent = std::max(ascent_of(first), second_text.empty() ? 0.0f : ascent_of(second));
    // Distance from the base line to the line's bottom. For sizes 20 and 12 with ascents 18 and
    // 10.8, the line is 24 high and this is 6; the tops fall at 0 and 7.2, and both base lines at
    // 18.
    float descent = line_height - ascent;
    auto place_second = [&](float x, float line_bottom) {
        if (!second_text.empty()) {
            paint(painter, second, ImVec2(x, line_bottom - descent - ascent_of(second)), second_text);
        }
    };
    auto place_first = [&](float x, float line_bottom, std::string_view text) {
        paint(painter, first, ImVec2(x, line_bottom - descent - ascent_of(first)), text);
    };
    if (one_line) {
        std::string text(first_text);
        std::string_view tail = second_text;
        if (width_of(first, text) + second_width > wrap_width) {
            // A short second run is kept and the first is cut to make room; one taking half the
            // width or more is dropped. At width 200, a second run of 60 leaves 140 for the first,
            // while one of 120 gives the first all 200.
            if (second_width < wrap_width * 0.5f) {
                text = cut_to_width(first, text, wrap_width - second_width);
            } else {
                text = cut_to_width(first, text, wrap_width);
                tail = {};
            }
        }
        float first_width = width_of(first, text);
        float bottom = at.y + line_height;
        place_first(at.x, bottom, text);
        if (!tail.empty()) place_second(at.x + first_width, bottom);
        ImGui::Dummy(ImVec2(first_width + (tail.empty() ? 0.0f : second_width), line_height));
        return;
    }
    std::vector<std::string_view> lines = wrapped_lines(first, first_text, wrap_width);
    float widest = 0.0f;
    float bottom = at.y;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bottom += line_height;
        place_first(at.x, bottom, lines[i]);
        widest = std::max(widest, width_of(first, lines[i]));
    }
    float last_width = width_of(first, lines.back());
    if (!second_text.empty()) {
        // The second run is never broken: it follows the last line if it fits there whole, else it
        // takes a line of its own, which may be wider than the wrap width.
        if (last_width + second_width <= wrap_width) {
            place_second(at.x + last_width, bottom);
            widest = std::max(widest, last_width + second_width);
        } else {
            bottom += line_height;
            place_second(at.x, bottom);
            widest = std::max(widest, second_width);
        }
    }
    ImGui::Dummy(ImVec2(widest, bottom - at.y));
}

namespace {

// Paints the fades for a scroll position between 0 and `most`. Half a point of slack at either end
// keeps a fade from showing when the area is practically at its limit.
void paint_fades(ImDrawList* painter, const ImRect& r, float scroll, float most, Rgba fill, float band) {
    if (most <= 0.0f) return;
    // At most half the height each, so the two fades never overlap in a low area.
    band = std::min(band, 0.5f * r.GetHeight());
    const ImU32 solid = packed(fill);
    // The same colour at zero opacity, so only the opacity changes across the band and no other
    // tint shows midway.
    const ImU32 clear = packed(Rgba{fill.r, fill.g, fill.b, 0});
    if (scroll < most - 0.5f) {
        painter->AddRectFilledMultiColor(ImVec2(r.Min.x, r.Max.y - band), r.Max, clear, clear, solid, solid);
    }
    if (scroll > 0.5f) painter->AddRectFilledMultiColor(r.Min, ImVec2(r.Max.x, r.Min.y + band), solid, solid, clear, clear);
}

}  // namespace

void pass_wheel_at_scroll_end() {
    const float wheel = ImGui::GetIO().MouseWheel;
    ImGuiWindow* block = ImGui::GetCurrentWindow();
    // Nothing to do without a wheel turn, without a window around this one, or when the pointer is
    // not over the block or its children.
    if (wheel == 0.0f || block->ParentWindow == nullptr || !ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows)) return;
    // The toolkit turned the wheel into this block's scroll already (one
    // that cannot scroll at all hands it on itself); at its limit in the
    // wheel's direction nothing moved.
    if (block->ScrollMax.y <= 0.0f) return;
    // A positive wheel value scrolls up, so its limit is the top; a negative one meets its limit
    // at the end.
    const bool at_limit = (wheel > 0.0f && block->Scroll.y <= 0.0f) || (wheel < 0.0f && block->Scroll.y >= block->ScrollMax.y);
    if (!at_limit) return;
    for (ImGuiWindow* outer = block->ParentWindow; outer != nullptr; outer = outer->ParentWindow) {
        // Goes outward past windows that have nothing to scroll or refuse the wheel; only the
        // first that qualifies is moved.
        if (outer->ScrollMax.y <= 0.0f || (outer->Flags & ImGuiWindowFlags_NoScrollWithMouse)) continue;
        // The toolkit's own step: five lines, at most two thirds of the view.
        const float step = ImFloor(ImMin(5.0f * outer->CalcFontSize(), outer->InnerRect.GetHeight() * 0.67f));
        // With a font size of 16 and a view 90 high, the step is min(80, 60.3) floored to 60, so a
        // wheel of -1 scrolls 60 further down.
        ImGui::SetScrollY(outer, outer->Scroll.y - wheel * step);
        return;
    }
}

void fade_scrolled_edges(Rgba fill, float band) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Goes into the window's own draw list, over what it has drawn so far, so call it after the
    // content.
    paint_fades(window->DrawList, window->InnerClipRect, window->Scroll.y, window->ScrollMax.y, fill, band);
}

void fade_scrolled_edges_over_children(Rgba fill, float band) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->ScrollMax.y <= 0.0f) return;
    const ImRect r = window->InnerClipRect;
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    // A child made last is drawn after the others; it takes no input.
    ImGui::SetCursorScreenPos(r.Min);
    if (ImGui::BeginChild("edge-fades", r.GetSize(), false,
                          ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar)) {
        // The current window is now the overlay child, so the scroll values come from the outer
        // window taken before it began.
        paint_fades(ImGui::GetWindowDrawList(), r, window->Scroll.y, window->ScrollMax.y, fill, band);
    }
    ImGui::EndChild();
    // Puts the cursor back so that the overlay does not shift whatever the caller lays out next.
    ImGui::SetCursorScreenPos(cursor);
}

void spinner(float size, Rgba colour) {
    ImVec2 at = ImGui::GetCursorScreenPos();
    // The inset of 1.5 leaves room for half of the 2-point stroke, so the arc stays inside its
    // square.
    float radius = size * 0.5f - 1.5f;
    ImVec2 centre(at.x + size * 0.5f, at.y + size * 0.5f);
    // The angle comes from the clock, not a frame count, so the speed is the same at any frame
    // rate: 6 radians a second, a little under one turn. The arc spans 4.2 radians, about two
    // thirds of the circle.
    float start = static_cast<float>(ImGui::GetTime()) * 6.0f;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->PathClear();
    painter->PathArcTo(centre, radius, start, start + 4.2f, 24);
    painter->PathStroke(packed(colour), 0, 2.0f);
    ImGui::Dummy(ImVec2(size, size));
}

}  // namespace desk

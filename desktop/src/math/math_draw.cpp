/*
 * Turns laid-out formulas into draw calls and reserves their room in the window's layout. The main
 * formula's tree is checked first; one that passes is split into lines, and one that is absent or
 * fails gives way to plain-text pieces. A condition with a tree goes through the same box placing,
 * and one without is shown as text with its signs rewritten. Boxes hold positions relative to
 * their baseline, which paint_math_box shifts to the screen. The off-screen context supplies fonts
 * for layout without a window.
 */
#include "desktop/src/math/math_draw.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "desktop/src/math/math_formula.hpp"
#include "desktop/src/math/math_tree.hpp"
#include "desktop/src/app/fonts.hpp"

namespace desk {

namespace {

// The plain-text fallback: level 0 at 20 points on the line's middle,
// level 1 raised and level 2 lowered at 13.2 points, wrapped at the width.
void draw_eq_pieces(const std::vector<EqPiece>& pieces, Rgba colour, float available) {
    constexpr float kBase = 20.0f, kScript = 13.2f;
    ImFont* base_font = font_for(FontFamily::Proportional, kBase);
    ImFont* script_font = font_for(FontFamily::Proportional, kScript);
    if (base_font == nullptr || script_font == nullptr) return;
    const float line_height = kBase * 1.25f;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    float x = 0, y = 0;
    for (const EqPiece& piece : pieces) {
        bool script = piece.level == 1 || piece.level == 2;
        float size = script ? kScript : kBase;
        ImFont* font = script ? script_font : base_font;
        ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, piece.text.c_str());
        // A piece moves to the next line whole. The x > 0 test keeps a piece wider than the line
        // from leaving an empty line before it.
        if (x > 0 && x + extent.x > available) {
            x = 0;
            y += line_height;
        }
        float dy = piece.level == 1 ? 0.0f : piece.level == 2 ? line_height - extent.y : (line_height - extent.y) / 2;
        painter->AddText(font, size, ImVec2(origin.x + x, origin.y + y + dy), packed(colour), piece.text.c_str());
        x += extent.x;
    }
    // Text added to the draw list does not move the cursor, so this reserves the height of the
    // lines drawn.
    ImGui::Dummy(ImVec2(std::max(available, 1.0f), y + line_height));
}

// Allocates the box's rectangle in the layout and paints it clipped to the
// rectangle grown by 2 points.
void place_formula_box(const MathBox& box, float avail, float pad_top, float pad_total, Rgba colour) {
    // The position is taken before Dummy moves the cursor on. The visibility test and the
    // rectangle refer to the last item, so no other item may come between Dummy and them.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float height = box.ascent + box.descent + pad_total;
    ImGui::Dummy(ImVec2(std::min(box.width, avail), height));
    if (!ImGui::IsItemVisible()) return;
    ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->PushClipRect(ImVec2(min.x - 2, min.y - 2), ImVec2(max.x + 2, max.y + 2), true);
    paint_math_box(painter, box.items, at.x, at.y + pad_top + box.ascent, colour);
    painter->PopClipRect();
}

}  // namespace

void paint_math_box(ImDrawList* painter, const std::vector<MathItem>& items, float x, float y, Rgba colour) {
    const ImU32 col = packed(colour);
    auto at = [x, y](MathPoint p) { return ImVec2(x + p.x, y + p.y); };
    for (const MathItem& item : items) {
        if (const auto* text = std::get_if<MathText>(&item)) {
            if (text->text->empty() || text->font == nullptr) continue;
            // Text keeps the colour stored at layout, while the other shapes take the colour
            // passed in.
            painter->AddText(text->font, text->size, at(text->pos), text->colour, text->text->c_str());
        } else if (const auto* rect = std::get_if<MathFilledRect>(&item)) {
            painter->AddRectFilled(at(rect->min), at(rect->max), col);
        } else if (const auto* line = std::get_if<MathPolyline>(&item)) {
            if (line->width <= 0 || colour.a == 0 || line->points.size() < 2) continue;
            std::vector<ImVec2> points;
            points.reserve(line->points.size());
            for (MathPoint p : line->points) points.push_back(at(p));
            painter->AddPolyline(points.data(), static_cast<int>(points.size()), col, ImDrawFlags_None, line->width);
        } else if (const auto* disc = std::get_if<MathFilledCircle>(&item)) {
            painter->AddCircleFilled(at(disc->centre), disc->radius, col);
        } else if (const auto* circle = std::get_if<MathCircle>(&item)) {
            painter->AddCircle(at(circle->centre), circle->radius, col, 0, circle->width);
        }
    }
}

void draw_formula(const CapData& cap, const Palette& palette, float available) {
    // A value from check_math_tree is an error. The check must come before formula_lines, which
    // indexes the tree's items without testing them.
    if (!cap.math || check_math_tree(*cap.math)) {
        draw_eq_pieces(cap.eq, palette.text, available);
        return;
    }
    const float avail = std::max(available, kFormulaMinWidth);
    MathContext ctx{packed(palette.text), packed(palette.text)};
    ImGui::BeginGroup();
    for (const MathBox& line : formula_lines(ctx, *cap.math, avail)) place_formula_box(line, avail, 2.0f, 4.0f, palette.text);
    ImGui::EndGroup();
}

std::string condition_text_for_reading(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // In "x>=-90" the pair becomes "≥" first; the hyphen then finds the last byte of that sign,
    // which is 0x80 or above, and becomes a minus. In "x-1" the letter before it keeps it a
    // hyphen. The look back reads `out`, not `text`, so signs already rewritten count.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if ((c == '<' || c == '>' || c == '!') && next == '=') {
            out += c == '<' ? "\u2264" : c == '>' ? "\u2265" : "\u2260";
            ++i;
            continue;
        }
        // A sign stands at the start, after a blank, an opening bracket, a
        // separator or another sign, and before a digit or a decimal point.
        const char before = out.empty() ? ' ' : out.back();
        const bool opens = before == ' ' || before == '(' || before == '[' || before == ',' || before == '=' ||
                           before == '<' || before == '>' || static_cast<unsigned char>(before) >= 0x80;
        if (c == '-' && opens && (digit(next) || (next == '.' && i + 2 < text.size() && digit(text[i + 2])))) {
            out += "\u2212";
            continue;
        }
        out += c;
    }
    return out;
}

void draw_condition_formula(const qv::JsonValue* tree, const std::string& text, Rgba colour, Rgba bullet_colour) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(packed(bullet_colour)));
    ImGui::TextUnformatted("•");
    ImGui::PopStyleColor();
    ImGui::SameLine();
    if (tree == nullptr) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(packed(colour)));
        // Passing the text through "%s" prints a percent sign in it instead of reading it as a
        // format.
        ImGui::TextWrapped("%s", condition_text_for_reading(text).c_str());
        ImGui::PopStyleColor();
        return;
    }
    // Measured after SameLine, so the bullet's width is already taken off.
    const float avail = std::max(ImGui::GetContentRegionAvail().x, kFormulaMinWidth);
    MathContext ctx{packed(colour), packed(colour)};
    place_formula_box(condition_box(ctx, *tree, avail), avail, 1.0f, 2.0f, colour);
}

HeadlessFonts::HeadlessFonts() {
    previous_ = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    // CreateContext makes a new context current only when there was none, so it is set here before
    // GetIO reads the current one.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(1320, 860);
    install_fonts(io, 1.0f);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Fetching the pixels builds the font atlas ahead of NewFrame; the pixels themselves are not
    // used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::NewFrame();
}

// EndFrame works on the current context, so this object's context must be current when it is
// destroyed, and nested objects must go in reverse order of creation. The earlier context has to
// outlive this one unless it was null.
HeadlessFonts::~HeadlessFonts() {
    ImGui::EndFrame();
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous_);
}

}  // namespace desk

#include "desktop/src/window/widgets.hpp"
#include "desktop/src/window/tab_order.hpp"
#include "desktop/src/window/theme.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "desktop/src/window/text_cut.hpp"

namespace desk {

namespace {

// One look of a button in every state: its fill, outline and text.
struct ButtonLook {
    Rgba fill;
    std::optional<Rgba> outline;  // 1 point
    Rgba text;
    float rounding = 8;
    bool lights = true;  // takes the hovered and pressed looks
};

// A button drawn in one look: the text in the family at `size` points,
// 12 points of space left and right and 6 above and below, at least
// `min_size`; true when clicked (never when disabled).
// A symbol before a button's text, and the colour behind the button (the
// moon's shadow is painted in it).
struct LeadSymbol {
    Symbol symbol;
    Rgba behind;
};

// The room a symbol takes before its text: the symbol and two blanks.
float lead_width(float size) { return 0.85f * size + ImGui::CalcTextSize("  ").x; }

// The symbol as shapes, `size` points across, centred at `centre`: a disc
// with eight rays, or a crescent (a disc less one shifted up and right).
void paint_symbol(ImDrawList* painter, const LeadSymbol& lead, ImVec2 centre, float size, Rgba colour, ImU32 behind) {
    const ImU32 ink = packed(colour);
    if (lead.symbol == Symbol::Sun) {
        painter->AddCircleFilled(centre, 0.22f * size, ink, 16);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
            const ImVec2 d(std::cos(a), std::sin(a));
            painter->AddLine(ImVec2(centre.x + d.x * 0.34f * size, centre.y + d.y * 0.34f * size),
                             ImVec2(centre.x + d.x * 0.5f * size, centre.y + d.y * 0.5f * size), ink, 0.12f * size);
        }
        return;
    }
    const float r = 0.45f * size;
    painter->AddCircleFilled(centre, r, ink, 24);
    painter->AddCircleFilled(ImVec2(centre.x + 0.42f * r, centre.y - 0.22f * r), 0.86f * r, behind, 24);
}

bool look_button(std::string_view text, FontFamily family, float size, ImVec2 min_size, const ButtonLook& look,
                 bool enabled, bool hand, const LeadSymbol* lead = nullptr) {
    std::string label(text);
    std::size_t hidden = label.find("##");
    std::string shown = label.substr(0, hidden);
    FontScope font(family, size);
    ImVec2 text_size = ImGui::CalcTextSize(shown.c_str());
    const float lead_room = lead != nullptr ? lead_width(size) : 0.0f;
    ImVec2 button(std::max(min_size.x, text_size.x + lead_room + 24.0f), std::max(min_size.y, text_size.y + 12.0f));
    if (!enabled) ImGui::BeginDisabled();
    bool clicked = ImGui::InvisibleButton(label.c_str(), button);
    if (!enabled) ImGui::EndDisabled();
    tab_stop(TabStopKind::Button, enabled);
    bool hovered = ImGui::IsItemHovered();
    const bool held = ImGui::IsItemActive();
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    float rounding = std::min(look.rounding, button.y / 2.0f);
    // An outlined button under the pointer takes the theme's hovered fill
    // and outline, and the pressed outline while held.
    const bool lit = enabled && look.lights && look.outline && (hovered || held);
    if (lit) {
        painter->AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_ButtonHovered), rounding);
    } else if (look.fill.a != 0) {
        painter->AddRectFilled(min, max, packed(look.fill), rounding);
    }
    if (look.outline) {
        const ImU32 outline = !lit ? packed(*look.outline)
                              : ImGui::GetColorU32(held ? ImGuiCol_SeparatorActive : ImGuiCol_SeparatorHovered);
        painter->AddRect(ImVec2(min.x + 0.5f, min.y + 0.5f), ImVec2(max.x - 0.5f, max.y - 0.5f), outline, rounding, 0,
                         1.0f);
    }
    ImVec2 at(min.x + (button.x - text_size.x - lead_room) / 2.0f, min.y + (button.y - text_size.y) / 2.0f);
    if (lead != nullptr) {
        // Centred on the middle of the capitals, as tall as they are and a little more.
        const ImFontGlyph* cap = ImGui::GetFont()->FindGlyph('H');
        const float scale = ImGui::GetFontSize() / ImGui::GetFont()->FontSize;
        const float middle = cap != nullptr ? at.y + (cap->Y0 + cap->Y1) / 2.0f * scale : at.y + text_size.y / 2.0f;
        const ImU32 behind = lit ? ImGui::GetColorU32(ImGuiCol_ButtonHovered) : packed(lead->behind);
        paint_symbol(painter, *lead, ImVec2(at.x + 0.425f * size, middle), 0.85f * size * 1.1f, look.text, behind);
        at.x += lead_room;
    }
    painter->AddText(at, packed(look.text), shown.c_str());
    if (hand && hovered && enabled) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return clicked && enabled;
}

}  // namespace

float chip_button_width(std::string_view text) {
    FontScope font(FontFamily::Proportional, 13.0f);
    return ImGui::CalcTextSize(std::string(text).c_str()).x + 24.0f;
}

bool pill_button(const Palette& palette, std::string_view text, bool selected) {
    ButtonLook look = selected ? ButtonLook{palette.accent_soft, scaled(palette.accent, 0.5f), palette.accent, 255, false}
                               : ButtonLook{palette.surface, palette.border, palette.text, 255};
    return look_button(text, FontFamily::Proportional, 13.0f, ImVec2(0, 28), look, true, true);
}

float pill_button_width(std::string_view text) {
    std::string shown(text.substr(0, text.find("##")));
    FontScope font(FontFamily::Proportional, 13.0f);
    return ImGui::CalcTextSize(shown.c_str()).x + 24.0f;
}

void caption_label(Rgba colour, std::string_view text) {
    std::string label(text);
    FontScope font(FontFamily::Bold, 11.5f);
    ImGui::PushStyleColor(ImGuiCol_Text, style_colour(colour));
    ImGui::TextUnformatted(label.c_str());
    ImGui::PopStyleColor();
}

bool outline_button(Rgba outline, Rgba text_colour, std::string_view text) {
    return look_button(text, FontFamily::Proportional, 13.0f, ImVec2(0, 28), ButtonLook{Rgba{0, 0, 0, 0}, outline, text_colour, 8},
                       true, false);
}

bool outline_symbol_button(Rgba outline, Rgba text_colour, Rgba behind, Symbol symbol, std::string_view text) {
    const LeadSymbol lead{symbol, behind};
    return look_button(text, FontFamily::Proportional, 13.0f, ImVec2(0, 28),
                       ButtonLook{Rgba{0, 0, 0, 0}, outline, text_colour, 8}, true, false, &lead);
}

float symbol_button_width(std::string_view text) {
    FontScope font(FontFamily::Proportional, 13.0f);
    return ImGui::CalcTextSize(std::string(text).c_str()).x + lead_width(13.0f) + 24.0f;
}

bool primary_button(const Palette& palette, std::string_view text, bool enabled, float min_width, float min_height) {
    ButtonLook look = enabled ? ButtonLook{Rgba{0xE0, 0x2A, 0x6F, 255}, std::nullopt, Rgba{255, 255, 255, 255}, 10}
                              : ButtonLook{palette.accent_soft, std::nullopt, scaled(palette.accent, 0.75f), 10};
    return look_button(text, FontFamily::Bold, kBodySize, ImVec2(min_width, min_height), look, enabled, true);
}

void draw_text_line(ImDrawList* painter, std::string_view text, Rgba colour, bool bold, float x, float y, float size,
                    float max_width) {
    ImFont* font = font_for(bold ? FontFamily::Bold : FontFamily::Proportional, size);
    auto width_of = [font, size](std::string_view t) {
        return font->CalcTextSizeA(size, FLT_MAX, 0.0f, t.data(), t.data() + t.size()).x;
    };
    std::string line = cut_to_width(one_line(text), std::max(max_width, 10.0f), width_of);
    painter->AddText(font, size, ImVec2(x, y), packed(colour), line.data(), line.data() + line.size());
}

bool draw_list_row(const Palette& palette, std::string_view label, bool selected, bool highlighted) {
    float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    // Callers push the row's key; the label keeps rows apart within it.
    ImGui::PushID(label.data(), label.data() + label.size());
    bool clicked = ImGui::InvisibleButton("##row", ImVec2(width, kListRowHeight));
    ImGui::PopID();
    tab_stop();
    bool hovered = ImGui::IsItemHovered();
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    if (!ImGui::IsItemVisible()) return clicked;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    if (selected) {
        painter->AddRectFilled(min, max, packed(palette.accent_soft), 7.0f);
        painter->AddRectFilled(ImVec2(min.x, min.y + 6.0f), ImVec2(min.x + 3.0f, min.y + 21.0f), packed(palette.accent),
                               2.0f);
    } else if (hovered) {
        painter->AddRectFilled(min, max, packed(palette.surface_dim), 7.0f);
    }
    Rgba colour = selected || highlighted ? palette.accent : palette.text;
    float centre_y = (min.y + max.y) * 0.5f;
    draw_text_line(painter, label, colour, false, min.x + 10.0f, centre_y - 9.0f, 13.5f, (max.x - min.x) - 18.0f);
    return clicked;
}

}  // namespace desk

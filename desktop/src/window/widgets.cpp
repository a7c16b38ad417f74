#include "desktop/src/window/widgets.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "desktop/src/window/text_cut.hpp"

namespace desk {

namespace {

ImVec4 to_vec4(Rgba c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

}  // namespace

bool pill_button(const Palette& palette, std::string_view text, bool selected) {
    std::string label(text);
    ImGui::PushStyleColor(ImGuiCol_Text, to_vec4(selected ? palette.accent : palette.text));
    ImGui::PushStyleColor(ImGuiCol_Button, to_vec4(selected ? palette.accent_soft : palette.surface));
    bool clicked = ImGui::Button(label.c_str());
    ImGui::PopStyleColor(2);
    return clicked;
}

void caption_label(Rgba colour, std::string_view text) {
    std::string label(text);
    ImGui::TextColored(to_vec4(colour), "%s", label.c_str());
}

bool outline_button(Rgba outline, Rgba text_colour, std::string_view text) {
    std::string label(text);
    ImGui::PushStyleColor(ImGuiCol_Text, to_vec4(text_colour));
    ImGui::PushStyleColor(ImGuiCol_Border, to_vec4(outline));
    bool clicked = ImGui::Button(label.c_str());
    ImGui::PopStyleColor(2);
    return clicked;
}

bool primary_button(const Palette& palette, std::string_view text, bool enabled, float min_width, float min_height) {
    std::string label(text);
    if (!enabled) ImGui::BeginDisabled();
    ImGui::PushStyleColor(ImGuiCol_Button, enabled ? ImVec4(0xE0 / 255.0f, 0x2A / 255.0f, 0x6F / 255.0f, 1.0f)
                                                   : to_vec4(palette.accent_soft));
    bool clicked = ImGui::Button(label.c_str(), ImVec2(min_width, min_height));
    ImGui::PopStyleColor();
    if (!enabled) ImGui::EndDisabled();
    return clicked && enabled;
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

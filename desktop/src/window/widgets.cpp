#include "desktop/src/window/widgets.hpp"

#include <imgui.h>

#include <string>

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
    painter->AddText(font, size, ImVec2(x, y), packed(colour), text.data(), text.data() + text.size(),
                     max_width < 10.0f ? 10.0f : max_width);
}

bool draw_list_row(const Palette& palette, std::string_view label, bool selected, bool highlighted) {
    std::string text(label);
    ImGui::PushStyleColor(ImGuiCol_Text, to_vec4(selected || highlighted ? palette.accent : palette.text));
    bool clicked = ImGui::Selectable(text.c_str(), selected, 0, ImVec2(0, 27));
    ImGui::PopStyleColor();
    return clicked;
}

}  // namespace desk

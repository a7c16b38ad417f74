#include "desktop/src/window/theme.hpp"

#include <imgui.h>

#include <algorithm>

#include "desktop/src/window/fonts.hpp"

namespace desk {

namespace {

ImVec4 vec(Rgba c) {
    c = straight(c);
    return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

const ImVec4 kTransparent(0, 0, 0, 0);

}  // namespace

Rgba warning_text_colour(bool dark) { return dark ? Rgba{0xFF, 0x8F, 0x00, 255} : Rgba{0xFF, 0x64, 0x00, 255}; }

Rgba error_text_colour(bool) { return Rgba{0xFF, 0x00, 0x00, 255}; }

Rgba selection_fill(const Palette& palette) { return scaled(palette.accent, palette.dark ? 0.4f : 0.22f); }

void apply_text_styles() {
    ImGuiStyle& style = ImGui::GetStyle();
    style.ItemSpacing = ImVec2(8, 8);
    // 12 points left and right inside buttons, 6 above and below, and no
    // interactive widget lower than 30 points at the body size.
    style.FramePadding = ImVec2(12, std::max(6.0f, (30.0f - kBodySize) / 2.0f));
    style.ButtonTextAlign = ImVec2(0.5f, 0.5f);
    style.ScrollbarSize = 10;
    style.ScrollbarRounding = 8;
    style.GrabMinSize = 12;
    style.WindowBorderSize = 1;
    style.PopupBorderSize = 1;
    style.ChildBorderSize = 1;
    style.FrameBorderSize = 1;
    style.WindowRounding = 14;
    style.ChildRounding = 8;
    style.PopupRounding = 10;
    style.FrameRounding = 8;
    style.GrabRounding = 8;
    style.TabRounding = 8;
    ImGui::GetIO().ConfigInputTextCursorBlink = true;
}

void apply_theme(bool dark) {
    if (ImGui::GetCurrentContext() == nullptr) return;
    // The toolkit's own theme first, so that every colour not named below
    // is that theme's; then the palette's.
    if (dark) {
        ImGui::StyleColorsDark();
    } else {
        ImGui::StyleColorsLight();
    }
    Palette p = palette_for(dark);
    ImVec4* c = ImGui::GetStyle().Colors;
    c[ImGuiCol_Text] = vec(p.text);
    c[ImGuiCol_TextDisabled] = vec(p.text_faint);
    c[ImGuiCol_WindowBg] = vec(p.background);
    c[ImGuiCol_ChildBg] = kTransparent;
    c[ImGuiCol_PopupBg] = vec(p.card);
    c[ImGuiCol_MenuBarBg] = vec(p.panel);
    c[ImGuiCol_Border] = vec(p.border);
    c[ImGuiCol_BorderShadow] = kTransparent;
    // Widgets: at rest on the surface, hovered and pressed on surface_dim.
    c[ImGuiCol_FrameBg] = vec(p.surface);
    c[ImGuiCol_FrameBgHovered] = vec(p.surface_dim);
    c[ImGuiCol_FrameBgActive] = vec(p.surface_dim);
    c[ImGuiCol_Button] = vec(p.surface);
    c[ImGuiCol_ButtonHovered] = vec(p.surface_dim);
    c[ImGuiCol_ButtonActive] = vec(p.surface_dim);
    c[ImGuiCol_Header] = vec(selection_fill(p));
    c[ImGuiCol_HeaderHovered] = vec(p.surface_dim);
    c[ImGuiCol_HeaderActive] = vec(p.surface_dim);
    c[ImGuiCol_CheckMark] = vec(p.accent);
    c[ImGuiCol_SliderGrab] = vec(p.accent);
    c[ImGuiCol_SliderGrabActive] = vec(p.accent);
    c[ImGuiCol_TextSelectedBg] = vec(selection_fill(p));
    c[ImGuiCol_NavHighlight] = vec(p.accent);
    c[ImGuiCol_Separator] = vec(p.border);
    c[ImGuiCol_SeparatorHovered] = vec(scaled(p.accent, 0.6f));
    c[ImGuiCol_SeparatorActive] = vec(p.accent);
    c[ImGuiCol_ResizeGrip] = kTransparent;
    c[ImGuiCol_ResizeGripHovered] = vec(scaled(p.accent, 0.6f));
    c[ImGuiCol_ResizeGripActive] = vec(p.accent);
    c[ImGuiCol_TitleBg] = vec(p.card);
    c[ImGuiCol_TitleBgActive] = vec(p.card);
    c[ImGuiCol_TitleBgCollapsed] = vec(p.card);
    c[ImGuiCol_Tab] = vec(p.surface);
    c[ImGuiCol_TabHovered] = vec(p.surface_dim);
    c[ImGuiCol_TabActive] = vec(p.accent_soft);
    c[ImGuiCol_TableHeaderBg] = vec(p.panel);
    c[ImGuiCol_TableBorderStrong] = vec(p.border);
    c[ImGuiCol_TableBorderLight] = vec(p.border);
    c[ImGuiCol_TableRowBg] = kTransparent;
    c[ImGuiCol_TableRowBgAlt] = vec(p.panel);  // the faint background of striped rows
    // Scroll bars in the widget colours: the outline at rest, darker when
    // the pointer is on them.
    c[ImGuiCol_ScrollbarBg] = kTransparent;
    c[ImGuiCol_ScrollbarGrab] = vec(p.border);
    c[ImGuiCol_ScrollbarGrabHovered] = vec(p.text_faint);
    c[ImGuiCol_ScrollbarGrabActive] = vec(p.text_faint);
    c[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, (dark ? 190 : 120) / 255.0f);
    apply_text_styles();
}

}  // namespace desk

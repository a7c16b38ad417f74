/*
 * Turns the window's palette into the ImGui style shared by every widget of the current context.
 * Applying a theme loads ImGui's stock colours, overwrites the listed slots with palette colours
 * converted to ImGui's format, and then sets spacing, rounding and border sizes. The text and
 * selection colours are plain functions of their arguments, so they can be asked for without a
 * context.
 */
#include "desktop/src/window/theme.hpp"

#include <imgui.h>

#include <algorithm>

#include "desktop/src/app/fonts.hpp"

namespace desk {

namespace {

const ImVec4 kTransparent(0, 0, 0, 0);

}  // namespace

// Conversion to straight alpha comes before the division, since ImGui's style colours are not
// premultiplied. Channels go from 0..255 to 0..1: 0x8F, or 143, becomes about 0.56.
ImVec4 style_colour(Rgba colour) {
    colour = straight(colour);
    return ImVec4(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
}

Rgba warning_text_colour(bool dark) { return dark ? Rgba{0xFF, 0x8F, 0x00, 255} : Rgba{0xFF, 0x64, 0x00, 255}; }

// The theme is ignored: the same opaque red serves dark and light.
Rgba error_text_colour(bool) { return Rgba{0xFF, 0x00, 0x00, 255}; }

Rgba selection_fill(const Palette& palette) { return scaled(palette.accent, palette.dark ? 0.4f : 0.22f); }

// Needs a current ImGui context. A framed widget is as tall as its text plus twice the vertical
// padding, so a body size of 16 would give (30 - 16) / 2 = 7 and a height of 30; from 18 up the
// floor of 6 holds and widgets grow past 30. All values are absolute, so repeated calls do not add
// up.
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
    // ImGui draws no frame outline at size 0; the Border colour shows on buttons and fields
    // because of this.
    style.FrameBorderSize = 1;
    style.WindowRounding = 14;
    style.ChildRounding = 8;
    style.PopupRounding = 10;
    style.FrameRounding = 8;
    style.GrabRounding = 8;
    style.TabRounding = 8;
    // This setting lives in ImGuiIO, not in the style, so replacing the style leaves it alone.
    ImGui::GetIO().ConfigInputTextCursorBlink = true;
}

void apply_theme(bool dark) {
    // Without a context there is no style to write to, so the call does nothing.
    if (ImGui::GetCurrentContext() == nullptr) return;
    // The toolkit's own theme first, so that every colour not named below
    // is that theme's; then the palette's.
    if (dark) {
        ImGui::StyleColorsDark();
    } else {
        ImGui::StyleColorsLight();
    }
    Palette p = palette_for(dark);
    // Points into the live style: each write below takes effect without copying anything back.
    ImVec4* c = ImGui::GetStyle().Colors;
    c[ImGuiCol_Text] = style_colour(p.text);
    c[ImGuiCol_TextDisabled] = style_colour(p.text_faint);
    c[ImGuiCol_WindowBg] = style_colour(p.background);
    // Child windows let the background of the window beneath show through.
    c[ImGuiCol_ChildBg] = kTransparent;
    c[ImGuiCol_PopupBg] = style_colour(p.card);
    c[ImGuiCol_MenuBarBg] = style_colour(p.panel);
    c[ImGuiCol_Border] = style_colour(p.border);
    c[ImGuiCol_BorderShadow] = kTransparent;
    // Widgets: at rest on the surface, hovered and pressed on surface_dim.
    c[ImGuiCol_FrameBg] = style_colour(p.surface);
    c[ImGuiCol_FrameBgHovered] = style_colour(p.surface_dim);
    c[ImGuiCol_FrameBgActive] = style_colour(p.surface_dim);
    c[ImGuiCol_Button] = style_colour(p.surface);
    c[ImGuiCol_ButtonHovered] = style_colour(p.surface_dim);
    c[ImGuiCol_ButtonActive] = style_colour(p.surface_dim);
    // Selected rows use the same fill as selected text below.
    c[ImGuiCol_Header] = style_colour(selection_fill(p));
    c[ImGuiCol_HeaderHovered] = style_colour(p.surface_dim);
    c[ImGuiCol_HeaderActive] = style_colour(p.surface_dim);
    c[ImGuiCol_CheckMark] = style_colour(p.accent);
    c[ImGuiCol_SliderGrab] = style_colour(p.accent);
    c[ImGuiCol_SliderGrabActive] = style_colour(p.accent);
    c[ImGuiCol_TextSelectedBg] = style_colour(selection_fill(p));
    c[ImGuiCol_NavHighlight] = style_colour(p.accent);
    c[ImGuiCol_Separator] = style_colour(p.border);
    c[ImGuiCol_SeparatorHovered] = style_colour(scaled(p.accent, 0.6f));
    c[ImGuiCol_SeparatorActive] = style_colour(p.accent);
    c[ImGuiCol_ResizeGrip] = kTransparent;
    c[ImGuiCol_ResizeGripHovered] = style_colour(scaled(p.accent, 0.6f));
    c[ImGuiCol_ResizeGripActive] = style_colour(p.accent);
    c[ImGuiCol_TitleBg] = style_colour(p.card);
    c[ImGuiCol_TitleBgActive] = style_colour(p.card);
    c[ImGuiCol_TitleBgCollapsed] = style_colour(p.card);
    c[ImGuiCol_Tab] = style_colour(p.surface);
    c[ImGuiCol_TabHovered] = style_colour(p.surface_dim);
    c[ImGuiCol_TabActive] = style_colour(p.accent_soft);
    c[ImGuiCol_TableHeaderBg] = style_colour(p.panel);
    c[ImGuiCol_TableBorderStrong] = style_colour(p.border);
    c[ImGuiCol_TableBorderLight] = style_colour(p.border);
    c[ImGuiCol_TableRowBg] = kTransparent;
    c[ImGuiCol_TableRowBgAlt] = style_colour(p.panel);  // the faint background of striped rows
    // Scroll bars in the widget colours: the outline at rest, darker when
    // the pointer is on them.
    c[ImGuiCol_ScrollbarBg] = kTransparent;
    c[ImGuiCol_ScrollbarGrab] = style_colour(p.border);
    c[ImGuiCol_ScrollbarGrabHovered] = style_colour(p.text_faint);
    c[ImGuiCol_ScrollbarGrabActive] = style_colour(p.text_faint);
    // Black needs no palette conversion; its alpha is about 0.75 in dark and 0.47 in light.
    c[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, (dark ? 190 : 120) / 255.0f);
    apply_text_styles();
}

}  // namespace desk

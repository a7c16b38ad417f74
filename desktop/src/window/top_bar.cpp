// The top bar: navigation toggle, home button and the model's title on the
// left, the open capability's title in the middle, the theme switch and
// About on the right. Its buttons queue actions.
#include <imgui.h>

#include <algorithm>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/layout.hpp"
#include "desktop/src/window/tab_order.hpp"
#include "desktop/src/window/widgets.hpp"

namespace desk {

namespace {

// A button without a frame: its text in the family, size and colour,
// vertically centred in the bar.
bool frameless_button(const char* id, std::string_view text, FontFamily family, float size, Rgba colour) {
    FontScope font(family, size);
    std::string shown(text);
    ImVec2 text_size = ImGui::CalcTextSize(shown.c_str());
    ImVec2 at = ImGui::GetCursorScreenPos();
    bool clicked = ImGui::InvisibleButton(id, ImVec2(text_size.x + 8.0f, text_size.y + 8.0f));
    tab_stop();
    if (ImGui::IsItemHovered() || ImGui::IsItemActive()) {
        ImGui::GetWindowDrawList()->AddRectFilled(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                                  ImGui::GetColorU32(ImGuiCol_ButtonHovered), 8.0f);
    }
    ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 4.0f, at.y + 4.0f), packed(colour), shown.c_str());
    return clicked;
}

// Puts the next item at x, vertically centred in the bar for its height.
void place(float x, float item_height) {
    float y = ImGui::GetWindowPos().y + (kTopBarHeight - item_height) / 2.0f;
    ImGui::SetCursorScreenPos(ImVec2(x, y));
}

}  // namespace

std::string model_display_name(std::string_view model_id) {
    for (const IndexModel& row : force_bundled_index()) {
        if (row.id == model_id) return row.display;
    }
    return {};
}

void draw_top_bar(DesktopApp& app, const Palette& palette, bool nav_shown, const Box& content) {
    FrameLayout& layout = app.frame_layout;
    float left = ImGui::GetWindowPos().x + 14.0f;
    float right = ImGui::GetWindowPos().x + ImGui::GetWindowWidth() - 14.0f;
    float x = left;

    place(x, text_line_height(FontFamily::Proportional, 16.0f) + 8.0f);
    if (frameless_button("nav-toggle", "☰", FontFamily::Proportional, 16.0f, palette.text_muted)) {
        queue_action(app, act::Nav{nav_shown ? ShowHide::Hide : ShowHide::Show});
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip(nav_shown ? "Hide the navigation" : "Show the navigation");
    record_region(layout, "nav_button", last_item_box(), content);
    x = ImGui::GetItemRectMax().x + 8.0f;

    place(x, text_line_height(FontFamily::Bold, 18.0f) + 8.0f);
    if (frameless_button("home", "QARVEN", FontFamily::Bold, 18.0f, palette.accent)) queue_action(app, act::Home{});
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::SetTooltip("Home");
    }
    record_region(layout, "home_button", last_item_box(), content);
    x = ImGui::GetItemRectMax().x + 8.0f;

    // At the right edge About, with the theme switch before it: what stands
    // left of them ends before the switch.
    float about_width = chip_button_width("About");
    float x_about = right - about_width;
    std::string_view theme_text = app.dark ? "Light" : "Dark";
    const float x_theme = x_about - 8.0f - symbol_button_width(theme_text);
    const float end = x_theme - 12.0f;

    {
        FontScope font(FontFamily::Proportional, 15.0f);
        std::string model = model_display_name(kModelId);
        const float h = ImGui::GetTextLineHeight();
        const float y = ImGui::GetWindowPos().y + (kTopBarHeight - h) / 2.0f;
        if (end - x >= 40.0f) {
            draw_text_line(ImGui::GetWindowDrawList(), model, palette.text, false, x, y, 15.0f, end - x);
            x += std::min(ImGui::CalcTextSize(model.c_str()).x, end - x) + 14.0f;
        }
    }

    // The breadcrumb: "/" and the open capability's title, where there is room for a word of it.
    float breadcrumb_width = end - x;
    if (const OpenCapability* open = open_capability_of(app); open != nullptr && breadcrumb_width >= 60.0f) {
        FontScope font(FontFamily::Proportional, 14.0f);
        float h = ImGui::GetTextLineHeight();
        float y = ImGui::GetWindowPos().y + (kTopBarHeight - h) / 2.0f;
        ImDrawList* painter = ImGui::GetWindowDrawList();
        painter->AddText(ImVec2(x, y), packed(palette.text_faint), "/");
        float slash = ImGui::CalcTextSize("/").x + 8.0f;
        draw_text_line(painter, open->title, palette.text, false, x + slash, y, 14.0f, breadcrumb_width - slash);
        const float shown = std::min(ImGui::CalcTextSize(open->title.c_str()).x, breadcrumb_width - slash);
        record_region(layout, "breadcrumb", Box{x, y, x + slash + shown, y + h}, content);
    }

    // The switch is drawn before About, so that Tab reaches the two in
    // reading order: "☀  Light" and "☾  Dark", the symbols drawn at the size of the word.
    place(x_theme, 28.0f);
    if (outline_symbol_button(palette.border, palette.text_muted, palette.panel, app.dark ? Symbol::Sun : Symbol::Moon,
                              theme_text)) {
        queue_action(app, act::Theme{app.dark ? ThemeChoice::Light : ThemeChoice::Dark});
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Switch the theme");
    record_region(layout, "theme_button", last_item_box(), content);

    place(x_about, 28.0f);
    if (outline_button(palette.border, palette.text_muted, "About")) queue_action(app, act::About{});
    record_region(layout, "about_button", last_item_box(), content);
}

}  // namespace desk

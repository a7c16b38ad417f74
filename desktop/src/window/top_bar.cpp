// The top bar: navigation toggle, home button and the model's title on the
// left, the open capability's title in the middle, the theme switch and
// About on the right. Its buttons queue actions.
#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/layout.hpp"
#include "desktop/src/window/tab_order.hpp"
#include "desktop/src/window/text_cut.hpp"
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

// A title of the bar at (x, y) in at most `room`: whole words, then "…"
// with the whole title in a tooltip, or nothing where not even its first
// word fits (it gives way to the buttons). The width drawn, 0 for none;
// the caller sets the font at `size`.
float draw_bar_title(std::string_view text, Rgba colour, float x, float y, float size, float room) {
    ImFont* font = font_for(FontFamily::Proportional, size);
    auto width_of = [font, size](std::string_view t) {
        return font->CalcTextSizeA(size, FLT_MAX, 0.0f, t.data(), t.data() + t.size()).x;
    };
    const std::string whole = one_line(text);
    const std::string shown = cut_at_word(whole, room, width_of);
    if (shown.empty()) return 0.0f;
    const float width = width_of(shown);
    ImGui::GetWindowDrawList()->AddText(font, size, ImVec2(x, y), packed(colour), shown.data(),
                                        shown.data() + shown.size());
    if (shown != whole && ImGui::IsWindowHovered() &&
        ImGui::IsMouseHoveringRect(ImVec2(x, y), ImVec2(x + width, y + ImGui::GetTextLineHeight()))) {
        ImGui::SetTooltip("%s", whole.c_str());
    }
    return width;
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

    // The model's title, then "/" and the open capability's title: each
    // whole, cut at a word, or left out where not a word of it fits.
    {
        FontScope font(FontFamily::Proportional, 15.0f);
        const float y = ImGui::GetWindowPos().y + (kTopBarHeight - ImGui::GetTextLineHeight()) / 2.0f;
        const float shown = draw_bar_title(model_display_name(kModelId), palette.text, x, y, 15.0f, end - x);
        if (shown > 0.0f) x += shown + 14.0f;
    }
    if (const OpenCapability* open = open_capability_of(app); open != nullptr) {
        FontScope font(FontFamily::Proportional, 14.0f);
        const float h = ImGui::GetTextLineHeight();
        const float y = ImGui::GetWindowPos().y + (kTopBarHeight - h) / 2.0f;
        const float slash = ImGui::CalcTextSize("/").x + 8.0f;
        const float shown = end - x - slash > 0.0f ? draw_bar_title(open->title, palette.text, x + slash, y, 14.0f,
                                                                   end - x - slash)
                                                   : 0.0f;
        if (shown > 0.0f) {
            ImGui::GetWindowDrawList()->AddText(ImVec2(x, y), packed(palette.text_faint), "/");
            record_region(layout, "breadcrumb", Box{x, y, x + slash + shown, y + h}, content);
        }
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

// The window's panels in their order each frame: top bar, navigation (with
// its slide), ask panel, central panel, then the enlarged-figure and About
// windows over a dimmed backdrop; the keys that apply to the whole window.
#include "desktop/src/window/layout.hpp"
#include "desktop/src/window/tab_order.hpp"
#include "desktop/src/window/theme.hpp"

#include <SDL_scancode.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/content.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/panels.hpp"

namespace desk {

// ---------------------------------------------------------------------------
// [SECTION] Regions
// ---------------------------------------------------------------------------

Box intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

void record_region(FrameLayout& layout, const std::string& name, const Box& box, const Box& clip) {
    Box clipped = intersect(box, clip);
    if (clipped.empty()) return;
    layout.regions[name] = Rect{clipped.x0, clipped.y0, clipped.width(), clipped.height()};
}

Box last_item_box() {
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    return {min.x, min.y, max.x, max.y};
}

void draw_soft_shadow(ImDrawList* painter, const Box& box, float rounding, float offset_y, float blur, std::uint8_t alpha) {
    // Layers from the widest and faintest in; together they reach `alpha`.
    constexpr int kLayers = 8;
    for (int i = kLayers; i >= 1; --i) {
        float grow = blur / 2.0f * static_cast<float>(i) / kLayers;
        auto a = static_cast<int>(std::lround(alpha / static_cast<float>(kLayers) * (1.0f - (i - 1.0f) / kLayers)));
        painter->AddRectFilled(ImVec2(box.x0 - grow, box.y0 + offset_y - grow), ImVec2(box.x1 + grow, box.y1 + offset_y + grow),
                               IM_COL32(0, 0, 0, a), rounding + grow);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Keyboard
// ---------------------------------------------------------------------------

namespace {

bool pressed(int key) { return key >= 0 && ImGui::IsKeyPressed(key, false); }
bool pressed_repeat(int key) { return key >= 0 && ImGui::IsKeyPressed(key, true); }

// A consumed key is not seen by any widget of this frame.
void consume(int key) {
    if (key < 0) return;
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[key] = false;
    io.KeysDownDuration[key] = -1.0f;
}

int enter_key() { return ImGui::GetKeyIndex(ImGuiKey_Enter); }
int keypad_enter_key() { return ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter); }
bool enter_pressed() { return pressed(enter_key()) || pressed(keypad_enter_key()); }
void consume_enter() {
    consume(enter_key());
    consume(keypad_enter_key());
}

// The key pressed alone or with Shift or Alt; Cmd stands for Ctrl on macOS
// (the toolkit's KeyCtrl already says so there).
bool ctrl_held() { return ImGui::GetIO().KeyCtrl; }

}  // namespace

bool navigation_visible(NavMode mode, float width) {
    switch (mode) {
        case NavMode::Hidden: return false;
        case NavMode::Shown: return true;
        case NavMode::ByWidth: break;
    }
    return width >= kNavAutoWidth;
}

void handle_frame_shortcuts(DesktopApp& app) {
    if (ctrl_held() && pressed(SDL_SCANCODE_K)) {
        consume(SDL_SCANCODE_K);
        app.focus_search = true;
        // The search box is in the navigation: a narrow window's drawer opens.
        if (!navigation_visible(app.nav_mode, ImGui::GetIO().DisplaySize.x)) queue_action(app, act::Nav{ShowHide::Show});
    }
    if (ctrl_held() && pressed(SDL_SCANCODE_L)) {
        consume(SDL_SCANCODE_L);
        app.focus_ask = true;
        // The ask box wins over a value field that a reading asked to focus.
        app.focus_input.reset();
    }
    // Enter over a modal window is the window's (its focused button). Enter
    // alone computes only in a value field: pressed anywhere else it would
    // answer a form the person never asked about.
    if (app.enlarged_index || app.about_open || open_capability_of(app) == nullptr) return;
    if (ctrl_held() && enter_pressed()) {
        consume_enter();
        queue_action(app, act::Compute{});
    }
}

namespace {

// The ask box shows the text put into it from outside once it is focused
// again (an active text edit keeps its own copy).
void replace_ask_text(DesktopApp& app, std::string text) {
    app.ask_text = std::move(text);
    if (ImGui::GetCurrentContext() != nullptr && ImGui::GetActiveID() != 0) ImGui::ClearActiveID();
    app.focus_ask = true;
}

}  // namespace

bool handle_ask_box_keys(DesktopApp& app, bool ask_box_focused) {
    if (!ask_box_focused) return false;
    bool submit = false;
    ImGuiIO& io = ImGui::GetIO();
    if (enter_pressed() && !io.KeyCtrl && !io.KeyShift) {
        consume_enter();
        submit = true;
    }
    int up = ImGui::GetKeyIndex(ImGuiKey_UpArrow);
    if (!io.KeyCtrl && pressed_repeat(up) && app.ask_text.find('\n') == std::string::npos && !app.history.empty() &&
        (app.ask_text.empty() || app.history_position)) {
        consume(up);
        std::size_t position = app.history_position ? (*app.history_position == 0 ? 0 : *app.history_position - 1)
                                                    : app.history.size() - 1;
        app.history_position = position;
        replace_ask_text(app, app.history[position]);
    }
    // Escape would throw the typed question away: the first press only
    // arms it, a second press of the same text clears the box.
    if (app.ask_escape_pressed) {
        app.ask_escape_pressed = false;
        if (app.escape_armed && *app.escape_armed == app.ask_text) {
            app.escape_armed.reset();
            app.history_position.reset();
            replace_ask_text(app, "");
        } else if (!app.ask_text.empty()) {
            app.escape_armed = app.ask_text;
        }
    } else if (app.escape_armed && *app.escape_armed != app.ask_text) {
        app.escape_armed.reset();  // edited since: the next Escape arms again
    }
    int down = ImGui::GetKeyIndex(ImGuiKey_DownArrow);
    if (!io.KeyCtrl && pressed_repeat(down) && app.history_position) {
        consume(down);
        std::size_t next = *app.history_position + 1;
        if (next >= app.history.size()) {
            app.history_position.reset();
            replace_ask_text(app, "");
        } else {
            app.history_position = next;
            replace_ask_text(app, app.history[next]);
        }
    }
    return submit;
}

// ---------------------------------------------------------------------------
// [SECTION] Panels
// ---------------------------------------------------------------------------

namespace {

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing;

// Opens a square panel with its fill and inner margin; the outline is a
// separator line drawn by the caller on the edge that borders the rest.
bool begin_panel(const char* id, ImVec2 pos, Rgba fill, ImVec2 padding, ImGuiWindowFlags flags) {
    ImGui::SetNextWindowPos(pos);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, style_colour(fill));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    bool open = ImGui::Begin(id, nullptr, kPanelFlags | flags);
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
    return open;
}

Box window_box() {
    ImVec2 pos = ImGui::GetWindowPos();
    ImVec2 size = ImGui::GetWindowSize();
    return {pos.x, pos.y, pos.x + size.x, pos.y + size.y};
}

// The slide of the navigation panel, from 0 (hidden) to 1 (shown), kept in
// the toolkit's memory; an automated run jumps to the end at once.
float navigation_slide(DesktopApp& app, bool visible) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    float* value = storage->GetFloatRef(ImGui::GetID("nav-slide"), -1.0f);
    float target = visible ? 1.0f : 0.0f;
    if (*value < 0.0f || app.automation) {
        *value = target;
    } else if (*value != target) {
        constexpr float kSlideSeconds = 1.0f / 12.0f;
        float step = ImGui::GetIO().DeltaTime / kSlideSeconds;
        *value = visible ? std::min(1.0f, *value + step) : std::max(0.0f, *value - step);
        if (*value != target && app.shell != nullptr) app.shell->waker()->repaint();
    }
    return *value;
}

// The navigation panel at the left, with its slide; `over` draws it over
// what was laid out before it (a narrow window's drawer).
float draw_navigation(DesktopApp& app, const Palette& palette, float slide, const Box& content, bool over) {
    if (slide <= 0.0f) return 0.0f;
    float height = content.y1 - kTopBarHeight;
    ImVec2 pos(content.x0, kTopBarHeight);
    ImVec2 padding(12.0f, 14.0f);
    float width = 0.0f;
    if (slide < 1.0f) {
        ImGuiWindow* real = ImGui::FindWindowByName("nav");
        float last = real != nullptr ? real->SizeFull.x : kNavDefaultWidth;
        width = last * slide;
        ImGui::SetNextWindowSize(ImVec2(width, height));
        if (begin_panel("nav-sliding", pos, palette.panel, padding, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar)) {
            // The contents appear once the slide ends.
        }
    } else {
        ImGui::SetNextWindowSize(ImVec2(kNavDefaultWidth, height), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSizeConstraints(ImVec2(kNavMinWidth, height), ImVec2(kNavMaxWidth, height));
        ImGuiWindowFlags flags = app.automation ? ImGuiWindowFlags_NoResize : 0;
        if (begin_panel("nav", pos, palette.panel, padding, flags)) draw_navigation_panel(app, palette);
        width = ImGui::GetWindowWidth();
        record_region(app.frame_layout, "navigation", window_box(), content);
    }
    if (over) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    Box box = window_box();
    ImGui::GetWindowDrawList()->PushClipRectFullScreen();
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(box.x1 - 1.0f, box.y0), ImVec2(box.x1, box.y1), packed(palette.border));
    ImGui::GetWindowDrawList()->PopClipRect();
    ImGui::End();
    return width;
}

// A narrow window's navigation: a drawer over the content and the ask
// panel, on a dimmed backdrop that closes it when clicked.
void draw_navigation_drawer(DesktopApp& app, const Palette& palette, float slide, const Box& content) {
    if (slide <= 0.0f) return;
    ImGui::SetNextWindowPos(ImVec2(content.x0, kTopBarHeight));
    ImGui::SetNextWindowSize(ImVec2(content.width(), std::max(content.y1 - kTopBarHeight, 1.0f)));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, (app.dark ? 0.45f : 0.25f) * slide));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("nav-backdrop", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    const bool clicked = ImGui::IsWindowHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    ImGui::End();
    draw_navigation(app, palette, slide, content, true);
    if (clicked) queue_action(app, act::Nav{ShowHide::Hide});
}

// The ask panel across the bottom, right of the navigation; its height.
float draw_composer(DesktopApp& app, const Palette& palette, float left, const Box& content, AskPanelFrame& ask) {
    float width = content.x1 - left;
    ImGui::SetNextWindowPos(ImVec2(left, content.y1), ImGuiCond_Always, ImVec2(0.0f, 1.0f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 20.0f), ImVec2(width, FLT_MAX));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, style_colour(palette.background));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(18.0f, 8.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("composer", nullptr,
                 kPanelFlags | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
    draw_ask_panel(app, palette, ask);
    ImGui::Dummy(ImVec2(0.0f, 2.0f));  // 10 points at the bottom in all
    float height = ImGui::GetWindowHeight();
    ImGui::End();
    for (const auto& [name, box] : ask.regions) record_region(app.frame_layout, name, box, content);
    return height;
}

// A modal window's backdrop across the whole window: true when it was
// clicked with the primary button.
bool draw_backdrop(const char* id, std::uint8_t alpha, const Box& content, const char* modal, std::uint8_t shadow_alpha) {
    ImGui::SetNextWindowPos(ImVec2(content.x0, content.y0));
    ImGui::SetNextWindowSize(ImVec2(content.width(), content.height()));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, alpha / 255.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin(id, nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                  ImGuiWindowFlags_NoNav);
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
    // Over every panel, never focused: the modal window above it keeps the
    // keyboard, and its buttons the pointer.
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    bool clicked = ImGui::IsWindowHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    // The modal window's shadow, where it was laid out last: offset (0, 10), blur 40.
    if (ImGuiWindow* window = ImGui::FindWindowByName(modal); window != nullptr && window->WasActive) {
        Box box{window->Pos.x, window->Pos.y, window->Pos.x + window->Size.x, window->Pos.y + window->Size.y};
        draw_soft_shadow(ImGui::GetWindowDrawList(), box, 16.0f, 10.0f, 40.0f, shadow_alpha);
    }
    ImGui::End();
    return clicked;
}

// A modal window's frame: card fill, 1-point border, corner radius 16,
// centred in the window and on top of its backdrop.
// `first_size`: a size for the first frame, which the toolkit would
// otherwise hide while it measures the contents (the window fits them from
// then on); without one, a window shown before opens at its measured size.
// `fixed_size`: a size kept whatever the contents, so that what sits at its
// corner stays in one place while they change.
void begin_modal(const char* id, const Palette& palette, float margin, const Box& content,
                 std::optional<ImVec2> first_size, std::optional<ImVec2> fixed_size = std::nullopt) {
    if (fixed_size) {
        ImGui::SetNextWindowSize(*fixed_size, ImGuiCond_Always);
    } else if (first_size) {
        ImGui::SetNextWindowSize(*first_size, ImGuiCond_Appearing);
    }
    ImGui::SetNextWindowPos(ImVec2((content.x0 + content.x1) / 2.0f, (content.y0 + content.y1) / 2.0f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    // Focused when it opens or after a click beside it, never again while
    // it holds the focus: each focus change drops the widget being pressed,
    // so a button would never see its release.
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* before = ImGui::FindWindowByName(id);
    if (before == nullptr || !before->WasActive || g.NavWindow == nullptr || g.NavWindow->RootWindow != before) {
        ImGui::SetNextWindowFocus();
    }
    ImGui::PushStyleColor(ImGuiCol_WindowBg, style_colour(palette.card));
    ImGui::PushStyleColor(ImGuiCol_Border, style_colour(palette.border));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(margin, margin));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 16.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     (fixed_size ? ImGuiWindowFlags_None : ImGuiWindowFlags_AlwaysAutoResize));
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
}

// Ends the modal window. One that fits its contents takes their size a
// frame after it was given another (its first frame shows the size it
// opened with), so a frame whose size changed is followed by another.
void end_modal(DesktopApp& app) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGuiStorage* storage = ImGui::GetStateStorage();
    float* last_w = storage->GetFloatRef(ImGui::GetID("last-w"), -1.0f);
    float* last_h = storage->GetFloatRef(ImGui::GetID("last-h"), -1.0f);
    if (*last_w != window->SizeFull.x || *last_h != window->SizeFull.y || window->Appearing) {
        *last_w = window->SizeFull.x;
        *last_h = window->SizeFull.y;
        if (app.shell != nullptr) app.shell->repaint_after(0.0);
    }
    ImGui::End();
}

bool escape_closes() {
    int escape = ImGui::GetKeyIndex(ImGuiKey_Escape);
    if (ImGui::GetIO().KeyCtrl || !pressed(escape)) return false;
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) return false;
    consume(escape);
    return true;
}

void draw_enlarged_window(DesktopApp& app, const Palette& palette, const Box& content) {
    OpenCapability* open = open_capability_of(app);
    if (open == nullptr || *app.enlarged_index >= open->figures.size()) {
        app.enlarged_index.reset();
        return;
    }
    std::optional<Action> window_action;
    if (!ImGui::GetIO().KeyCtrl && pressed_repeat(ImGui::GetKeyIndex(ImGuiKey_RightArrow))) {
        consume(ImGui::GetKeyIndex(ImGuiKey_RightArrow));
        window_action = act::NextFigure{};
    }
    if (!ImGui::GetIO().KeyCtrl && pressed_repeat(ImGui::GetKeyIndex(ImGuiKey_LeftArrow))) {
        consume(ImGui::GetKeyIndex(ImGuiKey_LeftArrow));
        window_action = act::PreviousFigure{};
    }
    bool backdrop_clicked = draw_backdrop("figure-backdrop", app.dark ? 190 : 120, content, "figure-modal", app.dark ? 140 : 40);
    // One size for every figure: Previous, Next and Close stay where they
    // were clicked while the figures change.
    begin_modal("figure-modal", palette, kEnlargedPadding, content, std::nullopt, enlarged_modal_size(content));
    std::size_t index = *app.enlarged_index;
    std::optional<Action> drawn = draw_enlarged_figure(app, *open, index, palette, content);
    if (drawn && !window_action) window_action = drawn;
    record_region(app.frame_layout, "enlarged", window_box(), content);
    bool escape = escape_closes();
    end_modal(app);
    if (!window_action && (backdrop_clicked || escape)) window_action = act::Close{};
    if (window_action) queue_action(app, std::move(*window_action));
}

void draw_about(DesktopApp& app, const Palette& palette, const Box& content) {
    bool backdrop_clicked = draw_backdrop("about-backdrop", 100, content, "about", app.dark ? 140 : 40);
    // Its height depends on the fonts and on how the data folder's path
    // wraps: a guessed size would cut the first frame at the bottom.
    begin_modal("about", palette, 24.0f, content, std::nullopt);
    bool close = draw_about_contents(palette, app.renderer_code);
    record_region(app.frame_layout, "about_close", last_item_box(), content);
    record_region(app.frame_layout, "about", window_box(), content);
    close = escape_closes() || close;
    end_modal(app);
    if (close || backdrop_clicked) queue_action(app, act::Close{});
}

}  // namespace

void draw_window(DesktopApp& app) {
    ImGuiIO& io = ImGui::GetIO();
    Palette palette = palette_for(app.dark);
    Box content{0.0f, 0.0f, io.DisplaySize.x, io.DisplaySize.y};
    handle_tab_keys(app.about_open ? "about" : app.enlarged_index ? "figure-modal" : nullptr);
    handle_frame_shortcuts(app);
    bool nav_shown = navigation_visible(app.nav_mode, content.width());
    // Too narrow for a panel at the side: the navigation is a drawer over
    // the content.
    const bool drawer = content.width() < kNavAutoWidth;

    // Top bar.
    ImGui::SetNextWindowSize(ImVec2(content.width(), kTopBarHeight));
    begin_panel("top", ImVec2(content.x0, content.y0), palette.panel, ImVec2(14.0f, 0.0f),
                ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    float slide = navigation_slide(app, nav_shown);
    draw_top_bar(app, palette, nav_shown, content);
    Box top = window_box();
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(top.x0, top.y1 - 1.0f), ImVec2(top.x1, top.y1),
                                              packed(palette.border));
    record_region(app.frame_layout, "top_bar", top, content);
    ImGui::End();

    float nav_width = drawer ? 0.0f : draw_navigation(app, palette, slide, content, false);

    AskPanelFrame ask;
    ask.ask_focused = ask_box_has_focus();
    bool submit_key = handle_ask_box_keys(app, ask.ask_focused);
    ask.short_window = content.height() < kShortWindowHeight;
    ask.example = example_question(app);
    float composer_height = draw_composer(app, palette, content.x0 + nav_width, content, ask);
    if ((submit_key || ask.submit) && !trim_white(app.ask_text).empty()) {
        queue_action(app, act::Ask{app.ask_text});
        // The submission empties the box: an active text edit would write
        // its own copy back, so it lets go and takes the focus again. Enter
        // may have ended the edit already in this frame: the box had the
        // keyboard when the frame began, and keeps it for the next question.
        if (ask_box_has_focus()) ImGui::ClearActiveID();
        if (submit_key || ask.ask_focused) app.focus_ask = true;
    }

    // Central panel: the rest of the window.
    Box central{content.x0 + nav_width, kTopBarHeight, content.x1, std::max(kTopBarHeight, content.y1 - composer_height)};
    ImGui::SetNextWindowSize(ImVec2(central.width(), central.height()));
    begin_panel("content", ImVec2(central.x0, central.y0), palette.background, ImVec2(0.0f, 0.0f),
                ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    record_region(app.frame_layout, "content", central, content);
    draw_central_content(app, palette, Box{central.x0 + 18.0f, central.y0 + 16.0f, central.x1 - 18.0f, central.y1 - 6.0f});
    ImGui::End();

    if (drawer) draw_navigation_drawer(app, palette, slide, content);
    if (app.enlarged_index) draw_enlarged_window(app, palette, content);
    if (app.about_open) draw_about(app, palette, content);
}

}  // namespace desk

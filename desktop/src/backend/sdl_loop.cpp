#include "desktop/src/backend/sdl_loop.hpp"

#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "desktop/src/app/data.hpp"
#include "desktop/src/app/fonts.hpp"
#include "desktop/src/app/log.hpp"
#include "desktop/src/window/focus_request.hpp"

namespace desk {

namespace {

bool is_user_input(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
            return true;
        default:
            return false;
    }
}

// The modifiers held when the key went down or up, as the event carries
// them. The toolkit's SDL layer reads SDL_GetModState() instead: the state
// after every event taken so far, so that Ctrl+Enter taken in one go with
// the release of Ctrl that followed it (a busy machine, a typing tool)
// would arrive as a plain Enter.
void take_modifiers(ImGuiIO& io, Uint16 mod) {
    io.KeyShift = (mod & KMOD_SHIFT) != 0;
    io.KeyCtrl = (mod & KMOD_CTRL) != 0;
    io.KeyAlt = (mod & KMOD_ALT) != 0;
    io.KeySuper = (mod & KMOD_GUI) != 0;
}

class TrackedTexture : public Texture {
public:
    TrackedTexture(std::shared_ptr<Texture> inner, std::shared_ptr<std::uint64_t> generation)
        : inner_(std::move(inner)), generation_(std::move(generation)) {
        ++*generation_;
    }
    ~TrackedTexture() override { ++*generation_; }
    void* id() const override { return inner_->id(); }

private:
    std::shared_ptr<Texture> inner_;
    std::shared_ptr<std::uint64_t> generation_;
};

}  // namespace

std::shared_ptr<Texture> SdlShellBase::tracked(std::shared_ptr<Texture> texture) {
    if (!texture) return texture;
    return std::make_shared<TrackedTexture>(std::move(texture), texture_generation);
}

bool SdlShellBase::must_present(const ImDrawData& draw_data, const float clear_color[4]) {
    bool forced = present_forced || picture_requested;
    present_forced = false;
    frame_changed = present_gate.must_present(frame_signature(draw_data, clear_color), *texture_generation, false);
    return frame_changed || forced;
}

void SdlWaker::repaint() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!alive_) return;
    SDL_Event event{};
    event.type = type_;
    SDL_PushEvent(&event);
}

void SdlWaker::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    alive_ = false;
}

void SdlShellBase::repaint_after(double seconds) {
    Clock::time_point at =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
    if (!deadline || at < *deadline) deadline = at;
}

void SdlShellBase::request_size(float width, float height) {
    if (window != nullptr)
        SDL_SetWindowSize(window, static_cast<int>(std::lround(width * zoom)), static_cast<int>(std::lround(height * zoom)));
}

std::optional<std::string> start_sdl_video(SdlShellBase& shell) {
    // A desktop's display only: SDL's off-screen and console drivers would
    // open a window nobody sees.
    std::optional<std::string> wayland = process_env("WAYLAND_DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && !wayland->empty() ? "wayland,x11" : "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::string error = std::string("could not start SDL video: ") + SDL_GetError();
        std::optional<std::string> display = process_env("DISPLAY");
        if ((!display || display->empty()) && (!wayland || wayland->empty())) {
            error += ". There is no display: add --headless to --screenshot, --script, --course or --do "
                     "(the window then runs under xvfb-run), or drive it line by line with "
                     "--control --headless; --selftest and --version need no display";
        }
        return error;
    }
    Uint32 wake_type = SDL_RegisterEvents(1);
    if (wake_type == static_cast<Uint32>(-1)) {
        std::string error = std::string("no SDL event for repaints: ") + SDL_GetError();
        SDL_Quit();
        return error;
    }
    shell.wake = std::make_shared<SdlWaker>(wake_type);
    return std::nullopt;
}

std::optional<std::string> create_sdl_window(SdlShellBase& shell, const LaunchSettings& settings, Uint32 flags) {
    shell.zoom = settings.scale.value_or(1.0f);
    auto [w, h] = settings.size.value_or(std::pair<float, float>(1320.0f, 860.0f));
    int width = static_cast<int>(w * shell.zoom), height = static_cast<int>(h * shell.zoom);
    int min_width = static_cast<int>(std::lround(640.0f * shell.zoom));
    int min_height = static_cast<int>(std::lround(480.0f * shell.zoom));
    // A large scale must not make a window larger than the screen: it then
    // holds fewer points.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
        min_width = std::min(min_width, usable.w);
        min_height = std::min(min_height, usable.h);
    }
    shell.window = SDL_CreateWindow(app_title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    flags | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (shell.window == nullptr) return std::string("could not create the window: ") + SDL_GetError();
    SDL_SetWindowMinimumSize(shell.window, min_width, min_height);
    return std::nullopt;
}

void create_toolkit_context(SdlShellBase& shell) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing is kept between runs
    io.LogFilename = nullptr;
    // Glyphs are baked at the pixels they are drawn with, so that scaled
    // text stays sharp.
    int w = 0, h = 0, pixels_w = 0, pixels_h = 0;
    SDL_GetWindowSize(shell.window, &w, &h);
    SDL_GetWindowSizeInPixels(shell.window, &pixels_w, &pixels_h);
    float native = w > 0 && pixels_w > 0 ? static_cast<float>(pixels_w) / static_cast<float>(w) : 1.0f;
    install_fonts(io, native * shell.zoom);
}

void apply_zoom(ImGuiIO& io, float zoom) {
    if (!(zoom > 0.0f) || zoom == 1.0f) return;
    // A minimised window keeps the last frame's scale: it must not grow again.
    if (io.DisplaySize.x > 0.0f && io.DisplaySize.y > 0.0f) {
        io.DisplayFramebufferScale = ImVec2(io.DisplayFramebufferScale.x * zoom, io.DisplayFramebufferScale.y * zoom);
    }
    io.DisplaySize = ImVec2(io.DisplaySize.x / zoom, io.DisplaySize.y / zoom);
    if (ImGui::IsMousePosValid(&io.MousePos)) io.MousePos = ImVec2(io.MousePos.x / zoom, io.MousePos.y / zoom);
}

namespace {

// The pointer as the window's own motion events place it. The toolkit's
// backend asks for the pointer's place on the screen, which some X servers
// (Xvfb among them) renew only on a click: hover, highlights and tooltips
// would then wait for one. A pointer that has left the window, with no
// button held, is nowhere, so that what it hovered lets go.
void use_window_pointer(SdlShellBase& shell, ImGuiIO& io) {
    int x = 0, y = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    if (std::optional<std::pair<int, int>> at = std::exchange(shell.button_at, std::nullopt)) {
        io.MousePos = ImVec2(static_cast<float>(at->first), static_cast<float>(at->second));
    } else if (SDL_GetMouseFocus() == shell.window) {
        io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
    } else if (buttons == 0) {
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    }
}

}  // namespace

std::optional<ImVec4> lay_out_frame(SdlShellBase& shell, DesktopApp& app) {
    ImGui_ImplSDL2_NewFrame();
    use_window_pointer(shell, ImGui::GetIO());
    apply_zoom(ImGui::GetIO(), shell.zoom);
    app_raw_input_hook(app, ImGui::GetIO());
    ImGui::NewFrame();
    update_frame(app);
    ImGui::Render();
    ImVec4 clear = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    const float clear_color[4] = {clear.x, clear.y, clear.z, 1.0f};
    if (!shell.must_present(*ImGui::GetDrawData(), clear_color)) return std::nullopt;
    return clear;
}

std::optional<std::string> run_event_loop(SdlShellBase& shell, DesktopApp& app,
                                          const std::function<std::optional<std::string>()>& draw_frame) {
    int frames_wanted = 1;
    // Frames drawn after a change until the picture holds still, at most
    // this many for each thing that happened, so that a layout swinging
    // between two states cannot keep the loop busy.
    constexpr int kSettleFrames = 3;
    int settle = kSettleFrames;
    constexpr int kInputFrames = 4;
    // The toolkit reads keys as held or not once a frame: a key pressed and
    // released between two frames (a quick tap, a typing tool) would never
    // be seen, and taps of one key would merge. Its release, and the input
    // after it, wait for the next frame.
    std::vector<SDL_Event> held_input;
    std::vector<SDL_Scancode> pressed_now;
    // A button pressed or released in this frame: the input after it waits
    // for the next frame, which sees it where it was (a click and a move
    // away that come together would otherwise press the place moved to).
    bool button_now = false;
    // A frame gave the keyboard to an item, which the toolkit finds in the
    // next frame and makes active in the one after: input waits for those
    // two, so that keys typed right after a shortcut (Ctrl+K, then the
    // words to search) reach the item it focused. A request made again
    // frame after frame holds input no longer than a few frames.
    int focus_hold = 0;
    int focus_frames = 0;
    constexpr int kFocusHold = 2;
    constexpr int kFocusFrames = 6;
    auto take = [&](SDL_Event& event) {
        if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            shell.close_requested = true;
        } else if (event.type == shell.wake->type()) {
            frames_wanted = std::max(frames_wanted, 1);
        } else {
            const bool tap_ends = event.type == SDL_KEYUP && std::find(pressed_now.begin(), pressed_now.end(),
                                                                       event.key.keysym.scancode) != pressed_now.end();
            if (is_user_input(event) && (tap_ends || button_now || focus_hold > 0 || !held_input.empty())) {
                held_input.push_back(event);
                frames_wanted = std::max(frames_wanted, 1);
                return;
            }
            if (event.type == SDL_KEYDOWN) pressed_now.push_back(event.key.keysym.scancode);
            if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
                button_now = true;
                shell.button_at = std::pair<int, int>(event.button.x, event.button.y);
            }
            if (event.type == SDL_WINDOWEVENT) shell.present_forced = true;  // exposed, resized, shown
            if (!(app.automation && is_user_input(event))) {
                ImGui_ImplSDL2_ProcessEvent(&event);
                if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) take_modifiers(ImGui::GetIO(), event.key.keysym.mod);
            }
            // The toolkit settles hover and focus over two frames. What a
            // click, a key or the wheel opens may take more before it shows
            // (a menu is measured unseen in its first frame, and that frame
            // can look like the last): such input gets frames of its own,
            // changed or not, so it shows at once, pointer still or not.
            const bool pointer_moved = event.type == SDL_MOUSEMOTION || event.type == SDL_FINGERMOTION;
            frames_wanted = std::max(frames_wanted, is_user_input(event) && !pointer_moved ? kInputFrames : 2);
        }
    };
    while (!shell.close_requested) {
        pressed_now.clear();
        button_now = false;
        std::vector<SDL_Event> held;
        held.swap(held_input);
        for (SDL_Event& input : held) take(input);
        SDL_Event event;
        int got = 0;
        if (frames_wanted > 0) {
            got = SDL_PollEvent(&event);
        } else if (shell.deadline) {
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*shell.deadline - Clock::now());
            got = SDL_WaitEventTimeout(&event, static_cast<int>(std::max<std::int64_t>(1, wait.count() + 1)));
        } else {
            got = SDL_WaitEvent(&event);
        }
        if (got != 0 || !held.empty()) settle = kSettleFrames;
        while (got != 0) {
            take(event);
            got = SDL_PollEvent(&event);
        }
        if (shell.deadline && Clock::now() >= *shell.deadline) {
            shell.deadline.reset();
            frames_wanted = std::max(frames_wanted, 1);
            settle = kSettleFrames;
        }
        if (frames_wanted > 0 && !shell.close_requested) {
            --frames_wanted;
            const std::uint64_t focus_requests = keyboard_focus_requests();
            if (std::optional<std::string> error = draw_frame()) return error;
            if (keyboard_focus_requests() != focus_requests && focus_frames < kFocusFrames) {
                focus_hold = kFocusHold;
            } else if (focus_hold > 0) {
                --focus_hold;
            }
            focus_frames = focus_hold > 0 ? focus_frames + 1 : 0;
            if (focus_hold > 0) frames_wanted = std::max(frames_wanted, 1);
            if (shell.frame_changed && frames_wanted == 0 && settle > 0) {
                --settle;
                frames_wanted = 1;
            }
        }
    }
    return std::nullopt;
}

}  // namespace desk

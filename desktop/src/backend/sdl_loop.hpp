// What the SDL renderers share: the repaint event, the shell's requests and
// the event loop that draws a frame only when something happened.
#pragma once

#include <SDL.h>
#include <imgui.h>

#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <string>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/frame_signature.hpp"

namespace desk {

// Pushes the repaint event; after stop() (the window is gone) nothing.
class SdlWaker : public Waker {
public:
    explicit SdlWaker(Uint32 type) : type_(type) {}
    void repaint() override;
    Uint32 type() const { return type_; }
    void stop();

private:
    std::mutex mutex_;
    Uint32 type_;
    bool alive_ = true;
};

struct SdlShellBase : Shell {
    std::shared_ptr<SdlWaker> wake;
    std::optional<Clock::time_point> deadline;
    SDL_Window* window = nullptr;
    bool picture_requested = false;
    bool close_requested = false;
    // Presenting only frames that differ from the one on screen: a window
    // event forces the next one; every texture made or released counts.
    PresentGate present_gate;
    bool present_forced = false;
    // Where the button pressed or released in this frame's events was, in
    // window units: the frame sees the press there, though the pointer may
    // have moved on since.
    std::optional<std::pair<int, int>> button_at;
    // The frame just laid out draws something else than the one before it:
    // the toolkit may need another frame to settle (a scroll bar or a size
    // it takes from the frame before).
    bool frame_changed = false;
    // The interface scale (--scale): points are this many of the display's
    // own units, so every font and size grows with it.
    float zoom = 1.0f;
    std::shared_ptr<std::uint64_t> texture_generation = std::make_shared<std::uint64_t>(0);

    // A texture whose making and release the present gate sees.
    std::shared_ptr<Texture> tracked(std::shared_ptr<Texture> texture);
    // Whether the frame just laid out must be drawn and presented.
    bool must_present(const ImDrawData& draw_data, const float clear_color[4]);

    std::shared_ptr<Waker> waker() override { return wake; }
    void repaint_after(double seconds) override;
    void request_picture() override { picture_requested = true; }
    void request_size(float width, float height) override;
    void request_close() override { close_requested = true; }
    void set_clipboard(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
};

// Picks the desktop's display driver (Wayland when WAYLAND_DISPLAY names
// one, else X11; SDL_VIDEODRIVER still decides) and starts SDL video with a
// repaint event; the error text, or nothing.
std::optional<std::string> start_sdl_video(SdlShellBase& shell);

// Opens the SDL window at the launch size in points (1320x860 without one)
// times the interface scale, kept within the display's usable area, and no
// smaller than 640x480 points; sets the shell's zoom. The error, or nothing.
std::optional<std::string> create_sdl_window(SdlShellBase& shell, const LaunchSettings& settings, Uint32 flags);

// The toolkit's context for a new window: nothing kept between runs, the
// fonts baked for the window's pixels per point.
void create_toolkit_context(SdlShellBase& shell);

// The toolkit's display after the SDL layer's NewFrame, in points of the
// interface scale: size and pointer divided by it, pixels per point times it.
void apply_zoom(ImGuiIO& io, float zoom);

// After the renderer's own NewFrame: the app's frame laid out, and the
// window's fill to clear with when the frame must be drawn and presented;
// nothing when the screen already shows this very picture.
std::optional<ImVec4> lay_out_frame(SdlShellBase& shell, DesktopApp& app);

// Runs until the window closes (nothing) or a frame fails (its error).
std::optional<std::string> run_event_loop(SdlShellBase& shell, DesktopApp& app,
                                          const std::function<std::optional<std::string>()>& draw_frame);

}  // namespace desk

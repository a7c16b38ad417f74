// What the window's state and frame code need of the platform shell that
// hosts them: repaint requests (from any thread), textures, screenshots and
// closing. The SDL shell implements it; tests use a shell without a window.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "desktop/src/app/figures.hpp"

namespace desk {

using Clock = std::chrono::steady_clock;

// A texture the shell made; destroying it releases the texture.
class Texture {
public:
    virtual ~Texture() = default;
    virtual void* id() const = 0;  // the toolkit's texture id
};

// Wakes the event loop; safe from any thread and after the window has gone
// (a repaint then does nothing). Workers keep a shared handle to it.
class Waker {
public:
    virtual ~Waker() = default;
    virtual void repaint() = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    virtual std::shared_ptr<Waker> waker() = 0;
    // Main thread only.
    virtual void repaint_after(double seconds) = 0;
    virtual std::shared_ptr<Texture> make_texture(const std::string& name, int width, int height,
                                                  const std::uint8_t* rgba) = 0;
    // Asks for a picture of the frame being drawn; it arrives in the app's
    // `picture` before the next frame.
    virtual void request_picture() = 0;
    // Asks the window for an inner size in points; it may not take it.
    virtual void request_size(float /*width*/, float /*height*/) {}
    virtual void request_close() = 0;
    virtual void set_clipboard(const std::string& text) = 0;
    virtual Clock::time_point now() { return Clock::now(); }
};

}  // namespace desk

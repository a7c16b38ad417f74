// A shell without a window for tests of the window's state, frames and
// runner: repaints counted, a clock the test moves, textures kept in memory,
// picture and size requests recorded.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <imgui.h>

#include "desktop/src/window/shell.hpp"
#include "desktop/tests/headless_imgui.hpp"

namespace desk::test {

struct CountingWaker : Waker {
    std::atomic<int> repaints{0};
    void repaint() override { ++repaints; }
};

struct FakeTexture : Texture {
    std::string name;
    std::vector<std::uint8_t> pixels;
    void* id() const override { return const_cast<FakeTexture*>(this); }
};

struct FakeShell : Shell {
    std::shared_ptr<CountingWaker> wake = std::make_shared<CountingWaker>();
    Clock::time_point clock = Clock::time_point() + std::chrono::hours(1);
    std::vector<double> delayed_repaints;
    std::vector<std::string> textures_made;
    std::vector<std::pair<float, float>> sizes_requested;
    int pictures_requested = 0;
    bool closed = false;

    std::shared_ptr<Waker> waker() override { return wake; }
    void repaint_after(double seconds) override { delayed_repaints.push_back(seconds); }
    std::shared_ptr<Texture> make_texture(const std::string& name, int w, int h, const std::uint8_t* rgba) override {
        auto t = std::make_shared<FakeTexture>();
        t->name = name;
        t->pixels.assign(rgba, rgba + static_cast<std::size_t>(w) * h * 4);
        textures_made.push_back(name);
        return t;
    }
    void request_picture() override { ++pictures_requested; }
    void request_size(float w, float h) override { sizes_requested.emplace_back(w, h); }
    void request_close() override { closed = true; }
    std::string clipboard;
    void set_clipboard(const std::string& text) override { clipboard = text; }
    Clock::time_point now() override { return clock; }
    void advance(double seconds) {
        clock += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }
};

// A toolkit context for frames without a window: a 1000 x 700 point
// screen.
inline void create_test_toolkit() { create_headless_imgui(ImVec2(1000, 700)); }

}  // namespace desk::test

// A shell without a window for frame tests: a clock the test moves, and
// the repaints, textures, screenshots and closing it was asked for.
#pragma once

#include "desktop/tests/headless_imgui.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include <thread>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/shell.hpp"
#include "desktop/src/window/workers.hpp"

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
    std::vector<std::filesystem::path> screenshots;
    void request_screenshot(const std::filesystem::path& file) override { screenshots.push_back(file); }
    void request_close() override { closed = true; }
    void set_clipboard(const std::string&) override {}
    Clock::time_point now() override { return clock; }
    void advance(double seconds) {
        clock += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }
};

// A DesktopApp on a toolkit context without a window, drawn frame by frame.
class WindowContextTest : public ::testing::Test {
protected:
    FakeShell shell;
    DesktopApp app;

    void SetUp() override {
        create_headless_imgui(ImVec2(1000, 700));
        app.shell = &shell;
        app.focus_ask = false;
    }
    void TearDown() override {
        ImGui::DestroyContext();
        // Workers that a test started finish before the process may end.
        for (int i = 0; i < 3000 && live_workers() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    void frame() {
        app_raw_input_hook(app, ImGui::GetIO());
        ImGui::NewFrame();
        update_frame(app);
        ImGui::Render();
    }
};

}  // namespace desk::test

// A shell without a window for frame tests: a clock the test moves, and
// the repaints, textures, screenshots and closing it was asked for.
#pragma once

#include "desktop/tests/fake_shell.hpp"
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

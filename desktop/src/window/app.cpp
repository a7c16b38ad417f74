#include "desktop/src/window/app.hpp"

#include <cfloat>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <thread>

#include <imgui.h>

#include "desktop/src/app/data.hpp"
#include "desktop/src/app/log.hpp"
#include "desktop/src/window/layout.hpp"
#include "desktop/src/window/workers.hpp"
#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/src/platform/thread.hpp"

namespace desk {

OpenCapability* open_capability_of(DesktopApp& app) { return std::get_if<OpenCapability>(&app.view); }
const OpenCapability* open_capability_of(const DesktopApp& app) { return std::get_if<OpenCapability>(&app.view); }

Clock::time_point now_of(const DesktopApp& app) { return app.shell != nullptr ? app.shell->now() : Clock::now(); }

bool dark_from_theme_option(const std::optional<std::string>& theme) {
    if (theme == "dark") return true;
    // "light", and any other text: the toolkit's own style, which is light here.
    return false;
}

void apply_script_style() {
    if (ImGui::GetCurrentContext() == nullptr) return;
    // Frames of an automated run must not depend on timing.
    ImGui::GetIO().ConfigInputTextCursorBlink = false;
}

void app_raw_input_hook(DesktopApp& app, ImGuiIO& io) {
    // Escape in the ask box is ours before the toolkit sees it: its text
    // edit (and its keyboard navigation) would throw the question away.
    const int escape = io.KeyMap[ImGuiKey_Escape];
    app.ask_escape_pressed = false;
    if (escape >= 0 && io.KeysDown[escape] && io.KeysDownDuration[escape] < 0.0f && !io.KeyCtrl && ask_box_has_focus()) {
        io.KeysDown[escape] = false;
        app.ask_escape_pressed = true;
    }
    if (!app.automation) return;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);  // the pointer has left the window
    for (bool& down : io.MouseDown) down = false;
    io.MouseWheel = io.MouseWheelH = 0.0f;
    io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
    for (bool& down : io.KeysDown) down = false;
    io.InputQueueCharacters.resize(0);
}

void run_crash_test(const std::optional<std::string>& value) {
    if (value == "panic") qv::panic("crash test (QARVEN_CRASH_TEST=panic)");
    if (value == "native") std::abort();  // a native fault: the panic hook is not involved
    if (value == "native-thread" || value == "exception-thread") {
        const bool fault = value == "native-thread";
        std::thread([fault] {
            volatile int* volatile nowhere = nullptr;
            if (fault) {
                *nowhere = 1;
            } else {
                throw std::runtime_error("crash test (QARVEN_CRASH_TEST=exception-thread)");
            }
        }).join();
    }
}

std::unique_ptr<DesktopApp> make_app(Shell& shell, const LaunchSettings& settings, RendererCode renderer) {
    bool dark = dark_from_theme_option(settings.theme);
    apply_theme(dark);
    bool automated = static_cast<bool>(settings.driver);
    if (automated) apply_script_style();
    append_log_line("window open (renderer " + std::string(renderer_name(renderer)) + ")");
    run_crash_test(process_env("QARVEN_CRASH_TEST"));

    auto app = std::make_unique<DesktopApp>();
    app->shell = &shell;
    app->dark = dark;
    app->renderer_code = renderer;
    app->automation = automated;
    app->focus_ask = !automated;
    // Tab and the arrows reach every control; the focus ring shows where.
    ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    app->pending_enlarge = settings.enlarge;
    if (automated) app->runner = settings.driver(shell);
    start_warm_up();

    if (settings.open) {
        std::string_view open = *settings.open;
        std::size_t slash = open.find('/');
        std::string_view model = open.substr(0, slash);
        std::string_view key = slash == std::string_view::npos ? std::string_view() : open.substr(slash + 1);
        if (model == kModelId) {
            if (!key.empty()) {
                open_capability(*app, model, key, true);
            } else {
                app->view = ModelView{std::string(model)};
                app->opened_capability = std::pair<std::string, std::string>(model, "");
            }
        }
    }
    if (settings.ask) {
        app->ask_text = *settings.ask;
        submit_question(*app);
    }
    return app;
}

}  // namespace desk

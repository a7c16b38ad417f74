#include "desktop/src/window/app.hpp"

#include <cfloat>
#include <cstdlib>
#include <iostream>

#include <imgui.h>

#include "desktop/src/action/action_line.hpp"
#include "desktop/src/automation/script.hpp"
#include "desktop/src/app/data.hpp"
#include "desktop/src/app/log.hpp"
#include "desktop/src/window/workers.hpp"
#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/src/platform/thread.hpp"

namespace desk {

OpenCapability* open_capability_of(DesktopApp& app) { return std::get_if<OpenCapability>(&app.view); }
const OpenCapability* open_capability_of(const DesktopApp& app) { return std::get_if<OpenCapability>(&app.view); }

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

void app_raw_input_hook(const DesktopApp& app, ImGuiIO& io) {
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
}

namespace {

std::optional<AutomationSession> runner_of_plan(Shell& shell, const LaunchPlan& plan) {
    if (plan.kind == LaunchPlan::Kind::None) return std::nullopt;
    if (plan.kind == LaunchPlan::Kind::Control) {
        auto channel = std::make_shared<ControlChannel>();
        start_control_input_thread(channel, shell.waker());
        AutomationSession session = control_session(std::move(channel), plan.out);
        auto narration = read_narration_settings(nullptr, plan.out);
        if (NarrationSettings* settings = std::get_if<NarrationSettings>(&narration)) session.narration = *settings;
        if (!session.narration.cache) session.narration.cache = std::filesystem::path(plan.out) / "tts-cache";
        return session;
    }
    std::vector<RunStep> steps;
    if (plan.script) {
        for (const ScriptStep& step : plan.script->steps) {
            RunStep run = plain_step(step.action, plan.trusted_files);
            run.hold = step.hold;
            run.wait = step.wait;
            steps.push_back(std::move(run));
        }
    }
    AutomationSession session = script_session(std::move(steps), plan.out);
    if (plan.script) session.narration = clone_narration_settings(plan.script->narration_settings);
    if (plan.script && plan.script->record) {
        // A recorded run starts and stops its recording around the steps.
        const RecordSetting& record = *plan.script->record;
        session.steps.push_front(plain_step(act::RecordStart{record.file, record.fps}));
        session.steps.push_back(plain_step(act::RecordStop{}));
        session.fps = record.fps;
        session.hold = record.hold;
        session.pointer = record.pointer;
        session.frames = record.frames;
    }
    return session;
}

}  // namespace

std::unique_ptr<DesktopApp> make_app(Shell& shell, const LaunchSettings& settings, RendererCode renderer) {
    bool dark = dark_from_theme_option(settings.theme);
    apply_theme(dark);
    bool automated = settings.plan.kind != LaunchPlan::Kind::None;
    if (automated) apply_script_style();
    append_log_line("window open (renderer " + std::string(renderer_name(renderer)) + ")");
    run_crash_test(process_env("QARVEN_CRASH_TEST"));

    auto app = std::make_unique<DesktopApp>();
    app->shell = &shell;
    app->dark = dark;
    app->renderer_code = renderer;
    app->automation = automated;
    app->focus_ask = !automated;
    app->pending_enlarge = settings.enlarge;
    if (settings.plan.kind == LaunchPlan::Kind::Script) set_exit_status(1);
    app->runner = runner_of_plan(shell, settings.plan);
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

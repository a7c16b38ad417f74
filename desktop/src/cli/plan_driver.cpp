/*
 * Builds the automation session for a launch plan once a shell exists. A control plan gets a
 * channel fed by an input thread; a script plan gets its steps copied into a queue, with recording
 * wrapped around them when asked for. The plan itself is only read, because its script is shared
 * and const.
 */
#include "desktop/src/cli/plan_driver.hpp"

#include <filesystem>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/src/automation/control_input.hpp"
#include "desktop/src/automation/exit_status.hpp"
#include "desktop/src/automation/script.hpp"
#include "desktop/src/automation/script_runner.hpp"

namespace desk {

namespace {

AutomationSession session_of_plan(Shell& shell, const LaunchPlan& plan) {
    if (plan.kind == LaunchPlan::Kind::Control) {
        auto channel = std::make_shared<ControlChannel>();
        start_control_input_thread(channel, shell.waker());
        AutomationSession session = control_session(std::move(channel), plan.out);
        // An error here is passed over, and the session keeps the narration it was made with.
        auto narration = read_narration_settings(nullptr, plan.out);
        if (NarrationSettings* settings = std::get_if<NarrationSettings>(&narration)) session.narration = *settings;
        if (!session.narration.cache) session.narration.cache = std::filesystem::path(plan.out) / "tts-cache";
        return session;
    }
    std::vector<RunStep> steps;
    if (plan.script) {
        for (const ScriptStep& step : plan.script->steps) {
            // Trust belongs to the plan as a whole, so each step of the script gets the same mark.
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
        // With steps A and B the queue becomes start, A, B, stop. The recording's file can be
        // trusted while the script's own steps are not, when its name came from --record.
        session.steps.push_front(
            plain_step(act::RecordStart{record.file, record.fps}, plan.trusted_files || record.file_from_command_line));
        session.steps.push_back(plain_step(act::RecordStop{}));
        session.fps = record.fps;
        session.hold = record.hold;
        session.pointer = record.pointer;
        session.frames = record.frames;
    }
    return session;
}

}  // namespace

DriverFactory driver_of_plan(LaunchPlan plan) {
    if (plan.kind == LaunchPlan::Kind::None) return {};
    return [plan = std::move(plan)](Shell& shell) -> std::unique_ptr<WindowDriver> {
        // Set before the session is built, so a window closed halfway through the script still
        // ends the program with a failure status.
        if (plan.kind == LaunchPlan::Kind::Script) set_exit_status(1);
        return std::make_unique<SessionDriver>(session_of_plan(shell, plan));
    };
}

}  // namespace desk

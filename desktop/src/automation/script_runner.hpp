// The script runner: one automation run (a script, a one-step plan, a
// screenshot run or control mode) advanced by at most one transition per
// frame: take a step, act, wait for the window to settle, take a picture
// when a screenshot needs one, and answer the step with one JSON line.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/src/action/action.hpp"
#include "desktop/src/automation/control_input.hpp"
#include "desktop/src/action/step_result.hpp"
#include "desktop/src/narrate/narration_settings.hpp"
#include "desktop/src/record/recorder.hpp"
#include "desktop/src/window/driver.hpp"
#include "desktop/src/window/shell.hpp"

namespace desk {

struct DesktopApp;

// One step as the runner takes it. `trusted_path`: the step's file comes
// from the command line, not from a script or a control line.
struct RunStep {
    Action action;
    std::optional<float> hold;  // seconds of video held after the step
    bool wait = true;           // the step ends once the window is idle
    bool trusted_path = false;
    // A step that could not be read: its text and the error it is answered with.
    std::optional<std::pair<std::string, std::string>> unread;
};

// A step with no hold that waits for the window.
inline RunStep plain_step(Action action, bool trusted_path = false) {
    RunStep step;
    step.action = std::move(action);
    step.trusted_path = trusted_path;
    return step;
}

// A control line or script value written as JSON: a string is an action
// line; an object names its action under "action" with its arguments.
std::variant<RunStep, std::string> step_from_json(const qv::JsonValue& value);

struct ScreenshotUse {
    std::filesystem::path file;
    std::optional<std::string> region;
};
// The picture that starts a recording.
struct StartRecordingUse {
    std::filesystem::path file;
    std::uint32_t fps = 30;
    bool pointer = true;
    bool frames = false;
    bool trusted_path = false;  // the command line's own file: its frames folder is not held to the output folder
    std::shared_ptr<FfmpegProbe> ffmpeg;  // asked while the window settles; none when no encoder is wanted
};
struct HeldNext;
// The picture after a recorded step, filmed for `seconds`, then the result;
// or, with `next`, the run goes on in that phase without a reply (a typed
// prefix, an input brought into view).
struct HoldUse {
    StepResult result;
    float seconds = 0;
    std::shared_ptr<HeldNext> next;
};
using PictureUse = std::variant<ScreenshotUse, StartRecordingUse, HoldUse>;

namespace follow {
struct Reply { StepResult result; };
struct TakePicture { PictureUse use; };
struct WriteState { std::optional<std::filesystem::path> file; };
struct RunIntent { std::string text; bool run = true; };
}  // namespace follow
// What a settled step does next.
using FollowUp = std::variant<follow::Reply, follow::TakePicture, follow::WriteState, follow::RunIntent>;

namespace phase {
struct Next {};
struct Settle {
    FollowUp then;
    Clock::time_point idle_since, started;
    std::uint32_t frames = 0;
    bool wait_idle = true;
    // The last look found the window busy: idleness counts from the first
    // look that finds it idle, not from the last busy one, since frames may
    // be far apart while the window waits.
    bool busy_seen = false;
};
struct Sleep {
    FollowUp then;
    Clock::time_point until;
};
struct Resize {
    Clock::time_point started;
    float width = 0, height = 0;
    std::uint32_t frames = 0;
    float hold = 0;
};
struct Picture {
    PictureUse use;
    Clock::time_point since;
    bool requested = false;
};
// A recorded search or question typed into its box, one prefix a picture.
struct Typing {
    std::deque<std::string> prefixes;
    Action action;
    std::optional<float> hold;
    bool wait = true;
    float prefix_hold = 0;
    bool into_ask_box = false;
};
struct Done {};
}  // namespace phase
using SessionPhase =
    std::variant<phase::Next, phase::Settle, phase::Sleep, phase::Resize, phase::Picture, phase::Typing, phase::Done>;

struct HeldNext {
    SessionPhase phase;
};

inline constexpr double kSettleSeconds = 0.12;
inline constexpr std::uint32_t kSettleFrames = 6;
inline constexpr double kIdleTimeoutSeconds = 120.0;
inline constexpr double kPictureTimeoutSeconds = 20.0;
inline constexpr double kResizeTimeoutSeconds = 10.0;
inline constexpr std::uint32_t kResizeFrames = 600;
inline constexpr double kControlPollSeconds = 0.05;
// How long a recording shows an input brought into view before the set.
inline constexpr float kRevealSeconds = 0.4f;
// A busy window is woken by its work when that ends; this only bounds the
// wait should some work not wake it.
inline constexpr double kSettleBusyPollSeconds = 0.25;

struct AutomationSession {
    std::deque<RunStep> queued_steps;  // a "do" sentence's actions, taken first
    std::string step_text;
    // The step text of the last recorded set whose input was brought into
    // view first, so that its second pass goes on to the set itself.
    std::optional<std::string> revealed_step_text;
    std::filesystem::path out_dir = ".";
    std::deque<RunStep> steps;                 // a script's steps still to run
    std::shared_ptr<ControlChannel> control;  // control mode: the lines read so far
    SessionPhase phase = phase::Next{};
    std::uint64_t steps_taken = 0;
    std::uint32_t fps = 30;
    float hold = 1.2f;
    bool pointer = true;
    bool frames = false;
    bool failed = false;
    bool script_mode = true;
    std::unique_ptr<Recorder> recorder;  // the recording in progress
    NarrationSettings narration;         // copied into every recording
    bool silent_note_shown = false;      // the silent-video note was printed
    // Where reply lines go: standard output, one whole line at a time.
    std::function<void(const std::string&)> write_line;
};

// A script run over `steps`, or a control run over `channel`.
AutomationSession script_session(std::vector<RunStep> steps, std::filesystem::path out_dir);
AutomationSession control_session(std::shared_ptr<ControlChannel> channel, std::filesystem::path out_dir);

// One frame of the run; the caller has taken the session out of the app.
void run_script_frame(AutomationSession& session, DesktopApp& app);

// After the frame's layout and actions: work they started while a step
// settles (a figure picture asked for, say) restarts the idle wait.
void note_busy_after_frame(AutomationSession& session, DesktopApp& app);

// When the next frame of a settling step is needed, in seconds from `now`:
// `busy_poll` while the window is busy (its work wakes the window when it
// ends; frames drawn meanwhile would only slow that work); else 0 while
// frames are still to be counted or the step settles at once, and the rest
// of the idle time once only time is missing.
double settle_repaint_delay(const phase::Settle& settle, Clock::time_point now, double busy_poll);

// Nothing is pending: no question being read, no edit waiting to compute,
// no queued action or scroll, no computation or figure picture in flight.
bool window_is_idle(const DesktopApp& app);

// The reply line of the step in progress (without the line feed).
std::string control_reply_text(const AutomationSession& session, const DesktopApp& app, const StepResult& result);

// The run plugged into the window: one transition before each frame's
// layout, the busy check after it.
class SessionDriver final : public WindowDriver {
public:
    explicit SessionDriver(AutomationSession session) : session(std::move(session)) {}
    void step(DesktopApp& app) override { run_script_frame(session, app); }
    void after_frame(DesktopApp& app) override { note_busy_after_frame(session, app); }

    AutomationSession session;
};

// The run that drives the window, when it is a session; else null.
AutomationSession* running_session(DesktopApp& app);

// Ends the run: the closing line in script mode, the exit status, the
// window closed. The phase is Done afterwards.
void end_session(AutomationSession& session, DesktopApp& app);

// Writes `line` and a line feed to standard output and flushes; errors
// (a closed pipe) are ignored.
void write_stdout_line(const std::string& line);

}  // namespace desk

/*
 * Runs an automated session as a state machine that run_script_frame advances by one phase per
 * call. In phase Next a step is taken from the queued actions, the script or the control channel;
 * start_step then answers it at once or sets a phase that waits for idleness, time, a window size
 * or a picture. The waiting ends in write_control_reply, which sets Next again or, when a script's
 * step fails, ends the session. Everything that must survive between frames lives in
 * AutomationSession. While a recorder exists, steps are also filmed, and their waits are counted
 * in video frames.
 */
#include "desktop/src/automation/script_runner.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include <imgui.h>

#include "desktop/src/action/action_line.hpp"
#include "desktop/src/automation/action_region.hpp"
#include "desktop/src/automation/pacing.hpp"
#include "desktop/src/app/output_files.hpp"
#include "desktop/src/action/regions.hpp"
#include "desktop/src/action/action_json.hpp"
#include "desktop/src/automation/state_report.hpp"
#include "desktop/src/intent/read_intent.hpp"
#include "desktop/src/automation/exit_status.hpp"
#include "desktop/src/app/search.hpp"
#include "desktop/src/record/cards.hpp"
#include "desktop/src/record/compose.hpp"
#include "desktop/src/record/ffmpeg_probe.hpp"
#include "desktop/src/record/speech_clips.hpp"
#include "desktop/src/window/app.hpp"
#include "qv-engine/src/text/json_pretty.hpp"

namespace desk {

namespace {

using qv::json_set;
using qv::json_string;

double seconds_since(Clock::time_point from, Clock::time_point now) {
    return std::chrono::duration<double>(now - from).count();
}

}  // namespace

// Builds a RunStep around the parsed action and carries over the step's own hold and wait, which
// plain_step is not given.
std::variant<RunStep, std::string> step_from_json(const qv::JsonValue& value) {
    ArgResult<ScriptStep> read = parse_action_json(value);
    if (const ArgError* e = std::get_if<ArgError>(&read)) return e->text;
    ScriptStep& step = std::get<ScriptStep>(read);
    RunStep run = plain_step(std::move(step.action));
    run.hold = step.hold;
    run.wait = step.wait;
    return run;
}

AutomationSession script_session(std::vector<RunStep> steps, std::filesystem::path out_dir) {
    AutomationSession session;
    // Move iterators hand the steps over without copying their actions.
    session.steps.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    session.out_dir = std::move(out_dir);
    session.script_mode = true;
    return session;
}

AutomationSession control_session(std::shared_ptr<ControlChannel> channel, std::filesystem::path out_dir) {
    AutomationSession session;
    session.control = std::move(channel);
    session.out_dir = std::move(out_dir);
    session.script_mode = false;
    return session;
}

// Idle means no question, edit, queued action or scroll outstanding, and, when a capability is
// open, no computation and no pending view of any of its figures. With none open, the first line
// decides alone.
bool window_is_idle(const DesktopApp& app) {
    if (app.question_pending || app.edited_at || !app.pending_actions.empty() || app.pending_scroll) return false;
    if (const OpenCapability* open = open_capability_of(app)) {
        if (open->computing) return false;
        for (const FigureOnScreen& figure : open->figures) {
            if (figure.normal_view.pending || figure.enlarged_view.pending) return false;
        }
    }
    return true;
}

void write_stdout_line(const std::string& line) {
    static std::mutex stdout_lock;
    // One lock covers the text, the newline and the flush, so lines from different threads cannot
    // mix. The flush lets a program reading through a pipe see each reply at once.
    std::lock_guard<std::mutex> lock(stdout_lock);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Builds the one-line JSON reply from the step counter and text stored in the session, so both
// must be set before a step is answered.
std::string control_reply_text(const AutomationSession& session, const DesktopApp& app, const StepResult& result) {
    qv::JsonValue reply = qv::json_object();
    json_set(reply, "step", qv::json_from_i64(static_cast<std::int64_t>(session.steps_taken)));
    json_set(reply, "action", json_string(session.step_text));
    if (result.error) {
        json_set(reply, "ok", qv::json_bool(false));
        json_set(reply, "error", json_string(*result.error));
    } else {
        json_set(reply, "ok", qv::json_bool(true));
        // The members of an object result go directly into the reply, beside "step" and "ok". A
        // result that is no object adds nothing.
        if (result.value.kind == qv::JsonKind::Object) {
            for (const qv::JsonMember& m : result.value.members) json_set(reply, m.key, m.value);
        }
    }
    if (session.recorder) {
        const Recorder& r = *session.recorder;
        // 45 frames at 30 fps give 1.5. The maximum guards against dividing by a rate of 0.
        json_set(reply, "video_seconds",
                 rounded_number(static_cast<double>(r.frame_count) / std::max<std::uint32_t>(r.fps, 1), 3));
    }
    if (!session.script_mode) json_set(reply, "state", window_state_json(app));
    return qv::json_write(reply);
}

namespace {

void emit(AutomationSession& session, const std::string& line) {
    if (session.write_line) {
        session.write_line(line);
    } else {
        write_stdout_line(line);
    }
}

// The one reply of the step in progress; a failure in a script ends the run.
void write_control_reply(AutomationSession& session, DesktopApp& app, const StepResult& result) {
    // The mark stays for the rest of the session. It is set before end_session runs, which reads
    // it for the closing line and the exit status.
    if (result.error) session.failed = true;
    emit(session, control_reply_text(session, app, result));
    if (session.script_mode && result.error) {
        end_session(session, app);
    } else {
        // Control mode goes on after a failed step, since the sender can react to the error.
        session.phase = phase::Next{};
    }
}

// Sets the waiting phase with both of its times at now, so quiet time from before the step does
// not count as settling.
void settle_then(AutomationSession& session, DesktopApp& app, FollowUp then, bool wait_idle = true) {
    Clock::time_point now = now_of(app);
    session.phase = phase::Settle{std::move(then), now, now, 0, wait_idle};
}

// An applied step: wait (or not) for the window, then report. While
// recording, the settled window is filmed for the step's hold first.
void finish_step(AutomationSession& session, DesktopApp& app, bool wait, StepResult result, float hold) {
    if (session.recorder) {
        // While recording, the step's own `wait` is passed over and the window must become idle,
        // since the picture taken next is the one held in the video. The null pointer means that
        // the result is answered after the hold.
        settle_then(session, app, follow::TakePicture{HoldUse{std::move(result), hold, nullptr}}, true);
    } else {
        settle_then(session, app, follow::Reply{std::move(result)}, wait);
    }
}

// The file of a screenshot or state step inside the output folder.
std::variant<std::filesystem::path, std::string> step_file(const AutomationSession& session, const RunStep& step,
                                                          const std::string& file) {
    return output_path(session.out_dir, file, step.trusted_path);
}

// A success with a note, not a failure, so a script with captions or titles also runs through when
// nothing is recorded.
const StepResult kNotRecording = [] {
    qv::JsonValue note = qv::json_object();
    json_set(note, "note", json_string("not recording: this shows only in a video"));
    return StepResult::ok(std::move(note));
}();

StepResult of_error(std::optional<std::string> error) {
    return error ? StepResult::fail(*error) : StepResult::ok();
}

// A region of the window as fractions of the recorder's window picture.
std::variant<FracRect, std::string> region_fraction(const AutomationSession& session, const DesktopApp& app,
                                                    const std::string& region) {
    // Needs a recorder. The region is resolved against the size of the recorder's picture, so a
    // left edge at pixel 320 of a picture 1280 wide becomes 0.25.
    const Recorder& r = *session.recorder;
    auto rect = resolve_region(region, app.last_layout.regions, r.picture.width, r.picture.height, screen_scale());
    if (const std::string* error = std::get_if<std::string>(&rect)) return *error;
    const PixelRect& p = std::get<PixelRect>(rect);
    const float w = r.picture.width == 0 ? 1.0f : float(r.picture.width);
    const float h = r.picture.height == 0 ? 1.0f : float(r.picture.height);
    return FracRect{float(p.x) / w, float(p.y) / h, float(p.w) / w, float(p.h) / h};
}

SpeechSession speech_of(AutomationSession& session) {
    // Borrows pointers into the session, so the result must not outlive it.
    return SpeechSession{&session.narration, session.recorder.get(), &session.silent_note_shown};
}

StepResult of_speech(std::variant<qv::JsonValue, std::string> made) {
    if (std::string* error = std::get_if<std::string>(&made)) return StepResult::fail(*error);
    return StepResult::ok(std::get<qv::JsonValue>(std::move(made)));
}

// The steps that only show in a video, while recording.
template <typename A>
StepResult film_step(AutomationSession& session, DesktopApp& app, const A& a) {
    // Unchecked: start_step comes here only while a recorder exists.
    Recorder& r = *session.recorder;
    if constexpr (std::is_same_v<A, act::Caption>) {
        return of_error(draw_caption_card(r, a.text, a.seconds.value_or(reading_seconds(a.text))));
    } else if constexpr (std::is_same_v<A, act::Title>) {
        float seconds = a.seconds.value_or(3.0f);
        qv::JsonValue clip;
        if (a.narrate) {
            // The speech is made before the card because its length sets the card's: with the
            // default 3 seconds and a clip of 5.2, the card stays for 5.2. A failed clip therefore
            // leaves no card in the video.
            auto made = synthesize_clip(speech_of(session), *a.narrate, std::nullopt, false);
            if (std::string* error = std::get_if<std::string>(&made)) return StepResult::fail(*error);
            clip = std::get<qv::JsonValue>(std::move(made));
            const qv::JsonValue* spoken = qv::json_get(clip, "seconds");
            double clip_seconds = spoken ? qv::json_number_f64(*spoken).value_or(0) : 0;
            seconds = std::max(seconds, static_cast<float>(clip_seconds));
        }
        r.dark = app.dark;
        if (std::optional<std::string> error = draw_title_card(r, a.title, a.subtitle, seconds, a.chapter)) {
            return StepResult::fail(*error);
        }
        // Without narration the clip is a default JSON value, which the reply leaves out unless it
        // is an object.
        return StepResult::ok(std::move(clip));
    } else if constexpr (std::is_same_v<A, act::Narrate>) {
        return of_speech(synthesize_clip(speech_of(session), a.text, a.caption, a.block));
    } else if constexpr (std::is_same_v<A, act::Chapter>) {
        return of_error(record_chapter(r, a.title));
    } else if constexpr (std::is_same_v<A, act::Zoom>) {
        std::optional<FracRect> rect;
        if (a.region) {
            auto fraction = region_fraction(session, app, *a.region);
            if (std::string* error = std::get_if<std::string>(&fraction)) return StepResult::fail(*error);
            rect = std::get<FracRect>(fraction);
        }
        return of_error(record_zoom(r, rect, a.seconds.value_or(0.9f)));
    } else {
        // What remains here is Highlight, the last of the action types that start_step passes on.
        auto fraction = region_fraction(session, app, a.region);
        if (std::string* error = std::get_if<std::string>(&fraction)) return StepResult::fail(*error);
        return of_error(record_highlight(r, std::get<FracRect>(fraction), a.seconds.value_or(1.5f)));
    }
}

// Applies an action: its error is the reply; else the step settles (and,
// while recording, its picture is held).
void apply_step(AutomationSession& session, DesktopApp& app, const Action& action, bool wait, float hold) {
    StepResult result = apply_action(app, action);
    // A refused action is answered at once, without settling or filming.
    if (result.error) {
        write_control_reply(session, app, result);
        return;
    }
    // The action may have changed the theme, so the recorder is told before the next frames are
    // composed.
    if (session.recorder) session.recorder->dark = app.dark;
    finish_step(session, app, wait, std::move(result), hold);
}

const std::string& typed_text(const act::Search& a) { return a.query; }
const std::string& typed_text(const act::Ask& a) { return a.question; }

// A recorded set whose input is scrolled out of view: the input is brought
// into view and filmed for a moment, then the step is taken again (without
// a reply of its own) for the glide and the set.
bool bring_input_into_view(AutomationSession& session, DesktopApp& app, const RunStep& step, const act::Set& set) {
    OpenCapability* open = open_capability_of(app);
    // The stored text stops a loop. When the same step comes round again it is not revealed a
    // second time, even if its input is still out of view, and goes on to the glide and the set.
    if (open == nullptr || session.revealed_step_text == session.step_text) return false;
    const std::string wanted = ascii_lowercase(set.input);
    auto field = std::find_if(open->form.inputs.begin(), open->form.inputs.end(),
                              [&](const InputField& f) { return ascii_lowercase(f.symbol) == wanted; });
    // Nothing to do for an unknown input, which the action itself will judge, or for one that the
    // last frame drew.
    if (field == open->form.inputs.end() || action_region(app, step.action)) return false;
    open->last_set_input = field->symbol;
    open->pending_input = field->symbol;
    session.revealed_step_text = session.step_text;
    // Undoes the count of this attempt, since take_step counts the step again when it is retaken.
    // The front of the queue makes it the very next step.
    --session.steps_taken;
    session.queued_steps.push_front(step);
    settle_then(session, app,
                follow::TakePicture{HoldUse{StepResult::ok(), kRevealSeconds, std::make_shared<HeldNext>(HeldNext{phase::Next{}})}});
    return true;
}

// One prefix of a recorded search or question a picture; then the action.
void typing_frame(AutomationSession& session, DesktopApp& app, phase::Typing typing) {
    // Each call uses up one prefix, films it and comes back through the held phase with the rest.
    // For "a b" two calls show "a" and "a b", and the third applies the action.
    if (typing.prefixes.empty()) {
        apply_step(session, app, typing.action, typing.wait, typing.hold.value_or(session.hold));
        return;
    }
    std::string prefix = std::move(typing.prefixes.front());
    typing.prefixes.pop_front();
    if (typing.into_ask_box) {
        app.ask_text = std::move(prefix);
    } else {
        app.search_text = std::move(prefix);
        // The selection belonged to the results of the previous text, so it goes back to the
        // first.
        app.selected_result = 0;
        app.result_follows_open = false;
    }
    // Copied first, because `typing` itself is moved into the held phase in the next statement.
    const float seconds = typing.prefix_hold;
    settle_then(session, app,
                follow::TakePicture{HoldUse{StepResult::ok(), seconds, std::make_shared<HeldNext>(HeldNext{std::move(typing)})}});
}

// Dispatches on the action's type. Each branch answers at once, sets the phase that will lead to
// the answer, or hands over to a function that does one of the two. A branch that answers early
// must return before it sets another phase.
void start_step(AutomationSession& session, DesktopApp& app, const RunStep& step) {
    const Action& action = step.action;
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, act::Resize>) {
                apply_action(app, action);  // whether the window took the size is judged below
                session.phase = phase::Resize{now_of(app), a.width, a.height, 0, step.hold.value_or(session.hold)};
            } else if constexpr (std::is_same_v<A, act::Wait>) {
                // With a recorder, 500 ms at 30 fps become 15 frames composed within this call,
                // and the reply follows directly.
                if (session.recorder) {
                    // Video time: the wait is filmed at once, not waited out.
                    write_control_reply(session, app, of_error(record_for_ms(session, a.ms)));
                    return;
                }
                session.phase = phase::Sleep{follow::Reply{StepResult::ok()},
                                             now_of(app) + std::chrono::milliseconds(a.ms)};
            } else if constexpr (std::is_same_v<A, act::WaitIdle>) {
                settle_then(session, app, follow::Reply{StepResult::ok()});
            } else if constexpr (std::is_same_v<A, act::Screenshot>) {
                // The name is judged before any waiting, so a refused file is answered at once.
                auto file = step_file(session, step, a.file);
                if (const std::string* error = std::get_if<std::string>(&file)) {
                    write_control_reply(session, app, StepResult::fail(*error));
                } else {
                    settle_then(session, app,
                                follow::TakePicture{ScreenshotUse{std::get<std::filesystem::path>(std::move(file)), a.region}});
                }
            } else if constexpr (std::is_same_v<A, act::State>) {
                std::optional<std::filesystem::path> path;
                if (a.file) {
                    auto file = step_file(session, step, *a.file);
                    if (const std::string* error = std::get_if<std::string>(&file)) {
                        write_control_reply(session, app, StepResult::fail(*error));
                        return;
                    }
                    path = std::get<std::filesystem::path>(std::move(file));
                }
                // The report is made after settling, so with `wait` set it describes the idle
                // window, and without it the window as it is on the next frame.
                settle_then(session, app, follow::WriteState{std::move(path)}, step.wait);
            } else if constexpr (std::is_same_v<A, act::Quit>) {
                // The reply goes out before end_session writes its closing lines, so the order of
                // output matches the order of steps.
                write_control_reply(session, app, StepResult::ok());
                if (!std::holds_alternative<phase::Done>(session.phase)) end_session(session, app);
            } else if constexpr (std::is_same_v<A, act::Intent>) {
                settle_then(session, app, follow::RunIntent{a.text, a.run});
            } else if constexpr (std::is_same_v<A, act::RecordStart>) {
                if (session.recorder) {
                    write_control_reply(session, app, StepResult::fail("a recording is running already (record stop first)"));
                    return;
                }
                // Kept in the session, so later recordings started without a rate use it too.
                if (a.fps) session.fps = *a.fps;
                std::filesystem::path path;
                if (!a.file.empty()) {
                    auto file = step_file(session, step, a.file);
                    if (const std::string* error = std::get_if<std::string>(&file)) {
                        write_control_reply(session, app, StepResult::fail(*error));
                        return;
                    }
                    path = std::get<std::filesystem::path>(std::move(file));
                }
                // Whether ffmpeg is there is asked now, off the window's
                // thread, while the window settles.
                std::shared_ptr<FfmpegProbe> probe = path.empty() || session.frames ? nullptr : FfmpegProbe::start();
                settle_then(session, app,
                            follow::TakePicture{StartRecordingUse{std::move(path), session.fps, session.pointer,
                                                                  session.frames, step.trusted_path, std::move(probe)}});
            } else if constexpr (std::is_same_v<A, act::RecordStop>) {
                if (!session.recorder) {
                    write_control_reply(session, app, StepResult::fail("nothing is being recorded"));
                    return;
                }
                auto report = record_stop(std::move(session.recorder));
                // The recorder is gone before the reply is built. That reply therefore carries no
                // "video_seconds", and the following steps run unfilmed.
                session.recorder.reset();
                if (std::string* error = std::get_if<std::string>(&report)) {
                    write_control_reply(session, app, StepResult::fail(*error));
                } else {
                    qv::JsonValue result = qv::json_object();
                    json_set(result, "recording", std::get<qv::JsonValue>(std::move(report)));
                    write_control_reply(session, app, StepResult::ok(std::move(result)));
                }
            } else if constexpr (std::is_same_v<A, act::Caption> || std::is_same_v<A, act::Title> ||
                                 std::is_same_v<A, act::Narrate> || std::is_same_v<A, act::Chapter> ||
                                 std::is_same_v<A, act::Zoom> || std::is_same_v<A, act::Highlight>) {
                write_control_reply(session, app, session.recorder ? film_step(session, app, a) : kNotRecording);
            } else {
                // The order matters for the film: reveal the input, glide to the widget, show the
                // typing, then apply the action. The glide uses the rectangle from the last frame,
                // which the action could move or remove.
                if (session.recorder) {
                    if constexpr (std::is_same_v<A, act::Set>) {
                        if (bring_input_into_view(session, app, step, a)) return;
                    }
                    if (std::optional<std::string> error = glide_pointer(session, app, action)) {
                        write_control_reply(session, app, StepResult::fail(*error));
                        return;
                    }
                    if constexpr (std::is_same_v<A, act::Search> || std::is_same_v<A, act::Ask>) {
                        const std::string& text = typed_text(a);
                        // Blank text has nothing to show being typed and is applied directly.
                        if (!trim_space(text).empty()) {
                            std::vector<std::string> prefixes = typing_steps(text);
                            // The typing time is shared out evenly: four prefixes of 1.6 seconds
                            // in all are held for 0.4 each.
                            const float each = kTypingSeconds / static_cast<float>(std::max<std::size_t>(prefixes.size(), 1));
                            session.phase = phase::Typing{std::deque<std::string>(prefixes.begin(), prefixes.end()),
                                                          action, step.hold, step.wait, each,
                                                          std::is_same_v<A, act::Ask>};
                            return;
                        }
                    }
                }
                apply_step(session, app, action, step.wait, step.hold.value_or(session.hold));
            }
        },
        action);
}

// The next step: a sentence's queued actions first, then the script or the
// control input. Returns true when a control message was taken.
bool take_step(AutomationSession& session, DesktopApp& app) {
    // The result tells run_script_frame whether to look for more input at once or to poll after a
    // pause. The phase is already Next on entry, so returning without setting one tries again on a
    // later frame.
    std::optional<RunStep> step;
    bool took_input = false;
    if (!session.queued_steps.empty()) {
        step = std::move(session.queued_steps.front());
        session.queued_steps.pop_front();
    } else if (!session.control) {
        // Running out of steps is the normal end of a script.
        if (session.steps.empty()) {
            end_session(session, app);
            return false;
        }
        step = std::move(session.steps.front());
        session.steps.pop_front();
    } else {
        std::optional<ControlInput> input = session.control->try_receive();
        if (!input) return false;
        took_input = true;
        // Queued actions are taken before the channel is read, so those of an earlier sentence
        // have been started by the time End is seen.
        if (input->kind == ControlInput::Kind::End) {
            end_session(session, app);
            return true;
        }
        std::string line(trim_space(input->text));
        // A placeholder: every path that reaches the check below has replaced it.
        std::variant<RunStep, std::string> read = std::string();
        // The error is looked at before the blank test, so a line that arrived damaged is answered
        // even when its text is blank.
        if (input->error) {
            read = *input->error;
        } else if (line.empty()) {
            return true;  // a blank line is no step
        } else if (std::variant<ScriptStep, std::string> got = read_control_line(line);
                   const ScriptStep* read_step = std::get_if<ScriptStep>(&got)) {
            RunStep run = plain_step(read_step->action);
            run.hold = read_step->hold;
            run.wait = read_step->wait;
            read = std::move(run);
        } else {
            read = std::get<std::string>(std::move(got));
        }
        if (const std::string* error = std::get_if<std::string>(&read)) {
            // An unreadable line counts as a step, so its reply has a number of its own. Blank
            // lines and End are not counted.
            ++session.steps_taken;
            session.step_text = line;
            write_control_reply(session, app, StepResult::fail(*error));
            return true;
        }
        step = std::get<RunStep>(std::move(read));
    }
    ++session.steps_taken;
    // A step that could not be read carries its text and its error as a pair. It fails when its
    // turn comes, after the steps before it have run.
    if (step->unread) {
        session.step_text = step->unread->first;
        write_control_reply(session, app, StepResult::fail(step->unread->second));
        return took_input;
    }
    session.step_text = action_text(step->action);
    start_step(session, app, *step);
    return took_input;
}

// Reads a sentence into a plan of actions and replies with their texts. With `run` set, the
// actions are also queued as steps that each give a reply of their own.
StepResult run_intent(AutomationSession& session, DesktopApp& app, const follow::RunIntent& intent) {
    IntentResult read = read_intent(intent.text, window_state_json(app));
    if (const std::string* reply = std::get_if<std::string>(&read)) return StepResult::fail(*reply);
    IntentPlan& plan = std::get<IntentPlan>(read);
    qv::JsonValue texts = qv::json_array();
    // The texts are made before the actions are moved into the queue below.
    for (const Action& a : plan.actions) qv::json_push(texts, json_string(action_text(a)));
    qv::JsonValue result = qv::json_object();
    json_set(result, "plan", std::move(texts));
    json_set(result, "runs", qv::json_bool(intent.run));
    if (plan.note) json_set(result, "say", json_string(*plan.note));
    if (intent.run) {
        // Pushing to the front from last to first keeps the order: a plan of A and B leaves A at
        // the head, then B, then whatever was queued before.
        for (auto it = plan.actions.rbegin(); it != plan.actions.rend(); ++it) {
            session.queued_steps.push_front(plain_step(std::move(*it)));
        }
    }
    return StepResult::ok(std::move(result));
}

void carry_out(AutomationSession& session, DesktopApp& app, FollowUp then, bool timed_out) {
    if (auto* reply = std::get_if<follow::Reply>(&then)) {
        // Running out of time fails only a plain reply. Pictures, state reports and sentences go
        // on with the window as it is.
        write_control_reply(session, app,
                            timed_out ? StepResult::fail("the window did not become idle within 120 s")
                                      : std::move(reply->result));
    } else if (auto* picture = std::get_if<follow::TakePicture>(&then)) {
        // The picture is not asked for yet; picture_wait does that on its first call.
        session.phase = phase::Picture{std::move(picture->use), now_of(app), false};
    } else if (auto* state = std::get_if<follow::WriteState>(&then)) {
        qv::JsonValue report = window_state_json(app);
        if (!state->file) {
            qv::JsonValue result = qv::json_object();
            json_set(result, "state", std::move(report));
            write_control_reply(session, app, StepResult::ok(std::move(result)));
        } else if (std::optional<std::string> error = write_file_whole(*state->file, qv::json_write_pretty(report) + "\n")) {
            write_control_reply(session, app, StepResult::fail(could_not_write_error(*state->file, *error)));
        } else {
            qv::JsonValue result = qv::json_object();
            json_set(result, "file", json_string(state->file->string()));
            write_control_reply(session, app, StepResult::ok(std::move(result)));
        }
    } else {
        // The actions are queued while the argument is evaluated, before the reply sets phase
        // Next, so the next step taken is the plan's first.
        write_control_reply(session, app, run_intent(session, app, std::get<follow::RunIntent>(then)));
    }
}

// Called once a frame until the window has been idle for enough frames and enough time, or the
// limit has passed. `p` is a copy that must be put back into the session as long as the wait goes
// on.
void settle(AutomationSession& session, DesktopApp& app, phase::Settle p) {
    Clock::time_point now = now_of(app);
    std::uint32_t n = p.frames + 1;
    bool idle = window_is_idle(app);
    // The first idle frame after a busy one restarts the clock as well: when the work ended
    // between the two is unknown, so idle time counts from the frame that saw it.
    if (!idle || p.busy_seen) p.idle_since = now;
    p.busy_seen = !idle;
    // A step that does not wait for idleness is settled on its first call. Otherwise the frame
    // count and the quiet time must both be reached.
    bool settled = !p.wait_idle || (idle && n >= kSettleFrames && seconds_since(p.idle_since, now) >= kSettleSeconds);
    if (settled) {
        carry_out(session, app, std::move(p.then), false);
    } else if (seconds_since(p.started, now) > kIdleTimeoutSeconds) {
        carry_out(session, app, std::move(p.then), true);
    } else {
        p.frames = n;
        session.phase = std::move(p);
    }
}

std::pair<float, float> screen_size() {
    // Without a toolkit context the size is 0 by 0, and GetIO must not be called.
    if (ImGui::GetCurrentContext() == nullptr) return {0.0f, 0.0f};
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    return {size.x, size.y};
}

qv::JsonValue whole_float(float x) {
    // Rounds and adds ".0", so 1279.6 is written as 1280.0 and stays a float in the JSON text.
    // Digits with ".0" form a valid number, which allows the dereference.
    return *qv::json_number_from_text(std::to_string(static_cast<long long>(std::round(x))) + ".0");
}

void resize_wait(AutomationSession& session, DesktopApp& app, phase::Resize p) {
    auto [w, h] = screen_size();
    // A difference below one unit in each direction counts as the size asked for.
    bool taken = std::fabs(w - p.width) < 1.0f && std::fabs(h - p.height) < 1.0f;
    // Whichever runs out first, frames or time, ends the wait. That is no error: the reply gives
    // the size the window really has and adds a note.
    if (!taken && p.frames <= kResizeFrames && seconds_since(p.started, now_of(app)) <= kResizeTimeoutSeconds) {
        ++p.frames;
        session.phase = p;
        return;
    }
    qv::JsonValue result = qv::json_object();
    json_set(result, "width", whole_float(w));
    json_set(result, "height", whole_float(h));
    if (!taken) json_set(result, "note", json_string("the window could not take that size here (the screen may be smaller)"));
    finish_step(session, app, true, StepResult::ok(std::move(result)), p.hold);
}

// Checks the picture, cuts out the region if one is named, then writes it as PNG. Each failure
// returns before the next stage, so a bad region leaves no file.
StepResult save_screenshot(const DesktopApp& app, const ScreenshotUse& use, const WindowPicture& picture) {
    auto checked = color_image_to_rgba(picture);
    if (const std::string* error = std::get_if<std::string>(&checked)) return StepResult::fail(*error);
    WindowPicture image = std::get<WindowPicture>(std::move(checked));
    if (use.region) {
        // Resolved against the picture's own size, so the rectangle fits the pixels that are cut.
        auto rect = resolve_region(*use.region, app.last_layout.regions, image.width, image.height, screen_scale());
        if (const std::string* error = std::get_if<std::string>(&rect)) return StepResult::fail(*error);
        image = cut_region(image, std::get<PixelRect>(rect));
    }
    // Lower-cased, so ".PNG" is accepted. Any other extension, or none, is refused before anything
    // is written.
    std::string extension = ascii_lowercase(use.file.extension().string());
    std::optional<std::string> error;
    if (extension != ".png") {
        error = "the file name's extension names no image format this program writes (use .png)";
    } else {
        error = write_png_whole(use.file, image.width, image.height, image.rgba.data());
    }
    if (error) return StepResult::fail("could not save " + use.file.string() + ": " + *error);
    qv::JsonValue result = qv::json_object();
    json_set(result, "file", json_string(use.file.string()));
    json_set(result, "width", qv::json_from_i64(image.width));
    json_set(result, "height", qv::json_from_i64(image.height));
    json_set(result, "renderer", json_string(std::string(renderer_name(app.renderer_code))));
    return StepResult::ok(std::move(result));
}

// A recording's start that still waits for the answer whether ffmpeg is there.
bool waits_for_ffmpeg(const phase::Picture& p) {
    const StartRecordingUse* start = std::get_if<StartRecordingUse>(&p.use);
    // False once the probe has answered, whatever the answer, and also when no probe was needed.
    return start != nullptr && start->ffmpeg && !start->ffmpeg->done();
}

StepResult start_recording(AutomationSession& session, const DesktopApp& app, const StartRecordingUse& use,
                           const WindowPicture& picture) {
    auto checked = color_image_to_rgba(picture);
    if (const std::string* error = std::get_if<std::string>(&checked)) return StepResult::fail(*error);
    RecordOptions options{use.file, use.fps, use.pointer, use.frames, app.dark, std::nullopt};
    // An untrusted name passes the output folder on to the recorder; a trusted one sets no such
    // limit.
    if (!use.trusted_path) options.inside = session.out_dir;
    auto started = record_start(options, std::get<WindowPicture>(std::move(checked)), use.ffmpeg);
    if (std::string* error = std::get_if<std::string>(&started)) return StepResult::fail(*error);
    // From here on the session counts as recording: the reply to this very step already has
    // "video_seconds", and later steps are filmed.
    session.recorder = std::get<std::unique_ptr<Recorder>>(std::move(started));
    session.recorder->narration = clone_narration_settings(session.narration);
    qv::JsonValue result = qv::json_object();
    json_set(result, "recording", json_string(path_text(use.file)));
    json_set(result, "width", qv::json_from_i64(session.recorder->frame_width));
    json_set(result, "height", qv::json_from_i64(session.recorder->frame_height));
    json_set(result, "fps", qv::json_from_i64(session.recorder->fps));
    return StepResult::ok(std::move(result));
}

// Films the picture for the hold. A hold with a phase to go on in leaves
// that phase set and gives no result (nothing is answered yet).
std::optional<StepResult> hold_picture(AutomationSession& session, const DesktopApp& app, HoldUse use,
                                       const WindowPicture& picture) {
    auto checked = color_image_to_rgba(picture);
    if (const std::string* error = std::get_if<std::string>(&checked)) return StepResult::fail(*error);
    if (session.recorder) {
        // The new picture must be in place before record_hold, which films what the recorder
        // holds.
        set_recorder_frame(*session.recorder, std::get<WindowPicture>(std::move(checked)));
        session.recorder->dark = app.dark;
        if (std::optional<std::string> error = record_hold(*session.recorder, use.seconds)) return StepResult::fail(*error);
    }
    if (use.next) {
        // The caller must not set a phase or reply after this, or the held phase would be lost.
        session.phase = std::move(use.next->phase);
        return std::nullopt;
    }
    return std::move(use.result);
}

void picture_wait(AutomationSession& session, DesktopApp& app, phase::Picture p,
                  std::optional<WindowPicture> picture) {
    // A picture counts only after this phase has asked for one; one that turns up earlier is
    // dropped.
    if (picture && p.requested) {
        StepResult result;
        if (const ScreenshotUse* shot = std::get_if<ScreenshotUse>(&p.use)) {
            result = save_screenshot(app, *shot, *picture);
        } else if (const StartRecordingUse* start = std::get_if<StartRecordingUse>(&p.use)) {
            result = start_recording(session, app, *start, *picture);
        } else {
            std::optional<StepResult> held = hold_picture(session, app, std::get<HoldUse>(std::move(p.use)), *picture);
            // hold_picture has already set the phase to go on in.
            if (!held) return;
            result = std::move(*held);
        }
        write_control_reply(session, app, result);
        return;
    }
    if (!p.requested) {
        if (waits_for_ffmpeg(p)) {
            // The picture is asked for once the answer is in; its wait
            // counts from then.
            p.since = now_of(app);
            session.phase = std::move(p);
            return;
        }
        if (app.shell != nullptr) app.shell->request_picture();
        // Set even without a shell, in which case the wait runs into the time limit. `since` is
        // not renewed, so the limit counts from the start of the phase or from the last frame
        // spent waiting for ffmpeg.
        p.requested = true;
    } else if (seconds_since(p.since, now_of(app)) > kPictureTimeoutSeconds) {
        write_control_reply(session, app, StepResult::fail("the renderer gave no picture of the window"));
        return;
    }
    session.phase = std::move(p);
}

}  // namespace

// Finishes in a fixed order: the recording, the closing line, the exit status, the channel, then
// the window. The phase becomes Done, which run_script_frame keeps, so no further step is taken.
void end_session(AutomationSession& session, DesktopApp& app) {
    if (session.recorder) {
        // A recording still running is finished, so its video is whole.
        auto report = record_stop(std::move(session.recorder));
        session.recorder.reset();
        qv::JsonValue line = qv::json_object();
        json_set(line, "action", json_string("record stop"));
        if (std::string* error = std::get_if<std::string>(&report)) {
            // Must come before the closing line, so that a video that could not be finished makes
            // the whole run fail.
            session.failed = true;
            std::fprintf(stderr, "the recording could not be finished: %s\n", error->c_str());
            json_set(line, "ok", qv::json_bool(false));
            json_set(line, "error", json_string(*error));
        } else {
            json_set(line, "ok", qv::json_bool(true));
            json_set(line, "recording", std::get<qv::JsonValue>(std::move(report)));
        }
        emit(session, qv::json_write(line));
    }
    // Only a script prints the closing line and sets the exit status, 1 after any failed step and
    // 0 otherwise. Control mode leaves the status alone.
    if (session.script_mode) {
        qv::JsonValue done = qv::json_object();
        json_set(done, "done", qv::json_bool(true));
        json_set(done, "step", qv::json_from_i64(static_cast<std::int64_t>(session.steps_taken)));
        json_set(done, "ok", qv::json_bool(!session.failed));
        emit(session, qv::json_write(done));
        set_exit_status(session.failed ? 1 : 0);
    }
    // Drops the input still waiting and makes the reading thread's next send fail, which stops
    // that thread.
    if (session.control) session.control->close_receiver();
    session.phase = phase::Done{};
    if (app.shell != nullptr) app.shell->request_close();
}

void run_script_frame(AutomationSession& session, DesktopApp& app) {
    // Taken out of the app on every call, needed or not, so a picture from an earlier frame cannot
    // answer a later request.
    std::optional<WindowPicture> picture = std::move(app.picture);
    app.picture.reset();
    // The phase is moved out and Next stands in its place while the step runs. Code that wants to
    // stay in its phase must therefore put it back.
    SessionPhase current = std::exchange(session.phase, phase::Next{});
    bool took_input = false;
    if (std::holds_alternative<phase::Next>(current)) {
        took_input = take_step(session, app);
    } else if (auto* s = std::get_if<phase::Settle>(&current)) {
        settle(session, app, std::move(*s));
    } else if (auto* sleep = std::get_if<phase::Sleep>(&current)) {
        Clock::time_point now = now_of(app);
        if (now < sleep->until) {
            // Asks for one frame when the time is up and returns, which skips the immediate
            // repaint at the end.
            if (app.shell != nullptr) app.shell->repaint_after(std::chrono::duration<double>(sleep->until - now).count());
            session.phase = std::move(*sleep);
            return;
        }
        // Without waiting for idleness, so the reply comes on the next frame.
        settle_then(session, app, std::move(sleep->then), false);
    } else if (auto* r = std::get_if<phase::Resize>(&current)) {
        resize_wait(session, app, *r);
    } else if (auto* p = std::get_if<phase::Picture>(&current)) {
        picture_wait(session, app, std::move(*p), std::move(picture));
    } else if (auto* typing = std::get_if<phase::Typing>(&current)) {
        typing_frame(session, app, std::move(*typing));
    } else {
        // Done was replaced by the exchange above and has to be restored, or the next call would
        // take another step.
        session.phase = phase::Done{};
    }
    // A finished session asks for no more frames, and without a shell there is nothing to ask.
    if (app.shell == nullptr || std::holds_alternative<phase::Done>(session.phase)) return;
    // Control mode polls its channel; a line that has just been taken may
    // have others waiting behind it, so the next frame comes at once.
    if (std::holds_alternative<phase::Next>(session.phase) && !session.script_mode && !took_input) {
        app.shell->repaint_after(kControlPollSeconds);
    } else if (const auto* p = std::get_if<phase::Picture>(&session.phase); p && waits_for_ffmpeg(*p)) {
        // The probe runs off this thread, so its answer is polled at the same pace as the control
        // channel.
        app.shell->repaint_after(kControlPollSeconds);
    } else if (const auto* s = std::get_if<phase::Settle>(&session.phase)) {
        // A settling step needs its frames, then only time: frames drawn
        // meanwhile would take the processor from the work being waited for.
        double delay = settle_repaint_delay(*s, now_of(app), kSettleBusyPollSeconds);
        if (delay > 0) {
            app.shell->repaint_after(delay);
        } else {
            app.shell->waker()->repaint();
        }
    } else {
        app.shell->waker()->repaint();
    }
}

// Catches work that began after settle last looked at the window. Restarting the idle time here
// keeps a step from being reported as settled while that work is running.
void note_busy_after_frame(AutomationSession& session, DesktopApp& app) {
    auto* s = std::get_if<phase::Settle>(&session.phase);
    if (s == nullptr || window_is_idle(app)) return;
    s->idle_since = now_of(app);
    s->busy_seen = true;
}

// Tells how long the next frame can wait without delaying the settling; 0 means at once. While the
// window is busy it is the given polling interval.
double settle_repaint_delay(const phase::Settle& settle, Clock::time_point now, double busy_poll) {
    if (!settle.wait_idle) return 0;
    if (settle.busy_seen) return busy_poll;
    // settle adds one to `frames` before it compares, hence the same addition here. Until the next
    // call can reach the required count, frames are drawn without a pause.
    if (settle.frames + 1 < kSettleFrames) return 0;
    // What is left of the quiet time, held at 0 once it has passed.
    return std::max(0.0, kSettleSeconds - seconds_since(settle.idle_since, now));
}

AutomationSession* running_session(DesktopApp& app) {
    // The cast gives null both for an empty runner and for one of another type. The session
    // returned belongs to the runner, so the pointer is good only as long as that runner lives.
    auto* driver = dynamic_cast<SessionDriver*>(app.runner.get());
    return driver != nullptr ? &driver->session : nullptr;
}

}  // namespace desk

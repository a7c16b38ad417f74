// The action executor and the script runner on a toolkit context without a
// window: a fake shell with a clock the test moves, control lines pushed
// into the channel, reply lines collected; recorded runs filmed from the
// pictures the fake shell hands over.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "desktop/src/automation/exit_status.hpp"
#include "desktop/src/automation/pacing.hpp"
#include "desktop/src/automation/script_runner.hpp"
#include "desktop/src/automation/state_report.hpp"
#include "desktop/src/intent/read_intent.hpp"
#include "desktop/src/cli/options.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/workers.hpp"
#include "desktop/tests/child_process.hpp"
#include "desktop/tests/fake_shell.hpp"

namespace desk {
namespace {

using test::FakeShell;
using test::TempDir;

// Drives the action executor and the script runner through an ImGui context that has no window,
// and checks the reply lines, the app's state and the process's exit status. A test loads a
// session with start() or control(), then frame() carries one pass of input hook, layout and
// render, in which the session takes its next look at the app. Waits in the session follow the
// fake shell's clock, so a test moves time itself, while worker threads run in real time. The
// recorded runs build on the same class and compare counted frames with pacing rules computed
// separately here.
std::vector<RunStep> steps_of(std::initializer_list<const char*> lines) {
    std::vector<RunStep> steps;
    for (const char* line : lines) {
        auto read = step_from_json(qv::json_string(line));
        // A line that fails to parse is reported here, but EXPECT does not stop the function; the
        // std::get below then throws, which ends the test.
        EXPECT_TRUE(std::holds_alternative<RunStep>(read)) << line;
        steps.push_back(std::get<RunStep>(std::move(read)));
    }
    return steps;
}

namespace fs = std::filesystem;

// The temporary vector lives until the end of the full expression, so its only step can be moved
// out into the return value.
RunStep step_of(const std::string& line) { return std::move(steps_of({line.c_str()}).front()); }

// 18 words with 17 spaces between them, which is more than the 14 typing cuts that rule_typing
// allows, so this question exercises the cap.
constexpr std::string_view kQuestion =
    "Geodesic destination: lat1 = 52.2, lon1 = 0.12, azimuth = 45, distance = 100 km, ellipsoid = WGS84";

// A recording without a file: frames are composed and counted only.
RunStep record_start_step(std::uint32_t fps) { return plain_step(act::RecordStart{"", fps}); }

// What the pacing rules give, worked out here on their own: d seconds are
// round(d x fps) frames, halves away from zero.
std::uint64_t rule_frames(double seconds, std::uint32_t fps) {
    // At 10 fps, 0.35 s is 3.5 frames and counts as 4; at 30 fps it is 10.5 frames and counts as
    // 11.
    return static_cast<std::uint64_t>(std::llround(seconds * fps));
}
// The glide lasts at least one frame however low the rate, while the click may round to none. At
// 30 fps this gives 21 + 11 = 32 frames, at 10 fps 7 + 4 = 11.
std::uint64_t rule_glide_and_click(std::uint32_t fps) {
    return std::max<std::uint64_t>(1, rule_frames(0.7, fps)) + rule_frames(0.35, fps);
}
// Typing takes about 1.6 s, shared evenly by the prefixes shown. Each prefix is rounded to whole
// frames by itself, so the total can differ from 1.6 s: the question has 18 cuts, capped to 14,
// each round(1.6 / 14 x 30) = 3 frames, in all 42 rather than 48.
std::uint64_t rule_typing(std::string_view text, std::uint32_t fps) {
    // Starting from 1 keeps the divisor below from being zero, also for a text without spaces or
    // an empty one.
    std::size_t cuts = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
    std::size_t m = std::min<std::size_t>(cuts, 14);
    return m * rule_frames(1.6 / static_cast<double>(m), fps);
}

// Holds one app, its fake shell and the replies collected so far. Tests that call apply_action
// through outcome() need no session; frame-driven ones must call start() or control() before
// run(), which reads the running session's phase.
class Runner : public ::testing::Test {
protected:
    // Declared before the app, which keeps a pointer to it, so that it is destroyed after the app.
    FakeShell shell;
    DesktopApp app;
    std::vector<std::string> replies;
    // Shared with the control session, so a test can go on sending lines after the session has
    // been started.
    std::shared_ptr<ControlChannel> channel = std::make_shared<ControlChannel>();
    // Read by SetUp for the context's size and by frame() for the picture's size; a derived class
    // has to change it before SetUp runs.
    ImVec2 screen{1000, 700};
    // Hand the runner a picture of the window whenever it asks for one
    // (each one different from the last), as a renderer would.
    bool give_pictures = false;
    // The value of shell.pictures_requested at the last delivery. Setting it to that count, not
    // adding one, means that several requests within one frame are answered by a single picture.
    int pictures_given = 0;

    void SetUp() override {
        test::create_headless_imgui(screen);
        app.shell = &shell;
        app.focus_ask = false;
        app.automation = true;
    }
    // Worker threads may outlive the test body, so up to 3000 x 10 ms = 30 s are given for them to
    // end before the members they might touch go away.
    void TearDown() override {
        ImGui::DestroyContext();
        for (int i = 0; i < 3000 && live_workers() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Takes the session over and replaces the runner of an earlier call, so one test can run
    // several sessions in a row. The callback captures this object and appends to replies without
    // clearing them; a test that starts again clears them itself.
    void start(AutomationSession session) {
        session.write_line = [this](const std::string& line) { replies.push_back(line); };
        app.runner = std::make_unique<SessionDriver>(std::move(session));
    }
    // Queues the lines before the session exists, so the first frame finds them waiting. With end
    // = false the channel stays open, and the test must send the End itself or the run goes on
    // until its frame limit.
    void control(std::initializer_list<std::string> lines, bool end = true) {
        for (const std::string& line : lines) channel->send({ControlInput::Kind::Line, line, std::nullopt});
        if (end) channel->send({ControlInput::Kind::End, {}, std::nullopt});
        start(control_session(channel, "."));
    }
    // The order matters: the hook feeds input into ImGui's IO before NewFrame consumes it, and the
    // picture is handed over after Render, so the session can use it in the next frame at the
    // earliest. The clock is left alone; callers advance it.
    void frame() {
        app_raw_input_hook(app, ImGui::GetIO());
        ImGui::NewFrame();
        update_frame(app);
        ImGui::Render();
        if (give_pictures && shell.pictures_requested > pictures_given) {
            pictures_given = shell.pictures_requested;
            WindowPicture picture{static_cast<std::uint32_t>(screen.x), static_cast<std::uint32_t>(screen.y), {}};
            picture.rgba.assign(std::size_t(picture.width) * picture.height * 4, 0xee);
            // The first byte carries the request count modulo 256, so two pictures in a row differ
            // even after the count wraps.
            picture.rgba[0] = static_cast<std::uint8_t>(pictures_given);
            app.picture = std::move(picture);
        }
    }
    // Frames 30 ms apart until the run has ended (or `limit` frames), with
    // worker results waited for in real time.
    void run(int limit = 4000) {
        // Reaching the limit is no failure here; the caller notices it by the number of replies or
        // by the phase.
        for (int i = 0; i < limit && !std::holds_alternative<phase::Done>(running_session(app)->phase); ++i) {
            // A short real sleep, because a worker's result does not come sooner when the fake
            // clock moves.
            if (!window_is_idle(app)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frame();
            shell.advance(0.03);
        }
    }
    // An index past the end is recorded as a failure and yields a JSON null instead of reading
    // outside the vector, so the remaining checks of the test still run.
    qv::JsonValue reply(std::size_t i) {
        EXPECT_LT(i, replies.size());
        return i < replies.size() ? qv::json_parse(replies[i]).value : qv::json_null();
    }
    std::string field(std::size_t i, std::string_view key) {
        // The parsed value is kept in a local because json_get returns a pointer, which would
        // otherwise point into a destroyed temporary.
        qv::JsonValue r = reply(i);
        const qv::JsonValue* v = qv::json_get(r, key);
        if (v == nullptr) return "<none>";
        return v->kind == qv::JsonKind::String ? v->text : qv::json_write(*v);
    }
};

// Ten lines go in, two of them blank, and one more is sent below with an error of its own: 10 - 2
// + 1 = 9 replies. Failed steps stand between successful ones to show that the run continues after
// each of them.
TEST_F(Runner, ControlModeAnswersEveryStepAndKeepsGoing) {
    set_exit_status(0);
    control({"", "   ", "fly away", "compute", "search geodesic destination", "{bad json", R"({"action": "about"})",
             "  home  ", "record stop", "caption Hello there 3s"},
            false);
    // The third member carries an error found while the line was being read. The session must
    // answer with that text, as the last check on the replies shows, and not with a parse error
    // for the x's.
    channel->send({ControlInput::Kind::Line, std::string(20, 'x') + "...", std::string("the line is longer")});
    channel->send({ControlInput::Kind::End, {}, std::nullopt});
    run();
    ASSERT_EQ(replies.size(), 9u);  // the blank lines are no steps
    for (std::size_t i = 0; i < replies.size(); ++i) {
        // Steps are numbered from 1 over the lines that are steps, so a blank line leaves no gap
        // in the numbers.
        EXPECT_EQ(field(i, "step"), std::to_string(i + 1));
        EXPECT_NE(qv::json_get(reply(i), "state"), nullptr) << replies[i];
    }
    EXPECT_EQ(field(0, "action"), "fly away");
    EXPECT_EQ(field(0, "error"), "unknown action \"fly away\" (docs/DESKTOP_AUTOMATION.md lists them)");
    EXPECT_EQ(field(1, "error"), "no capability is open (open one first)");
    EXPECT_EQ(field(2, "ok"), "true");
    EXPECT_NE(field(2, "results"), "0");
    EXPECT_EQ(field(3, "error").rfind("not valid JSON: ", 0), 0u) << replies[3];
    EXPECT_EQ(field(4, "action"), "about");
    // The spaces around the word are gone from the action's text in the reply.
    EXPECT_EQ(field(5, "action"), "home");
    EXPECT_EQ(field(6, "error"), "nothing is being recorded");
    EXPECT_EQ(field(7, "note"), "not recording: this shows only in a video");
    EXPECT_EQ(field(8, "error"), "the line is longer");
    // The reply's keys: step, action, ok, the result's keys, then state.
    EXPECT_EQ(replies[2].rfind("{\"step\":3,\"action\":\"search geodesic destination\",\"ok\":true,\"results\":", 0), 0u);
    EXPECT_TRUE(shell.closed);
    EXPECT_EQ(exit_status(), 0);  // control mode: failed steps leave it alone
    // The home step came after about, so going home leaves the About box open.
    EXPECT_TRUE(app.about_open);
}

// Three ways for a script to end: all steps done, a step failed, a quit. In the last two the home
// step behind is never answered, and the done line carries the number of the last step that ran.
TEST_F(Runner, ScriptEndsAtItsFirstFailedStepWithStatusOne) {
    struct Case {
        std::vector<RunStep> steps;
        std::vector<std::string> last_lines;
        int status;
    };
    const Case cases[] = {
        {steps_of({"about", "theme dark"}), {"{\"step\":2,\"action\":\"theme dark\",\"ok\":true}",
                                              "{\"done\":true,\"step\":2,\"ok\":true}"}, 0},
        {steps_of({"about", "compute", "home"}),
         {"{\"step\":2,\"action\":\"compute\",\"ok\":false,\"error\":\"no capability is open (open one first)\"}",
          "{\"done\":true,\"step\":2,\"ok\":false}"}, 1},
        {steps_of({"quit", "home"}), {"{\"step\":1,\"action\":\"quit\",\"ok\":true}",
                                      "{\"done\":true,\"step\":1,\"ok\":true}"}, 0},
    };
    for (const Case& c : cases) {
        replies.clear();
        shell.closed = false;
        // The status belongs to the whole process, not to a session. Starting from 1 means that
        // the cases expecting 0 pass only if the run sets it.
        set_exit_status(1);
        start(script_session(c.steps, "."));
        run();
        // An ASSERT, since the iterator arithmetic below needs at least two replies.
        ASSERT_GE(replies.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(replies.end() - 2, replies.end()), c.last_lines);
        EXPECT_EQ(exit_status(), c.status);
        EXPECT_TRUE(shell.closed);
    }
}

// Walks the idle wait across both of its limits by moving the clock by hand: first enough frames
// but too little time, then enough time but too few frames, then a window that stays busy until
// the wait gives up.
TEST_F(Runner, AStepWaitsForSixFramesAnd120MsOfIdlenessUnlessToldNotTo) {
    open_capability(app, kModelId, "geo_utm_zone", false);
    // Setting the flag by hand makes the window count as busy for exactly as long as the test
    // wants, with no worker involved.
    open_capability_of(app)->computing = true;  // a computation that never answers
    qv::JsonValue no_wait = qv::json_parse(R"({"action": "about", "wait": false})").value;
    std::vector<RunStep> steps = {std::get<RunStep>(step_from_json(no_wait))};
    // The range-for keeps the returned vector alive for the whole loop, so its steps can be moved
    // out.
    for (RunStep& s : steps_of({"wait idle", "wait idle", "wait idle"})) steps.push_back(std::move(s));
    start(script_session(std::move(steps), "."));
    frame();  // the step acts
    frame();  // and is reported at once, busy or not
    ASSERT_EQ(replies.size(), 1u);
    // Ten seconds and ten frames go by, far more than both idle limits, so only the busy flag can
    // be holding the reply back.
    for (int i = 0; i < 10; ++i) {
        shell.advance(1.0);
        frame();
    }
    EXPECT_EQ(replies.size(), 1u) << "busy: the wait goes on";
    open_capability_of(app)->computing = false;
    frame();
    // 119 ms and then 2 ms more put the two looks on either side of 120 ms. Frames are no obstacle
    // here, as those drawn while busy have already been counted.
    shell.advance(0.119);
    frame();
    EXPECT_EQ(replies.size(), 1u) << "idle for less than 120 ms";
    shell.advance(0.002);
    frame();
    ASSERT_EQ(replies.size(), 2u);

    frame();  // the next wait starts on an idle window
    // Five frames of 50 ms make 250 ms of idleness, well past 120 ms. The next frame comes without
    // moving the clock, so it is the frame count alone that completes the wait.
    for (int n = 1; n <= 5; ++n) {
        shell.advance(0.05);
        frame();
    }
    EXPECT_EQ(replies.size(), 2u) << "idle long enough, but fewer than six frames";
    frame();
    ASSERT_EQ(replies.size(), 3u);

    open_capability_of(app)->computing = true;
    frame();
    // The limit is exclusive: a look at exactly 120 s still waits and the one at 120.5 s fails.
    // The failure brings two lines at once, the step's error and the script's done line, which
    // takes the replies from 3 to 5.
    shell.advance(120.0);
    frame();
    EXPECT_EQ(replies.size(), 3u) << "exactly 120 s still waits";
    shell.advance(0.5);
    frame();
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_EQ(field(3, "error"), "the window did not become idle within 120 s");
    EXPECT_EQ(exit_status(), 1);
}

TEST_F(Runner, IdlenessCountsFromTheFirstLookThatFindsTheWindowIdle) {
    open_capability(app, kModelId, "geo_utm_zone", false);
    start(script_session(steps_of({"wait idle", "wait idle"}), "."));
    open_capability_of(app)->computing = true;
    // The clock stands still during these frames, so the frame condition is met while no idle time
    // has passed.
    for (int i = 0; i < 8; ++i) frame();  // the step starts; six frames counted, busy
    // Frames come far apart while the window waits: the work ends between
    // two looks, and 120 ms count from the look that first finds it idle.
    shell.advance(0.5);
    open_capability_of(app)->computing = false;
    frame();
    // 100 ms after the first idle look is too early, and the 20 ms added below reach 120 ms. Had
    // idleness counted from the last busy look, this frame would already have brought the reply.
    shell.advance(0.1);
    frame();
    EXPECT_TRUE(replies.empty()) << "idle for 100 ms only, though 600 ms since the last busy look";
    shell.advance(0.02);
    frame();
    ASSERT_EQ(replies.size(), 1u);

    // Work that a frame's layout or actions start after the runner looked
    // restarts the wait as well.
    for (int i = 0; i < 7; ++i) frame();
    shell.advance(0.2);
    open_capability_of(app)->computing = true;
    // The busy spell begins and ends between two frames, so no look by the runner could see it;
    // this call is what tells the session. Without it the next frame would find 200 + 100 = 300 ms
    // of idleness and reply.
    note_busy_after_frame(*running_session(app), app);
    open_capability_of(app)->computing = false;
    shell.advance(0.1);
    frame();
    EXPECT_EQ(replies.size(), 1u) << "busy after the last look, 100 ms ago";
    shell.advance(0.12);
    frame();
    EXPECT_EQ(replies.size(), 2u);
}

// Checks the delay until the next repaint without an app, from a hand-built settle phase. With
// enough frames counted, the delay is what remains of 120 ms: idle for 20 ms leaves 100 ms, idle
// for 50 ms leaves 70 ms, and idle for 300 ms gives 0, not a negative delay.
TEST(SettleRepaint, FramesWhileIdleThenOnlyTheRestOfTheIdleTime) {
    const Clock::time_point t0 = Clock::time_point() + std::chrono::hours(1);
    auto at = [&](double seconds) {
        // The cast cuts to whole clock ticks, which is why the delays are compared with a small
        // tolerance.
        return t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    struct Case {
        std::uint32_t frames;
        bool wait_idle, busy_seen;
        double now;  // seconds after idle_since
        double delay;
    } cases[] = {
        {0, true, false, 0.0, 0.0},     // frames still to count: at once
        {4, true, false, 0.2, 0.0},
        {5, true, false, 0.02, 0.10},   // the sixth frame comes when 120 ms have passed
        {9, true, false, 0.05, 0.07},
        {9, true, false, 0.3, 0.0},
        {9, true, true, 0.0, 0.05},     // busy: its work wakes the window, polled meanwhile
        {2, true, true, 0.0, 0.05},     // busy frames need not come at once to be counted
        {0, false, true, 0.0, 0.0},     // no idle wait: reported on the next frame
    };
    for (const Case& c : cases) {
        // The two time points are equal, so only the offset of now decides how much time has
        // passed. The 0.05 passed below is the polling interval, which comes back unchanged for a
        // busy window that is being waited for.
        phase::Settle settle{follow::Reply{StepResult::ok()}, t0, t0, c.frames, c.wait_idle, c.busy_seen};
        EXPECT_NEAR(settle_repaint_delay(settle, at(c.now), 0.05), c.delay, 1e-9)
            << c.frames << " frames, " << c.now << " s";
    }
}

// The first step names a subfolder and a region, the second climbs out of the folder with "..".
// The refusal is an ordinary step error, so the script ends there with its done line as the third
// reply.
TEST_F(Runner, ScreenshotsOfRegionsStayInsideTheOutputFolder) {
    TempDir dir;
    start(script_session(steps_of({"screenshot shots/part.png 1,0,2,1", "screenshot ../escape.png"}), dir.path));
    // Stops at the first request. Pictures are not given automatically in this test, so the step
    // stays waiting until the test supplies one of its own.
    for (int i = 0; i < 40 && shell.pictures_requested == 0; ++i) {
        frame();
        shell.advance(0.03);
    }
    ASSERT_EQ(shell.pictures_requested, 1);
    // A 3 x 2 picture whose red values 0 to 5 number the pixels. The region starts at x = 1, y = 0
    // and is 2 wide and 1 high, so it ends exactly at the right edge and the file must be 2 x 1.
    WindowPicture picture{3, 2, {}};
    for (std::uint8_t i = 0; i < 6; ++i) picture.rgba.insert(picture.rgba.end(), {i, 0, 0, 255});
    app.picture = picture;
    frame();
    frame();
    ASSERT_EQ(replies.size(), 3u);
    std::filesystem::path file = dir.path / "shots" / "part.png";
    EXPECT_EQ(replies[0], "{\"step\":1,\"action\":\"screenshot shots/part.png 1,0,2,1\",\"ok\":true,\"file\":\"" +
                              file.string() + "\",\"width\":2,\"height\":1,\"renderer\":\"glow\"}");
    // A PNG file begins with one non-ASCII byte followed by these three letters.
    EXPECT_EQ(test::slurp(file).substr(1, 3), "PNG");
    EXPECT_EQ(field(1, "error"),
              "\"../escape.png\" is outside the output folder: give a file name inside it (--out)");
}

// A sentence after "plan" is only translated, while one after "do" puts its actions in front of
// the remaining steps. That makes six lines: the plan, the do, its two actions, home and the done
// line.
TEST_F(Runner, SentencesPlanThenRunBeforeTheNextStep) {
    start(script_session(steps_of({"plan dark mode", "do dark mode, then show the about box", "home"}), "."));
    run();
    ASSERT_EQ(replies.size(), 6u);
    EXPECT_EQ(replies[0], "{\"step\":1,\"action\":\"plan dark mode\",\"ok\":true,\"plan\":[\"theme dark\"],\"runs\":false}");
    EXPECT_EQ(field(1, "plan"), "[\"theme dark\",\"about\"]");
    EXPECT_EQ(field(2, "action"), "theme dark");
    EXPECT_EQ(field(3, "action"), "about");
    EXPECT_EQ(field(4, "action"), "home");
    EXPECT_TRUE(app.dark);
    EXPECT_TRUE(app.about_open);
}

// Reads sentences against the reported state, with no session running. A result is either a
// message to show, as for "back" where there is nowhere to go, or a plan of actions, as for
// "scroll down".
TEST_F(Runner, TheHomePageReadsAsHomeForSentences) {
    qv::JsonValue state = window_state_json(app);
    EXPECT_EQ(qv::json_get_string(state, "view"), "model");
    IntentResult back = read_intent("back", state);
    ASSERT_TRUE(std::holds_alternative<std::string>(back));
    EXPECT_EQ(std::get<std::string>(back), "This is the home page already.");
    IntentResult scroll = read_intent("scroll down", state);
    ASSERT_TRUE(std::holds_alternative<IntentPlan>(scroll));
    EXPECT_EQ(action_text(std::get<IntentPlan>(scroll).actions.at(0)), "scroll model 300");
}

// Folds a step's result into one string so that the tables below can compare it: the error with a
// prefix, or else the JSON value, which is "null" for an action with nothing to tell.
std::string outcome(DesktopApp& app, const Action& action) {
    StepResult r = apply_action(app, action);
    return r.error ? "error: " + *r.error : qv::json_write(r.value);
}

// The cases run in order on one app and build on each other: compute succeeds while a capability
// is open and fails once home has closed it. Names match whatever their case and whether words are
// joined by a space, hyphen or underscore, but a mere beginning such as "geo" is refused.
TEST_F(Runner, ExecutorNamesModelsCapabilitiesAndSearchResults) {
    struct Case {
        Action action;
        std::string expected;
    };
    const Case cases[] = {
        {act::Search{"  "}, "{\"results\":0}"},
        {act::Choose{1}, "error: there are no search results (search first)"},
        {act::Open{"geo", std::nullopt}, "error: no model \"geo\" in this app"},
        {act::Open{"Geospatial-Analytics", std::nullopt}, "null"},
        {act::Open{"geospatial analytics", std::string("GEO-MAP-SCALE-GROUND-DISTANCE")}, "null"},
        {act::Open{"GEOSPATIAL_ANALYTICS", std::string("no such thing")},
         "error: no capability \"no such thing\" in Geospatial Analytics"},
        {act::Ask{" "}, "error: give a question"},
        {act::Compute{}, "null"},
        {act::Home{}, "null"},
        {act::Compute{}, "error: no capability is open (open one first)"},
        {act::NextFigure{}, "error: no capability is open"},
        {act::CopyAnswer{}, "error: no capability is open"},
        {act::Scroll{"answer", {}}, "error: the answer region is not on screen"},
        {act::Wait{5}, "null"},
        {act::Resize{1600, 1000}, "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(app, c.action), c.expected) << action_text(c.action);
    // The size goes to the shell as a request, and exactly once; none of the other actions may ask
    // for one.
    EXPECT_EQ(shell.sizes_requested, (std::vector<std::pair<float, float>>{{1600, 1000}}));

    // The expected numbers come from the search itself, so the test does not depend on how many
    // capabilities match. At least two are needed because the second one is chosen below.
    std::vector<SearchHit> hits = search_capabilities("geodesic", 60);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(outcome(app, act::Search{"geodesic"}), "{\"results\":" + std::to_string(hits.size()) + "}");
    // One more than the number of hits is the first choice out of range.
    EXPECT_EQ(outcome(app, act::Choose{hits.size() + 1}), "error: there are " + std::to_string(hits.size()) +
                                                              " search results, not " + std::to_string(hits.size() + 1));
    EXPECT_EQ(outcome(app, act::Choose{2}), "null");
    EXPECT_EQ(open_capability_of(app)->key, hits[1].key);
    // Choices count from 1 and rows from 0, so choice 2 is row 1 and hits[1].
    EXPECT_EQ(app.selected_result, 1u);
    EXPECT_EQ(highlighted_result(app, hits), std::optional<std::size_t>(1));

    // The highlight goes with the open capability: to its row, or off the
    // list when it is no result of the search.
    EXPECT_EQ(outcome(app, act::Open{std::string(kModelId), hits[0].key}), "null");
    EXPECT_EQ(highlighted_result(app, hits), std::optional<std::size_t>(0));
    EXPECT_EQ(outcome(app, act::Open{std::string(kModelId), "geo_local_morans_i"}), "null");
    EXPECT_EQ(highlighted_result(app, hits), std::nullopt);
    EXPECT_EQ(outcome(app, act::Home{}), "null");
    EXPECT_EQ(highlighted_result(app, hits), std::nullopt);
    // Typing again puts it on the first result.
    EXPECT_EQ(outcome(app, act::Search{"geodesic"}), "{\"results\":" + std::to_string(hits.size()) + "}");
    EXPECT_EQ(highlighted_result(app, hits), std::optional<std::size_t>(0));
}

// Each case checks the reply, the text stored in the input and whether a computation was
// scheduled. The cases share one form, so a refused value must leave what the case before it
// stored.
TEST_F(Runner, ExecutorSetsInputsWithTheirUnitsAndChoices) {
    open_capability(app, kModelId, "geo_geodesic_destination", false);
    OpenCapability& open = *open_capability_of(app);
    // The test adds a choice input of its own to the opened form, which keeps the choice cases
    // independent of the capability's real inputs.
    InputField choice;
    choice.symbol = "Side";
    choice.type = "choice";
    choice.choices = {"yes", "no"};
    choice.required = false;
    open.form.inputs.push_back(choice);
    // Looks the capability up on each call and joins value and unit with a bar, so "12|km" shows
    // that the unit was split off the text. A unit is split only after a space and only for an
    // input that has units: "12km" stays whole, and so does "3 m" for lat1.
    auto value_of = [&](std::string_view symbol) {
        for (const InputField& f : open_capability_of(app)->form.inputs) {
            if (f.symbol == symbol) return f.value + "|" + f.unit;
        }
        return std::string("<none>");
    };
    struct Case {
        act::Set set;
        std::string result, symbol, stored;
    };
    const Case cases[] = {
        {{"distance", "12 km", std::nullopt}, "null", "distance", "12|km"},
        {{"DISTANCE", "12km", std::nullopt}, "null", "distance", "12km|km"},
        {{"lat1", "3 m", std::nullopt}, "null", "lat1", "3 m|"},
        {{"lat1", "3", std::string("m")}, "error: lat1 has no unit", "lat1", "3|"},
        {{"side", "YES", std::nullopt}, "null", "Side", "yes|"},
        {{"side", "maybe", std::nullopt}, "error: side is one of: yes, no", "Side", "yes|"},
        {{"side", "DEFAULT", std::nullopt}, "null", "Side", "|"},
        {{"phi", "1", std::nullopt}, "error: the open capability has no input \"phi\"", "phi", "<none>"},
    };
    for (const Case& c : cases) {
        // Cleared before each case, so a time found afterwards was set by this case. The refused
        // unit on lat1 shows why it is checked apart from the value: the 3 is stored although the
        // step fails.
        app.edited_at.reset();
        EXPECT_EQ(outcome(app, c.set), c.result) << c.set.input << " " << c.set.value;
        EXPECT_EQ(value_of(c.symbol), c.stored) << c.set.input << " " << c.set.value;
        EXPECT_EQ(app.edited_at.has_value(), c.result == "null") << "a refused unit schedules no computation";
    }
    // The name is kept as the form spells it, not as the step did, and the failed step on phi has
    // not replaced it.
    EXPECT_EQ(open_capability_of(app)->last_set_input, "Side");
    EXPECT_EQ(outcome(app, act::Find{"lat1"}),
              "error: this capability is a procedure: its outputs are fixed (find is for a formula)");
    // Turning the form into a formula solved for lat1 takes lat1 out of the inputs that can be
    // set, since it is now the result.
    open_capability_of(app)->form.solvable_for_any = true;
    open_capability_of(app)->form.target = "lat1";
    EXPECT_EQ(outcome(app, act::Set{"lat1", "1", std::nullopt}), "error: the open capability has no input \"lat1\"");
    EXPECT_EQ(outcome(app, act::Find{"LON1"}), "null");
    EXPECT_EQ(open_capability_of(app)->form.target, "lon1");
    EXPECT_EQ(outcome(app, act::Find{"x"}), "error: the formula has no symbol \"x\"");
}

// Selection, enlargement, closing, navigation and copying, on figures pushed straight into the
// open capability so that nothing has to be computed.
TEST_F(Runner, ExecutorFiguresClosingNavigationAndCopy) {
    open_capability(app, kModelId, "geo_geodesic_destination", false);
    OpenCapability& open = *open_capability_of(app);
    EXPECT_EQ(outcome(app, act::NextFigure{}), "error: there is no figure on screen");
    for (const char* title : {"Slope map", "Map of slope classes", "Profile"}) {
        FigureOnScreen f;
        f.figure.title = title;
        open.figures.push_back(std::move(f));
    }
    struct Case {
        Action action;
        std::string result;
        std::size_t selected;
    };
    // Each case starts from the selection left by the one before. Titles match whatever the case
    // and word order, numbers count from 1 while the stored index counts from 0, a refused choice
    // leaves the selection alone, and next and previous wrap round: from index 2 on to 0 and back
    // to 2.
    const Case cases[] = {
        {act::SelectFigure{std::string("slope map")}, "null", 0},
        {act::SelectFigure{std::string("CLASSES slope")}, "null", 1},
        {act::SelectFigure{std::uint64_t{4}}, "error: there is no number 4: 3 on screen", 1},
        {act::SelectFigure{std::string("river")}, "error: nothing titled \"river\" on screen", 1},
        {act::SelectFigure{std::uint64_t{3}}, "null", 2},
        {act::NextFigure{}, "null", 0},
        {act::PreviousFigure{}, "null", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(app, c.action), c.result) << action_text(c.action);
        EXPECT_EQ(open_capability_of(app)->selected_figure, c.selected) << action_text(c.action);
    }
    EXPECT_EQ(outcome(app, act::Enlarge{std::uint64_t{1}}), "null");
    // Figure 1 is enlarged, which is index 0, so one step back wraps to index 2. The tab's
    // selection is at 2 already, and a step back there would have shown as 1.
    EXPECT_EQ(outcome(app, act::PreviousFigure{}), "null");
    EXPECT_EQ(app.enlarged_index, std::optional<std::size_t>(2));
    EXPECT_EQ(open_capability_of(app)->selected_figure, 2u) << "only the enlarged figure moves";
    app.about_open = true;
    // Close takes one thing at a time, the enlarged figure before the About box, so a third call
    // finds nothing left.
    EXPECT_EQ(outcome(app, act::Close{}), "null");
    EXPECT_TRUE(app.about_open);
    EXPECT_EQ(outcome(app, act::Close{}), "null");
    EXPECT_EQ(outcome(app, act::Close{}), "error: nothing to close (no enlarged figure, no About box)");
    EXPECT_EQ(outcome(app, act::CloseReading{}), "error: no question's banner is on screen");
    EXPECT_EQ(outcome(app, act::Reading{std::uint64_t{1}}), "error: no question's reading is on screen");

    for (auto [width, shown] : {std::pair<float, NavMode>{1000, NavMode::Hidden}, {800, NavMode::Shown}}) {
        ImGui::GetIO().DisplaySize.x = width;
        // Set again on each pass, because the toggle replaces it with a fixed mode. With the width
        // deciding, the navigation shows at 1000 and is hidden at 800, and the toggle turns each
        // into its opposite.
        app.nav_mode = NavMode::ByWidth;
        EXPECT_EQ(outcome(app, act::Nav{ShowHide::Toggle}), "null");
        EXPECT_EQ(app.nav_mode, shown) << width;
    }

    EXPECT_EQ(outcome(app, act::CopyAnswer{}), "error: there is no answer to copy");
    ComputeAnswer answer;
    answer.solved = true;
    // Of the two values only the first is copied, with its long digits and not the shortened ones
    // beside them.
    answer.values = {{"lat2", "", "52.8308", "52.8308364668", ""}, {"d", "", "1", "1", "m"}};
    open_capability_of(app)->answer = answer;
    EXPECT_EQ(outcome(app, act::CopyAnswer{}), "{\"copied\":\"52.8308364668\"}");
}

// A recorded run: the recorder counts frames without writing any, on a
// screen where the ask box, the inputs, the compute button and the figure
// tabs all show once a question has been answered.
class RecordedRun : public Runner {
protected:
    // The constructor is the right place: GoogleTest calls SetUp after it, and SetUp builds the
    // context from the screen size.
    RecordedRun() {
        screen = ImVec2(1280, 800);
        give_pictures = true;
    }
    // The reference is good until the next start(), which replaces the runner that holds the
    // session.
    AutomationSession& session() { return *running_session(app); }
    bool done() { return std::holds_alternative<phase::Done>(session().phase); }
};

// The picture a typed prefix is held on: the question so far in the ask
// box, the pointer at the box's caret end.
struct TypedPicture {
    std::string ask_text;
    // Fractions of the window's width and height, so they are multiplied by the display size
    // before being compared with the box in pixels.
    float x = 0, y = 0;
};

// Steps the run frame by frame instead of calling run(), because it has to look into the session
// between frames: at each typed prefix about to be filmed, and at the recorder's counters on both
// sides of the wait.
TEST_F(RecordedRun, AskSetComputeWaitAndFigureFollowThePacingRules) {
    const std::uint32_t fps = 30;
    std::vector<RunStep> steps;
    steps.push_back(record_start_step(fps));
    for (const char* line : {"set distance 250 km", "compute", "wait 500", "figure 2", "record stop"}) {
        steps.push_back(step_of(line));
    }
    // The question goes in at index 1, behind the record start, so that its frames are counted.
    // Seven steps and the done line make eight replies.
    steps.insert(steps.begin() + 1, step_of("ask " + std::string(kQuestion)));
    start(script_session(std::move(steps), "."));

    std::vector<TypedPicture> typed;
    std::optional<Rect> ask_box;
    std::uint64_t frames_before_wait = 0, distinct_before_wait = 0, frames_after_wait = 0, distinct_after_wait = 0;
    for (int i = 0; i < 8000 && !done(); ++i) {
        AutomationSession& s = session();
        const std::size_t replies_before = replies.size();
        // A picture is about to be taken for a typed prefix.
        if (auto* picture = std::get_if<phase::Picture>(&s.phase); picture && !picture->requested) {
            // Only a picture that is held and then followed by more typing belongs to a prefix.
            // Testing before the request is made, and before the frame runs, records each such
            // picture once.
            const HoldUse* hold = std::get_if<HoldUse>(&picture->use);
            if (hold && hold->next && std::holds_alternative<phase::Typing>(hold->next->phase) && s.recorder &&
                s.recorder->pointer) {
                typed.push_back({app.ask_text, s.recorder->pointer->first, s.recorder->pointer->second});
                if (app.last_layout.regions.contains("ask_box")) ask_box = app.last_layout.regions.at("ask_box");
            }
        }
        if (std::holds_alternative<phase::Next>(s.phase) && !s.steps.empty() &&
            std::holds_alternative<act::Wait>(s.steps.front().action) && s.recorder) {
            // Overwritten on every pass while the wait stands next in line, so the values that
            // remain are those just before it starts.
            frames_before_wait = s.recorder->frame_count;
            distinct_before_wait = s.recorder->distinct_frames;
        }
        if (!window_is_idle(app)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frame();
        shell.advance(0.03);
        if (replies.size() > replies_before && replies.back().find("\"action\":\"wait 500\"") != std::string::npos) {
            // Read in the same frame that brought the wait's reply, before the following step can
            // add frames. The recorder is still there because the record stop comes later.
            frames_after_wait = s.recorder->frame_count;
            distinct_after_wait = s.recorder->distinct_frames;
        }
    }
    ASSERT_TRUE(done());
    ASSERT_EQ(replies.size(), 8u) << replies.back();
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(field(i, "ok"), "true") << replies[i];

    // The whole recording against the rules, step by step.
    const std::uint64_t hold = rule_frames(1.2, fps);
    // In frames: ask 32 + 42 + 36 = 110, then 32 + 36 = 68 each for set, compute and figure, and
    // 15 for the wait, 329 in all. The 2 % allowed below is about 6 frames.
    const std::uint64_t expected = (rule_glide_and_click(fps) + rule_typing(kQuestion, fps) + hold)  // ask
                                   + (rule_glide_and_click(fps) + hold)                                // set
                                   + (rule_glide_and_click(fps) + hold)                                // compute
                                   + rule_frames(0.5, fps)                                             // wait 500
                                   + (rule_glide_and_click(fps) + hold);                               // figure 2
    // The dereference copies the value out before the temporary reply is destroyed at the end of
    // the statement.
    const qv::JsonValue report = *qv::json_get(reply(6), "recording");
    const double frames = *qv::json_number_f64(*qv::json_get(report, "frames"));
    EXPECT_NEAR(frames, static_cast<double>(expected), 0.02 * static_cast<double>(expected)) << replies[6];

    // Every reply while recording tells the video time so far; the stop's
    // reply has none (the recording has ended), its report has the seconds.
    double last = -1;
    for (std::size_t i = 0; i < 6; ++i) {
        // Has to stay alive while the pointer taken from it is in use.
        const qv::JsonValue parsed = reply(i);
        const qv::JsonValue* seconds = qv::json_get(parsed, "video_seconds");
        ASSERT_NE(seconds, nullptr) << replies[i];
        EXPECT_GE(*qv::json_number_f64(*seconds), last) << replies[i];
        last = *qv::json_number_f64(*seconds);
    }
    EXPECT_TRUE(replies[0].ends_with(",\"video_seconds\":0.0}")) << replies[0];
    // Both texts agree because stopping adds no frames: the time after the last filmed step is the
    // length of the video.
    EXPECT_EQ(field(5, "video_seconds"), qv::json_write(*qv::json_get(report, "seconds")));
    EXPECT_EQ(field(6, "video_seconds"), "<none>");

    // The question is typed prefix by prefix, the pointer resting over the
    // ask box at its caret end.
    ASSERT_EQ(typed.size(), 14u);
    // Must hold before the box is dereferenced in the loop below.
    ASSERT_TRUE(ask_box.has_value());
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const TypedPicture& t = typed[i];
        // With position 0, rfind tests whether the question starts with this text. An empty text
        // would pass as well, which is why emptiness is ruled out separately.
        EXPECT_EQ(kQuestion.rfind(t.ask_text, 0), 0u) << t.ask_text;
        if (i + 1 < typed.size()) {
            EXPECT_LT(t.ask_text.size(), kQuestion.size());
            EXPECT_FALSE(t.ask_text.empty());
        } else {
            EXPECT_EQ(t.ask_text, kQuestion);
        }
        const float px = t.x * screen.x, py = t.y * screen.y;
        // Only the right half of the box counts as its caret end.
        EXPECT_GT(px, ask_box->x + 0.5f * ask_box->w) << px;
        EXPECT_LT(px, ask_box->x + ask_box->w) << px;
        EXPECT_GT(py, ask_box->y) << py;
        EXPECT_LT(py, ask_box->y + ask_box->h) << py;
    }
    for (std::size_t i = 1; i < typed.size(); ++i) EXPECT_GT(typed[i].ask_text.size(), typed[i - 1].ask_text.size());

    // The wait films the picture it finds, unchanged: frames, no new picture.
    EXPECT_EQ(frames_after_wait - frames_before_wait, rule_frames(0.5, fps));
    EXPECT_EQ(distinct_after_wait, distinct_before_wait);
}

// At 10 fps a hold is 12 frames and a glide with its click 11. Opening the model films the hold
// alone, 1.2 s; about adds 11 + 12 frames, which makes 35 in all, or 3.5 s.
TEST_F(RecordedRun, AStepWithoutAWidgetOnScreenRecordsNoGlide) {
    const std::uint32_t fps = 10;
    std::vector<RunStep> steps;
    steps.push_back(record_start_step(fps));
    for (const char* line : {"open geospatial_analytics", "about", "wait 0", "record stop"}) steps.push_back(step_of(line));
    start(script_session(std::move(steps), "."));
    run();
    ASSERT_EQ(replies.size(), 6u) << replies[replies.size() - 2];
    // open without a capability: no widget; about: its button; wait 0: no frame.
    const std::uint64_t hold = rule_frames(1.2, fps);
    // The expected number goes through the same JSON writer as the reply, so the two texts compare
    // equal without a tolerance.
    EXPECT_EQ(field(1, "video_seconds"), qv::json_write(qv::json_from_f64(double(hold) / fps)));
    EXPECT_EQ(field(2, "video_seconds"),
              qv::json_write(qv::json_from_f64(double(rule_glide_and_click(fps) + 2 * hold) / fps)));
    EXPECT_EQ(field(3, "video_seconds"), field(2, "video_seconds"));
}

TEST_F(RecordedRun, ControlRepliesCarryTheVideoTimeAndTheEndStopsTheRecording) {
    set_exit_status(0);
    channel->send({ControlInput::Kind::Line, "wait 1367", std::nullopt});
    channel->send({ControlInput::Kind::Line, "about", std::nullopt});
    channel->send({ControlInput::Kind::End, {}, std::nullopt});
    AutomationSession control = control_session(channel, ".");
    // Queued in the session itself, so it runs ahead of the lines in the channel and both of them
    // are filmed. It accounts for the first of the four replies.
    control.queued_steps.push_back(record_start_step(30));
    start(std::move(control));
    run();
    ASSERT_EQ(replies.size(), 4u);
    // 1.367 s x 30 = 41.01, so 41 frames are filmed, and 41 / 30 = 1.3667 reads 1.367. The video
    // time stands before the state in the line.
    EXPECT_NE(replies[1].find("\"ok\":true,\"video_seconds\":1.367,\"state\":{"), std::string::npos) << replies[1];
    EXPECT_NE(qv::json_get(reply(2), "video_seconds"), nullptr);
    // Standard input closed while recording: the record stop line, no done line.
    EXPECT_EQ(replies[3].rfind("{\"action\":\"record stop\",\"ok\":true,\"recording\":{\"frames\":", 0), 0u) << replies[3];
    // The closing stop was not asked for by any line, so it bears no step number.
    EXPECT_EQ(qv::json_get(reply(3), "step"), nullptr);
    EXPECT_TRUE(shell.closed);
    EXPECT_EQ(exit_status(), 0);
}

// Two runs in one test, one with a stop that works and one with a stop that fails. The status is
// set to 1 first and is 0 after the first run, so each run has to change it for its check to hold.
TEST_F(RecordedRun, AScriptThatEndsWhileRecordingStopsItAndReportsAFailedStop) {
    set_exit_status(1);
    std::vector<RunStep> steps;
    steps.push_back(record_start_step(10));
    steps.push_back(step_of("theme dark"));
    start(script_session(std::move(steps), "."));
    run();
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[2].rfind("{\"action\":\"record stop\",\"ok\":true,\"recording\":{\"frames\":", 0), 0u) << replies[2];
    // Still step 2: the stop made by the run's end is not counted as a step.
    EXPECT_EQ(replies[3], "{\"done\":true,\"step\":2,\"ok\":true}");
    EXPECT_EQ(exit_status(), 0);

    // A frames folder taken away before the end: the stop fails, its error
    // is the closing reply, and the run counts as failed.
    test::TempDir dir;
    replies.clear();
    shell.closed = false;
    AutomationSession failing = script_session({plain_step(act::RecordStart{"clip/v.mp4", 10}), step_of("about")},
                                               dir.path);
    failing.frames = true;
    start(std::move(failing));
    // Halts once both steps are answered, while the recording is still going; run() would carry on
    // to the end and leave no moment to remove the folder.
    for (int i = 0; i < 6000 && replies.size() < 2; ++i) {
        frame();
        shell.advance(0.03);
    }
    ASSERT_EQ(replies.size(), 2u);
    fs::remove_all(dir.path / "clip");
    run();
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[2].rfind("{\"action\":\"record stop\",\"ok\":false,\"error\":\"", 0), 0u) << replies[2];
    EXPECT_EQ(replies[3], "{\"done\":true,\"step\":2,\"ok\":false}");
    EXPECT_EQ(exit_status(), 1);
}

// Whether ffmpeg is there is asked off the window's thread: an ffmpeg on
// the PATH that never answers holds up no frame, and once the probe's time
// limit has passed the recording goes to a frames folder. A frame that
// waited for the probe would last most of its limit; the limit is long
// enough that no frame of a busy machine comes near half of it.
TEST_F(RecordedRun, AnFfmpegThatNeverAnswersHoldsUpNoFrame) {
    const double probe_limit = 3.0;
    test::ProgramsOnPath programs(probe_limit);
    // Sleeping 30 s outlasts the 3 s limit ten times over. With exec the sleep takes the place of
    // the script's shell, so there is one process and not a shell with a child.
    programs.add("ffmpeg", "exec sleep 30\n");
    ::unsetenv("QARVEN_FFMPEG");
    test::TempDir dir;
    start(script_session({plain_step(act::RecordStart{"v.mp4", 10})}, dir.path));
    using Steady = std::chrono::steady_clock;
    const Steady::time_point t0 = Steady::now();
    double longest = 0;
    // With at least 2 ms of sleep per pass, the loop leaves the run a minute or more before it
    // gives up.
    for (int i = 0; i < 30000 && !done(); ++i) {
        const Steady::time_point f0 = Steady::now();
        frame();
        // Only frame() lies between the two clock readings, so the sleep below does not count
        // towards the longest frame.
        longest = std::max(longest, std::chrono::duration<double>(Steady::now() - f0).count());
        shell.advance(0.03);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(done());
    // the probe was waited for
    EXPECT_GT(std::chrono::duration<double>(Steady::now() - t0).count(), 0.9 * probe_limit);
    // 1.5 s is the bound for a single frame, whereas the run as a whole must have lasted more than
    // 2.7 s.
    EXPECT_LT(longest, probe_limit / 2);
    ASSERT_EQ(replies.size(), 3u);
    // The first reply still names the video that was asked for. That frames were written instead
    // is told only by the note in the closing stop's reply, and they lie in a folder named after
    // the video.
    EXPECT_EQ(field(0, "recording"), (dir.path / "v.mp4").string()) << replies[0];
    EXPECT_NE(replies[1].find("\"note\":\"ffmpeg was not found"), std::string::npos) << replies[1];
    EXPECT_TRUE(fs::exists(dir.path / "v_frames" / "frames.txt"));
}

}  // namespace
}  // namespace desk

// A recorded run on a toolkit context without a window: the fake shell
// hands the runner a picture of the window whenever it asks for one, and
// the recorder counts frames without writing any. The frames of each step
// follow the pacing rules; replies carry the video time; the run's end
// stops the recording with a reply of its own.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "desktop/src/automation/exit_status.hpp"
#include "desktop/src/automation/pacing.hpp"
#include "desktop/src/automation/script_runner.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/workers.hpp"
#include "desktop/tests/child_process.hpp"
#include "desktop/tests/fake_shell.hpp"

namespace desk {
namespace {

namespace fs = std::filesystem;
using test::FakeShell;

constexpr std::string_view kQuestion =
    "Geodesic destination: lat1 = 52.2, lon1 = 0.12, azimuth = 45, distance = 100 km, ellipsoid = WGS84";

RunStep step_of(const std::string& line) {
    auto read = step_from_json(qv::json_string(line));
    EXPECT_TRUE(std::holds_alternative<RunStep>(read)) << line;
    return std::get<RunStep>(std::move(read));
}

// A recording without a file: frames are composed and counted only.
RunStep record_start_step(std::uint32_t fps) { return plain_step(act::RecordStart{"", fps}); }

// What the pacing rules give, worked out here on their own: d seconds are
// round(d x fps) frames, halves away from zero.
std::uint64_t rule_frames(double seconds, std::uint32_t fps) {
    return static_cast<std::uint64_t>(std::llround(seconds * fps));
}
std::uint64_t rule_glide_and_click(std::uint32_t fps) {
    return std::max<std::uint64_t>(1, rule_frames(0.7, fps)) + rule_frames(0.35, fps);
}
std::uint64_t rule_typing(std::string_view text, std::uint32_t fps) {
    std::size_t cuts = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
    std::size_t m = std::min<std::size_t>(cuts, 14);
    return m * rule_frames(1.6 / static_cast<double>(m), fps);
}

class RecordedRun : public ::testing::Test {
protected:
    FakeShell shell;
    DesktopApp app;
    std::vector<std::string> replies;
    std::shared_ptr<ControlChannel> channel = std::make_shared<ControlChannel>();
    int pictures_given = 0;

    // A screen on which the ask box, the inputs, the compute button and the
    // figure tabs all show once a question has been answered.
    void SetUp() override {
        test::create_headless_imgui(ImVec2(1280, 800));
        app.shell = &shell;
        app.focus_ask = false;
        app.automation = true;
    }
    void TearDown() override {
        ImGui::DestroyContext();
        for (int i = 0; i < 3000 && live_workers() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void start(AutomationSession session) {
        session.write_line = [this](const std::string& line) { replies.push_back(line); };
        app.runner = std::make_unique<SessionDriver>(std::move(session));
    }
    AutomationSession& session() { return *running_session(app); }
    // One frame; a picture asked for is delivered with the next frame, each
    // one different from the last.
    void frame() {
        app_raw_input_hook(app, ImGui::GetIO());
        ImGui::NewFrame();
        update_frame(app);
        ImGui::Render();
        if (shell.pictures_requested > pictures_given) {
            pictures_given = shell.pictures_requested;
            const ImVec2 size = ImGui::GetIO().DisplaySize;
            WindowPicture picture{static_cast<std::uint32_t>(size.x), static_cast<std::uint32_t>(size.y), {}};
            picture.rgba.assign(std::size_t(picture.width) * picture.height * 4, 0xee);
            picture.rgba[0] = static_cast<std::uint8_t>(pictures_given);
            app.picture = std::move(picture);
        }
        shell.advance(0.03);
    }
    bool done() { return std::holds_alternative<phase::Done>(session().phase); }
    void run(int limit = 6000) {
        for (int i = 0; i < limit && !done(); ++i) {
            if (!window_is_idle(app)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frame();
        }
    }
    qv::JsonValue reply(std::size_t i) {
        EXPECT_LT(i, replies.size());
        return i < replies.size() ? qv::json_parse(replies[i]).value : qv::json_null();
    }
    std::string field(std::size_t i, std::string_view key) {
        qv::JsonValue r = reply(i);
        const qv::JsonValue* v = qv::json_get(r, key);
        if (v == nullptr) return "<none>";
        return v->kind == qv::JsonKind::String ? v->text : qv::json_write(*v);
    }
};

// The picture a typed prefix is held on: the question so far in the ask
// box, the pointer at the box's caret end.
struct TypedPicture {
    std::string ask_text;
    float x = 0, y = 0;
};

TEST_F(RecordedRun, AskSetComputeWaitAndFigureFollowThePacingRules) {
    const std::uint32_t fps = 30;
    std::vector<RunStep> steps;
    steps.push_back(record_start_step(fps));
    for (const char* line : {"set distance 250 km", "compute", "wait 500", "figure 2", "record stop"}) {
        steps.push_back(step_of(line));
    }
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
            const HoldUse* hold = std::get_if<HoldUse>(&picture->use);
            if (hold && hold->next && std::holds_alternative<phase::Typing>(hold->next->phase) && s.recorder &&
                s.recorder->pointer) {
                typed.push_back({app.ask_text, s.recorder->pointer->first, s.recorder->pointer->second});
                if (app.last_layout.regions.contains("ask_box")) ask_box = app.last_layout.regions.at("ask_box");
            }
        }
        if (std::holds_alternative<phase::Next>(s.phase) && !s.steps.empty() &&
            std::holds_alternative<act::Wait>(s.steps.front().action) && s.recorder) {
            frames_before_wait = s.recorder->frame_count;
            distinct_before_wait = s.recorder->distinct_frames;
        }
        if (!window_is_idle(app)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frame();
        if (replies.size() > replies_before && replies.back().find("\"action\":\"wait 500\"") != std::string::npos) {
            frames_after_wait = s.recorder->frame_count;
            distinct_after_wait = s.recorder->distinct_frames;
        }
    }
    ASSERT_TRUE(done());
    ASSERT_EQ(replies.size(), 8u) << replies.back();
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(field(i, "ok"), "true") << replies[i];

    // The whole recording against the rules, step by step.
    const std::uint64_t hold = rule_frames(1.2, fps);
    const std::uint64_t expected = (rule_glide_and_click(fps) + rule_typing(kQuestion, fps) + hold)  // ask
                                   + (rule_glide_and_click(fps) + hold)                                // set
                                   + (rule_glide_and_click(fps) + hold)                                // compute
                                   + rule_frames(0.5, fps)                                             // wait 500
                                   + (rule_glide_and_click(fps) + hold);                               // figure 2
    const qv::JsonValue report = *qv::json_get(reply(6), "recording");
    const double frames = *qv::json_number_f64(*qv::json_get(report, "frames"));
    EXPECT_NEAR(frames, static_cast<double>(expected), 0.02 * static_cast<double>(expected)) << replies[6];

    // Every reply while recording tells the video time so far; the stop's
    // reply has none (the recording has ended), its report has the seconds.
    double last = -1;
    for (std::size_t i = 0; i < 6; ++i) {
        const qv::JsonValue* seconds = qv::json_get(reply(i), "video_seconds");
        ASSERT_NE(seconds, nullptr) << replies[i];
        EXPECT_GE(*qv::json_number_f64(*seconds), last) << replies[i];
        last = *qv::json_number_f64(*seconds);
    }
    EXPECT_TRUE(replies[0].ends_with(",\"video_seconds\":0.0}")) << replies[0];
    EXPECT_EQ(field(5, "video_seconds"), qv::json_write(*qv::json_get(report, "seconds")));
    EXPECT_EQ(field(6, "video_seconds"), "<none>");

    // The question is typed prefix by prefix, the pointer resting over the
    // ask box at its caret end.
    ASSERT_EQ(typed.size(), 14u);
    ASSERT_TRUE(ask_box.has_value());
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const TypedPicture& t = typed[i];
        EXPECT_EQ(kQuestion.rfind(t.ask_text, 0), 0u) << t.ask_text;
        if (i + 1 < typed.size()) {
            EXPECT_LT(t.ask_text.size(), kQuestion.size());
            EXPECT_FALSE(t.ask_text.empty());
        } else {
            EXPECT_EQ(t.ask_text, kQuestion);
        }
        const float px = t.x * screen.x, py = t.y * screen.y;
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
    control.queued_steps.push_back(record_start_step(30));
    start(std::move(control));
    run();
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_NE(replies[1].find("\"ok\":true,\"video_seconds\":1.367,\"state\":{"), std::string::npos) << replies[1];
    EXPECT_NE(qv::json_get(reply(2), "video_seconds"), nullptr);
    // Standard input closed while recording: the record stop line, no done line.
    EXPECT_EQ(replies[3].rfind("{\"action\":\"record stop\",\"ok\":true,\"recording\":{\"frames\":", 0), 0u) << replies[3];
    EXPECT_EQ(qv::json_get(reply(3), "step"), nullptr);
    EXPECT_TRUE(shell.closed);
    EXPECT_EQ(exit_status(), 0);
}

TEST_F(RecordedRun, AScriptThatEndsWhileRecordingStopsItAndReportsAFailedStop) {
    set_exit_status(1);
    std::vector<RunStep> steps;
    steps.push_back(record_start_step(10));
    steps.push_back(step_of("theme dark"));
    start(script_session(std::move(steps), "."));
    run();
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[2].rfind("{\"action\":\"record stop\",\"ok\":true,\"recording\":{\"frames\":", 0), 0u) << replies[2];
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
    for (int i = 0; i < 6000 && replies.size() < 2; ++i) frame();
    ASSERT_EQ(replies.size(), 2u);
    fs::remove_all(dir.path / "clip");
    run();
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[2].rfind("{\"action\":\"record stop\",\"ok\":false,\"error\":\"", 0), 0u) << replies[2];
    EXPECT_EQ(replies[3], "{\"done\":true,\"step\":2,\"ok\":false}");
    EXPECT_EQ(exit_status(), 1);
}

}  // namespace
}  // namespace desk

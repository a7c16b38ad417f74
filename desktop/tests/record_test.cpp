// The recorder's sinks and report, frame composition and cards, and the
// commands it prints for a shell.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>

#include "desktop/src/record/cards.hpp"
#include "desktop/src/record/compose.hpp"
#include "desktop/src/record/loudness.hpp"
#include "desktop/src/record/pictures.hpp"
#include "desktop/src/record/recorder.hpp"
#include "desktop/tests/child_process.hpp"

namespace desk {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::slurp;

RgbaImage solid(std::uint32_t w, std::uint32_t h, std::uint8_t grey) {
    RgbaImage image{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, grey)};
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

std::unique_ptr<Recorder> start(const fs::path& file, std::uint32_t fps, bool frames_only, RgbaImage picture) {
    auto started = record_start(RecordOptions{file, fps, true, frames_only, false}, std::move(picture));
    if (std::string* e = std::get_if<std::string>(&started)) ADD_FAILURE() << *e;
    return std::get<std::unique_ptr<Recorder>>(std::move(started));
}

std::vector<std::string> keys_of(const qv::JsonValue& object) {
    std::vector<std::string> keys;
    for (const qv::JsonMember& m : object.members) keys.push_back(m.key);
    return keys;
}

TEST(Recorder, WithoutAFileOnlyCountsFramesAndReportsSevenKeys) {
    auto r = start("", 30, false, solid(8, 6, 40));
    ASSERT_FALSE(record_hold(*r, 100.0f / 30));
    ASSERT_EQ(r->frame_count, 100u);
    EXPECT_EQ(r->distinct_frames, 1u);
    auto report = record_stop(std::move(r));
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(report)) << std::get<std::string>(report);
    const qv::JsonValue& j = std::get<qv::JsonValue>(report);
    EXPECT_EQ(keys_of(j), (std::vector<std::string>{"frames", "fps", "seconds", "width", "height", "distinct_frames",
                                                     "digest"}));
    EXPECT_EQ(qv::json_write(*qv::json_get(j, "seconds")), "3.333");
    EXPECT_EQ(qv::json_get_string(j, "digest").size(), 16u);
    // An empty frame's digest is the seed alone.
    EXPECT_EQ(frame_digest(nullptr, 0), 0x9e3779b97f4a7c15ull);
}

TEST(Recorder, FramesFolderWritesEachDistinctPictureOnceWithItsDuration) {
    TempDir dir;
    auto r = start(dir.path / "out" / "a.b.mp4", 30, true, solid(8, 6, 40));
    ASSERT_FALSE(record_hold(*r, 20.0f / 30));
    set_recorder_frame(*r, solid(8, 6, 200));
    ASSERT_FALSE(record_hold(*r, 1.0f / 30));
    EXPECT_EQ(r->distinct_frames, 2u);
    auto report = record_stop(std::move(r));
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(report)) << std::get<std::string>(report);
    const qv::JsonValue& j = std::get<qv::JsonValue>(report);
    const fs::path folder = dir.path / "out" / "a.b_frames";
    EXPECT_EQ(qv::json_write(*qv::json_get(j, "frames")), "21");
    EXPECT_EQ(qv::json_get_string(j, "frames_folder"), folder.string());
    EXPECT_EQ(qv::json_write(*qv::json_get(j, "frames_written")), "2");
    EXPECT_EQ(qv::json_get(j, "note"), nullptr);  // frames were asked for
    EXPECT_EQ(slurp(folder / "frames.txt"),
              "ffconcat version 1.0\nfile 'f000001.png'\nduration 0.666667\nfile 'f000002.png'\n"
              "duration 0.033333\nfile 'f000002.png'\n");
    EXPECT_TRUE(fs::exists(folder / "f000001.png"));
    EXPECT_TRUE(fs::exists(folder / "f000002.png"));
    EXPECT_FALSE(fs::exists(folder / "f000003.png"));
}

TEST(Recorder, AFramesRecordingWithoutFramesListsOnlyTheHeader) {
    TempDir dir;
    auto report = record_stop(start(dir.path / "clip.mp4", 30, true, solid(4, 4, 0)));
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(report));
    EXPECT_EQ(slurp(dir.path / "clip_frames" / "frames.txt"), "ffconcat version 1.0\n");
}

TEST(Recorder, SideFilesAreNamedAfterTheVideo) {
    EXPECT_EQ(sibling_file_path("out/demo.mp4", "srt"), fs::path("out/demo.srt"));
    EXPECT_EQ(sibling_file_path("out/demo", "narration.wav"), fs::path("out/demo.narration.wav"));
    EXPECT_EQ(sibling_file_path("out/.hidden", "vtt"), fs::path("out/.hidden.vtt"));
    EXPECT_EQ(frames_folder_for("out/a.b.mp4"), fs::path("out/a.b_frames"));
    EXPECT_EQ(frames_folder_for("clip.mp4"), fs::path("clip_frames"));
    EXPECT_EQ(frames_folder_for("out/"), fs::path("out/video_frames"));
}

// What a POSIX shell makes of a printed command: each word on its own line.
std::string words_through_shell(const std::string& command) {
    TempDir dir;
    auto run = qv::run_captured("/bin/sh", {"-c", "printf '%s\\n' " + command.substr(command.find(' ') + 1) + " >&2"},
                                std::nullopt, 10);
    return std::get<qv::CapturedRun>(run).err_text;
}

TEST(Recorder, PrintedCommandsQuoteEveryPathForAShell) {
    const std::string nasty = "it's $(touch x) `id` \"a b\".mp4";
    std::string video = words_through_shell(make_video_command(12, fs::path("out") / nasty));
    EXPECT_NE(video.find("\n" + nasty + "\n"), std::string::npos) << video;
    EXPECT_NE(video.find("\nfps=12,pad=ceil(iw/2)*2:ceil(ih/2)*2\n"), std::string::npos) << video;

    std::string mux = words_through_shell(mux_command(fs::path("out") / nasty, "out/$HOME.wav", -14.5f));
    EXPECT_NE(mux.find("\nout/" + nasty + "\n"), std::string::npos) << mux;
    EXPECT_NE(mux.find("\nout/$HOME.wav\n"), std::string::npos) << mux;
    EXPECT_NE(mux.find("\nloudnorm=I=-14.5:TP=-1.5:LRA=11,aresample=48000\n"), std::string::npos) << mux;
    EXPECT_NE(mux_command("v.mp4", "t.wav", std::nullopt).find(" -af aresample=48000 "), std::string::npos);
}

TEST(Recorder, ARecordingThatFailsKeepsTheEarlierVideo) {
    TempDir dir;
    if (!ffmpeg_available()) GTEST_SKIP() << "ffmpeg is not installed";
    const fs::path video = dir.path / "v.mp4";
    { std::ofstream(video) << "the earlier video"; }
    auto r = start(video, 10, false, solid(64, 48, 90));
    ASSERT_FALSE(record_hold(*r, 0.5f));
    // ffmpeg ends early: the rest of the frames cannot be written.
    FfmpegPipe& pipe = std::get<FfmpegPipe>(r->sink);
    ::kill(pipe.child.pid, SIGKILL);
    std::optional<std::string> error;
    for (int i = 0; i < 200 && !error; ++i) error = compose_frame(*r);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->rfind("ffmpeg stopped taking frames: ", 0), 0u) << *error;
    auto report = record_stop(std::move(r));
    ASSERT_TRUE(std::holds_alternative<std::string>(report));
    EXPECT_EQ(slurp(video), "the earlier video");
    EXPECT_FALSE(fs::exists(dir.path / "v.part.mp4"));
}

TEST(Frames, HighlightCaptionAndZoomFollowTheirRamps) {
    auto r = start("", 30, false, solid(64, 36, 90));
    // A zoom to a small region gives a square view 0.32 wide; a wide region
    // the whole window.
    ASSERT_FALSE(record_zoom(*r, FracRect{0.5f, 0.5f, 0.1f, 0.1f}, 0.0f));
    EXPECT_FLOAT_EQ(r->zoom_view.w, 0.32f);
    EXPECT_EQ(r->frame_count, 1u);
    ASSERT_FALSE(record_zoom(*r, FracRect{0.05f, 0.2f, 0.9f, 0.5f}, 0.2f));
    EXPECT_FLOAT_EQ(r->zoom_view.w, 1.0f);
    EXPECT_FLOAT_EQ(r->zoom_view.x, 0.0f);
    const std::uint64_t before = r->frame_count;
    ASSERT_FALSE(record_hold(*r, 0.01f));  // less than half a frame
    EXPECT_EQ(r->frame_count, before);
    ASSERT_FALSE(record_highlight(*r, FracRect{0.1f, 0.1f, 0.3f, 0.3f}, 1.0f));
    EXPECT_EQ(r->frame_count, before + 30);
    add_chapter_mark(*r, "   ");
    EXPECT_TRUE(r->chapter_marks.empty());
}

TEST(RecordCards, ATitleFadesInFromBlackAndThenCrossfadesToTheWindow) {
    auto r = start("", 30, false, solid(320, 180, 255));
    ASSERT_FALSE(draw_title_card(*r, "Geodesy & <Maps>", "", 3.0f, std::string("Start")));
    EXPECT_EQ(r->frame_count, 90u);
    ASSERT_EQ(r->chapter_marks.size(), 1u);
    // The first frame is 1/15 of the card over black: dark.
    ASSERT_TRUE(r->fade);
    const std::uint64_t distinct = r->distinct_frames;
    EXPECT_EQ(distinct, 15u);  // 15 fade-in steps, then one held card
    ASSERT_FALSE(record_hold(*r, 15.0f / 30));
    EXPECT_TRUE(r->fade);  // 15 frames of crossfade
    ASSERT_FALSE(record_hold(*r, 1.0f / 30));
    EXPECT_FALSE(r->fade);
    EXPECT_EQ(escape_xml("a & b < \"c\" > 'd'"), "a &amp; b &lt; &quot;c&quot; &gt; 'd'");
}

TEST(RecordCards, ACaptionIsACueAndBlankCaptionsEndTheOneOnScreen) {
    auto r = start("", 30, false, solid(640, 480, 30));
    ASSERT_FALSE(draw_caption_card(*r, "  p < 0.05 & more  ", 2.0f));
    ASSERT_TRUE(r->caption_card);
    EXPECT_EQ(r->caption_card->end - r->caption_card->start, 60u);
    EXPECT_GT(r->caption_card->image.width, 0u);
    ASSERT_FALSE(draw_caption_card(*r, "   ", 1.0f));
    EXPECT_EQ(r->frame_count, 60u);  // the first caption ran to its end
    EXPECT_FALSE(r->caption_card);
    ASSERT_EQ(r->captions.size(), 1u);
    EXPECT_EQ(r->captions[0].text, "p < 0.05 & more");
}

TEST(Pictures, ThumbnailLayoutAndContactLabels) {
    std::string svg = thumbnail_svg("Geodesy", "Lesson 1 of 2");
    EXPECT_NE(svg.find("y=\"297\" font-family=\"Liberation Sans\" font-size=\"32\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("LESSON 1 OF 2"), std::string::npos);
    EXPECT_NE(svg.find("y=\"406\" font-family=\"Liberation Sans\" font-size=\"84\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<rect x=\"64\" y=\"449\""), std::string::npos) << svg;
    EXPECT_NE(thumbnail_svg("Tom & <Jerry>", "").find("Tom &amp; &lt;Jerry&gt;"), std::string::npos);
    // A long single word is drawn at the smallest size on one line.
    EXPECT_NE(thumbnail_svg(std::string(60, 'W'), "").find("font-size=\"44\""), std::string::npos);
    EXPECT_EQ(contact_label(58.75), "0:58.7");
    EXPECT_EQ(contact_label(65.3), "1:05.3");
}

TEST(Pictures, TheThumbnailMomentMovesOffAFadeToTheFirstStillFrame) {
    std::optional<std::string> ffmpeg = ffmpeg_available();
    if (!ffmpeg) GTEST_SKIP() << "ffmpeg is needed";
    TempDir dir;
    const fs::path video = dir.path / "fade.mp4";
    auto r = start(video, 10, false, solid(160, 96, 0));
    // A second of fading greys, then a second of one held picture.
    for (int f = 0; f < 20; ++f) {
        set_recorder_frame(*r, solid(160, 96, static_cast<std::uint8_t>(f < 10 ? 20 * f : 200)));
        ASSERT_EQ(compose_frame(*r), std::nullopt);
    }
    auto report = record_stop(std::move(r));
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(report)) << std::get<std::string>(report);
    EXPECT_NEAR(first_still_moment(*ffmpeg, video, 0.35, 10), 1.0, 1e-9);
    EXPECT_EQ(first_still_moment(*ffmpeg, video, 1.45, 10), 1.45);  // still already: kept
    EXPECT_EQ(first_still_moment(*ffmpeg, dir.path / "none.mp4", 0.35, 10), 0.35);
}

}  // namespace
}  // namespace desk

// The recorder's sinks and report, frame composition and cards, and the
// commands it prints for a shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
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
    auto started = record_start(RecordOptions{file, fps, true, frames_only, false, std::nullopt}, std::move(picture));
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
    EXPECT_NE(video.find("\nfps=12,pad=ceil(iw/2)*2:ceil(ih/2)*2\n"), std::string::npos) << video;

    EXPECT_NE(video.find("\n../" + nasty + "\n"), std::string::npos) << video;
    std::string mux = words_through_shell(mux_command(fs::path("out") / nasty, "out/$HOME.wav", -14.5f));
    EXPECT_NE(mux.find("\n../" + nasty + "\n"), std::string::npos) << mux;
    EXPECT_NE(mux.find("\n../$HOME.wav\n"), std::string::npos) << mux;
    EXPECT_NE(mux.find("\nloudnorm=I=-14.5:TP=-1.5:LRA=11,aresample=48000\n"), std::string::npos) << mux;
    EXPECT_NE(mux_command("v.mp4", "t.wav", std::nullopt).find(" -af aresample=48000 "), std::string::npos);
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Recorder, ARecordingThatFailsKeepsTheEarlierVideo) {
    TempDir dir;
    test::InstalledFfmpeg installed;
    if (!installed.path) GTEST_SKIP() << "ffmpeg is not installed";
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
    EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"v.mp4"}));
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
    test::InstalledFfmpeg installed;
    std::optional<std::string> ffmpeg = installed.path;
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

// A 4:3 recording keeps its shape in the 16:9 thumbnail and contact-sheet
// tiles: the frame in the middle, the sides in the background colour.
TEST(Pictures, AFourByThreeVideoIsLetterboxedNotStretched) {
    test::InstalledFfmpeg installed;
    std::optional<std::string> ffmpeg = installed.path;
    if (!ffmpeg) GTEST_SKIP() << "ffmpeg is needed";
    TempDir dir;
    const fs::path video = dir.path / "square.mp4";
    auto r = start(video, 10, false, solid(160, 120, 255));
    for (int f = 0; f < 10; ++f) ASSERT_EQ(compose_frame(*r), std::nullopt);
    auto report = record_stop(std::move(r));
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(report)) << std::get<std::string>(report);

    auto pixel = [](const RgbaImage& p, std::uint32_t x, std::uint32_t y) {
        const std::size_t at = (std::size_t(y) * p.width + x) * 4;
        return std::array<int, 3>{p.rgba[at], p.rgba[at + 1], p.rgba[at + 2]};
    };
    auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[c] - want[c]) > 3) return false;
        return true;
    };
    const std::array<int, 3> background{0x0b, 0x0b, 0x10}, white{255, 255, 255};

    ASSERT_EQ(draw_thumbnail(*ffmpeg, video, 0.5, "Shape", "", dir.path, dir.path / "thumb.png"), std::nullopt);
    auto thumb = read_png_picture(dir.path / "thumb.png");
    ASSERT_TRUE(std::holds_alternative<RgbaImage>(thumb)) << std::get<std::string>(thumb);
    const RgbaImage& t = std::get<RgbaImage>(thumb);
    ASSERT_EQ(t.width, 1280u);
    // The frame is 960 wide, x 160 to 1120; the card's gradient darkens it
    // a sixth at x 1110 and lies over the background beyond it.
    EXPECT_GT(pixel(t, 1110, 100)[0], 180);
    EXPECT_TRUE(near(pixel(t, 1130, 100), background));
    EXPECT_TRUE(near(pixel(t, 1275, 700), background));

    ASSERT_EQ(draw_contact_sheet(*ffmpeg, video, 1.0, dir.path, dir.path / "sheet.png"), std::nullopt);
    auto sheet = read_png_picture(dir.path / "sheet.png");
    ASSERT_TRUE(std::holds_alternative<RgbaImage>(sheet)) << std::get<std::string>(sheet);
    const RgbaImage& s = std::get<RgbaImage>(sheet);
    // The first tile spans x 8 to 392; its 288-wide frame x 56 to 344.
    for (std::uint32_t y : {20u, 110u, 210u}) {
        EXPECT_TRUE(near(pixel(s, 50, y), background)) << y;
        EXPECT_TRUE(near(pixel(s, 60, y), white)) << y;
        EXPECT_TRUE(near(pixel(s, 340, y), white)) << y;
        EXPECT_TRUE(near(pixel(s, 350, y), background)) << y;
    }
}

}  // namespace
}  // namespace desk

namespace desk {
namespace {

// A stand-in for ffmpeg named by QARVEN_FFMPEG for one test.
struct StandInFfmpeg {
    fs::path program;
    StandInFfmpeg(const fs::path& folder, const std::string& script) : program(folder / "ffmpeg") {
        std::ofstream(program) << "#!/bin/sh\n" << script;
        fs::permissions(program, fs::perms::owner_all);
        ::setenv("QARVEN_FFMPEG", program.c_str(), 1);
    }
    ~StandInFfmpeg() { ::unsetenv("QARVEN_FFMPEG"); }
};

// A second of a 440 Hz tone at about -23 LUFS, as a narration clip.
NarrationClip tone_clip(std::uint64_t start_frame, double seconds) {
    NarrationClip clip{start_frame, {}, 22050};
    for (std::size_t i = 0; i < std::size_t(seconds * 22050); ++i) {
        clip.samples.push_back(static_cast<std::int16_t>(3000 * std::sin(2 * 3.14159265 * 440 * double(i) / 22050)));
    }
    return clip;
}

// One second of video at 5 fps with half a second of narration, stopped.
std::variant<qv::JsonValue, std::string> record_narrated_second(const RecordOptions& options) {
    auto started = record_start(options, solid(64, 48, 90));
    if (std::string* e = std::get_if<std::string>(&started)) return *e;
    auto r = std::get<std::unique_ptr<Recorder>>(std::move(started));
    r->narration.loudness = -16.0f;
    r->clips.push_back(tone_clip(0, 0.5));
    if (std::optional<std::string> e = record_hold(*r, 1.0f)) return *e;
    return record_stop(std::move(r));
}

// A link planted at any name the recording might write through is never
// followed: the working files are made new and renamed into place.
TEST(RecorderFiles, APlantedLinkIsNeitherWrittenThroughNorKept) {
    TempDir dir;
    test::InstalledFfmpeg installed;
    if (!installed.path) GTEST_SKIP() << "ffmpeg is not installed";
    const fs::path out = dir.path / "out", victim = dir.path / "victim";
    fs::create_directories(out);
    { std::ofstream(victim) << "precious"; }
    for (const char* name : {"demo.part.mp4", "demo.mux.mp4", "demo.narration.wav", "demo.srt", "demo.mp4"}) {
        fs::create_symlink(victim, out / name);
    }
    auto report = record_narrated_second(RecordOptions{out / "demo.mp4", 5, true, false, false, out});
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(report)) << std::get<std::string>(report);
    EXPECT_EQ(slurp(victim), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / "demo.mp4")));
    EXPECT_GT(fs::file_size(out / "demo.mp4"), 1000u);
}

// Frames go only where the output folder is: a frames folder that is a link
// leading elsewhere is refused, from a script and from the command line.
TEST(RecorderFiles, AFramesFolderThatLeadsOutsideIsRefused) {
    TempDir dir;
    const fs::path out = dir.path / "out", elsewhere = dir.path / "elsewhere";
    fs::create_directories(out);
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(elsewhere, out / "demo_frames");
    for (std::optional<fs::path> inside : {std::optional<fs::path>(out), std::optional<fs::path>()}) {
        auto started = record_start(RecordOptions{out / "demo.mp4", 5, true, true, false, inside}, solid(8, 6, 1));
        ASSERT_TRUE(std::holds_alternative<std::string>(started));
        EXPECT_EQ(std::get<std::string>(started), "\"" + (out / "demo_frames").string() +
                                                      "\" leads outside the output folder: give a file name inside it (--out)");
    }
    // An absolute name from a script is outside too.
    auto started = record_start(RecordOptions{dir.path / "x.mp4", 5, true, true, false, out}, solid(8, 6, 1));
    ASSERT_TRUE(std::holds_alternative<std::string>(started));
    EXPECT_NE(std::get<std::string>(started).find("is outside the output folder"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_FALSE(fs::exists(dir.path / "x_frames"));
}

// An ffmpeg that stops reading fails the recording at the stall limit
// instead of hanging it; its working file goes.
// An ffmpeg on the PATH found once stays found, though a later probe would
// stall (a course asks for each lesson, and a busy machine can stall any
// of them); one not found is asked for again.
TEST(RecorderFiles, AnFfmpegFoundOnceStaysFoundAndAMissingOneIsAskedAgain) {
    ::unsetenv("QARVEN_FFMPEG");
    {
        test::ProgramsOnPath programs(1.0);
        programs.add("ffmpeg", "[ -e \"$0.asked\" ] && exec sleep 30\ntouch \"$0.asked\"\necho ffmpeg version 0\n");
        EXPECT_EQ(ffmpeg_available(), std::optional<std::string>("ffmpeg"));
        ASSERT_TRUE(fs::exists(programs.dir.path / "ffmpeg.asked"));
        EXPECT_EQ(ffmpeg_available(), std::optional<std::string>("ffmpeg"));
    }
    test::ProgramsOnPath programs(1.0);
    programs.add("ffmpeg", "[ -e \"$0.asked\" ] && exit 0\ntouch \"$0.asked\"\nexit 1\n");
    EXPECT_EQ(ffmpeg_available(), std::nullopt);
    EXPECT_EQ(ffmpeg_available(), std::optional<std::string>("ffmpeg"));
}

TEST(RecorderFiles, AnFfmpegThatStopsReadingFailsTheRecording) {
    TempDir dir;
    StandInFfmpeg ffmpeg(dir.path, "exec sleep 30\n");
    auto r = start(dir.path / "v.mp4", 5, false, solid(640, 480, 90));
    r->frame_stall_seconds = 0.3;
    const auto t0 = std::chrono::steady_clock::now();
    std::optional<std::string> error = record_hold(*r, 10.0f);
    EXPECT_EQ(error, std::optional<std::string>("ffmpeg stopped taking frames: it took no data for 0.3 s"));
    auto report = record_stop(std::move(r));
    ASSERT_TRUE(std::holds_alternative<std::string>(report));
    EXPECT_EQ(std::get<std::string>(report), *error);
    // well inside the stand-in's 30 s, however busy the machine
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 15.0);
    EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"ffmpeg"}));
}

// An encoder that takes every frame and then never ends is ended at the
// stall limit once it writes nothing, and the recording fails.
TEST(RecorderFiles, AnEncoderThatNeverEndsFailsTheStop) {
    TempDir dir;
    StandInFfmpeg ffmpeg(dir.path, "cat >/dev/null\nexec sleep 30\n");
    auto r = start(dir.path / "v.mp4", 5, false, solid(64, 48, 90));
    r->frame_stall_seconds = 0.3;
    ASSERT_EQ(record_hold(*r, 1.0f), std::nullopt);
    const auto t0 = std::chrono::steady_clock::now();
    auto report = record_stop(std::move(r));
    // well inside the stand-in's 30 s, however busy the machine
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 15.0);
    ASSERT_TRUE(std::holds_alternative<std::string>(report));
    EXPECT_EQ(std::get<std::string>(report),
              "ffmpeg could not write " + (dir.path / "v.mp4").string() + " (it wrote nothing for 0.3 s and was ended)");
    EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"ffmpeg"}));
}

// An encoder that ends with status 0 has not always written a whole video
// (on a full disk ffmpeg says so and still exits with 0): the stop fails,
// and the earlier video stays.
TEST(RecorderFiles, AVideoThatIsNotWholeFailsTheStopThoughTheEncoderSaidZero) {
    // The stand-in takes the frames, then writes the given bytes into the
    // file named last on its command line.
    const std::string take = "cat >/dev/null\nfor last; do :; done\n";
    const struct {
        std::string script, why;
    } cases[] = {
        // Cut short inside the media data, as by a full disk.
        {take + "printf '\\0\\0\\0\\10ftyp\\0\\0\\1\\0mdat' >\"$last\"\n",
         "it ended with status 0, but the video is not whole: it ends inside its \"mdat\" box"},
        {take + "printf '\\0\\0\\0\\10ftyp\\0\\0\\0\\10mdat' >\"$last\"\n",
         "it ended with status 0, but the video is not whole: it has no index (no \"moov\" box)"},
        {take, "it ended with status 0, but the video is not whole: it is empty"},
        {take + "printf '\\0\\0\\0\\10ftyp\\0\\0\\0\\10moov' >\"$last\"\n"
                "echo '[mp4 @ 0x1] Error writing trailer of '\"$last\"': No space left on device' >&2\n",
         "[mp4 @ 0x1] Error writing trailer of "},
    };
    for (const auto& c : cases) {
        TempDir dir;
        StandInFfmpeg ffmpeg(dir.path, c.script);
        { std::ofstream(dir.path / "v.mp4") << "earlier"; }
        auto r = start(dir.path / "v.mp4", 5, false, solid(64, 48, 90));
        ASSERT_EQ(record_hold(*r, 0.4f), std::nullopt);
        auto report = record_stop(std::move(r));
        ASSERT_TRUE(std::holds_alternative<std::string>(report)) << c.script;
        const std::string& error = std::get<std::string>(report);
        const std::string lead = "ffmpeg could not write " + (dir.path / "v.mp4").string() + " (";
        EXPECT_EQ(error.substr(0, lead.size() + c.why.size()), lead + c.why) << error;
        EXPECT_EQ(slurp(dir.path / "v.mp4"), "earlier");
        EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"ffmpeg", "v.mp4"}));
    }
}

// A name whose working files would be too long for the folder is refused
// before anything is recorded.
TEST(RecorderFiles, ANameTooLongForTheWorkingFilesIsRefusedAtTheStart) {
    TempDir dir;
    const std::string name = std::string(244, 'n') + ".mp4";  // 248 characters
    auto started = record_start(RecordOptions{dir.path / name, 5, true, false, false, dir.path}, solid(8, 6, 1));
    ASSERT_TRUE(std::holds_alternative<std::string>(started));
    EXPECT_NE(std::get<std::string>(started).find("the name is too long to record under"), std::string::npos)
        << std::get<std::string>(started);
    EXPECT_TRUE(fs::is_empty(dir.path));
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<Recorder>>(
        record_start(RecordOptions{dir.path / std::string(200, 'n'), 5, true, true, false, dir.path}, solid(8, 6, 1))));
}

// An ffmpeg killed while it adds the narration: the message names the
// step, and neither a silent video nor the track is left.
TEST(RecorderFiles, AFailedNarrationMuxNamesItsPhaseAndLeavesNothing) {
    TempDir dir;
    test::InstalledFfmpeg installed;
    if (!installed.path) GTEST_SKIP() << "ffmpeg is not installed";
    StandInFfmpeg ffmpeg(dir.path, "case \" $* \" in *' 1:a '*) kill -9 $$ ;; esac\nexec ffmpeg \"$@\"\n");
    const fs::path out = dir.path / "out";
    auto report = record_narrated_second(RecordOptions{out / "t.mp4", 5, true, false, false, std::nullopt});
    ASSERT_TRUE(std::holds_alternative<std::string>(report));
    EXPECT_EQ(std::get<std::string>(report),
              "ffmpeg failed while adding the narration to " + (out / "t.mp4").string() + " (signal: 9 (SIGKILL))");
    EXPECT_TRUE(fs::is_empty(out));
}

// A narration under ten seconds is brought to the target loudness (two
// loudnorm passes leave such a track nearly silent), and measured so.
TEST(RecorderFiles, AShortNarrationReachesItsLoudness) {
    TempDir dir;
    test::InstalledFfmpeg installed;
    if (!installed.path) GTEST_SKIP() << "ffmpeg is not installed";
    auto r = start(dir.path / "s.mp4", 5, false, solid(64, 48, 90));
    r->narration.loudness = -16.0f;
    r->clips.push_back(tone_clip(1, 1.6));
    ASSERT_FALSE(record_hold(*r, 2.8f));
    auto report = record_stop(std::move(r));
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(report)) << std::get<std::string>(report);
    const qv::JsonValue* audio = qv::json_get(std::get<qv::JsonValue>(report), "audio");
    ASSERT_TRUE(audio);
    std::optional<double> lufs = qv::json_number_f64(*qv::json_get(*audio, "loudness_lufs"));
    ASSERT_TRUE(lufs) << qv::json_write(*audio);
    EXPECT_NEAR(*lufs, -16.0, 1.0) << qv::json_write(*audio);
    EXPECT_EQ(qv::json_get(*audio, "note"), nullptr) << qv::json_write(*audio);
    // An independent measurement of the video agrees.
    auto measured = run_ffmpeg(*installed.path,
                               {"-hide_banner", "-nostats", "-i", (dir.path / "s.mp4").string(), "-af", "ebur128",
                                "-f", "null", "-"},
                               "measuring");
    ASSERT_TRUE(std::holds_alternative<FfmpegOutput>(measured));
    const std::string& text = std::get<FfmpegOutput>(measured).err_text;
    std::size_t at = text.rfind("I:");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NEAR(std::stod(text.substr(at + 2)), -16.0, 1.0) << text.substr(at);
}

// The frames folder's commands, run in the order given in that folder,
// make the video and then the narrated video.
TEST(RecorderFiles, TheFramesFolderCommandsWorkInOrder) {
    TempDir dir;
    test::InstalledFfmpeg installed;
    if (!installed.path) GTEST_SKIP() << "ffmpeg is not installed";
    const fs::path out = dir.path / "o u t";
    auto report = record_narrated_second(RecordOptions{out / "it's.mp4", 5, true, true, false, std::nullopt});
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(report)) << std::get<std::string>(report);
    const qv::JsonValue& j = std::get<qv::JsonValue>(report);
    const std::string make(qv::json_get_string(j, "make_video"));
    const std::string mux(qv::json_get_string(*qv::json_get(j, "audio"), "mux_command"));
    auto run = qv::run_captured("/bin/sh", {"-c", "cd \"$1\" && eval \"$2 -loglevel error\" && eval \"$3 -loglevel error\"",
                                            "sh", (out / "it's_frames").string(), make, mux},
                                std::nullopt, 60);
    ASSERT_TRUE(std::holds_alternative<qv::CapturedRun>(run));
    EXPECT_EQ(std::get<qv::CapturedRun>(run).done.exit.code, 0) << std::get<qv::CapturedRun>(run).err_text;
    EXPECT_TRUE(fs::exists(out / "it's.mp4"));
    EXPECT_TRUE(fs::exists(out / "it's.narrated.mp4"));
}

// Control characters neither break a card nor split a side file's line.
TEST(RecordCards, ControlCharactersAreDroppedFromDrawnAndWrittenTexts) {
    EXPECT_EQ(without_controls("a\x07" "b\x1b[1m\nc\x7f\u0085d\tе"), "ab[1m cd е");
    auto r = start("", 30, false, solid(640, 480, 30));
    EXPECT_FALSE(draw_caption_card(*r, "ring\x07 road", 0.2f));
    EXPECT_FALSE(draw_title_card(*r, "Title\x1b", "sub\x07title", 0.2f, std::string("Chap \n two")));
    ASSERT_EQ(r->captions.size(), 1u);
    EXPECT_EQ(r->captions[0].text, "ring road");
    ASSERT_EQ(r->chapter_marks.size(), 1u);
    EXPECT_EQ(r->chapter_marks[0].title, "Chap two");
}

}  // namespace
}  // namespace desk

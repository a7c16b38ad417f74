// Speech clips: WAV reading, trimming, the clip cache, the narration track,
// and both text-to-speech command forms through stand-in programs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "desktop/src/narrate/narration_settings.hpp"
#include "desktop/src/record/loudness.hpp"
#include "desktop/src/record/narration_track.hpp"
#include "desktop/src/record/speech_clips.hpp"
#include "desktop/tests/child_process.hpp"

namespace desk {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Builds a WAV with wav_bytes, then overwrites three header fields in place: the format tag at
// byte 20, the channel count at 22 and the bits per sample at 34. The byte rate and block size
// stay as wav_bytes wrote them, and the samples are taken as they come, so stereo data must be
// passed already interleaved.
std::string wav_with(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                     const std::vector<std::int16_t>& samples) {
    std::string w = wav_bytes(samples, rate);
    // WAV fields are little-endian, so the low byte goes first.
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        w[at] = char(v & 0xff);
        w[at + 1] = char(v >> 8);
    };
    put16(20, format);
    put16(22, channels);
    put16(34, bits);
    return w;
}

void write_file(const fs::path& path, const std::string& bytes, bool executable = false) {
    // The unnamed stream closes at the end of this statement. The bytes are then on file before
    // the mode changes, and a script is no longer open for writing when it is run, which Linux
    // would refuse.
    std::ofstream(path, std::ios::binary) << bytes;
    if (executable) fs::permissions(path, fs::perms::owner_all);
}

TEST(Wav, ReadingChecksTheFormatAndTheRate) {
    auto read = [](const std::string& bytes) { return parse_wav_clip(bytes, "c.wav"); };
    // Turns success into the word "read", so that one string comparison covers both outcomes and a
    // failed check shows which one came.
    auto error = [&](const std::string& bytes) {
        auto r = read(bytes);
        return std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : std::string("read");
    };
    // Stereo pairs (100, 301) and (-3, -4) give 200 and -3.
    auto stereo = read(wav_with(1, 2, 22050, 16, {100, 301, -3, -4}));
    ASSERT_TRUE(std::holds_alternative<WavClip>(stereo));
    // The means are 200.5 and -3.5; both lose their fraction towards zero, so the second is -3 and
    // not -4.
    EXPECT_EQ(std::get<WavClip>(stereo).samples, (std::vector<std::int16_t>{200, -3}));
    // Format 3 is floating-point PCM, which must be refused and not read as integers.
    EXPECT_EQ(error(wav_with(3, 1, 22050, 32, {0, 0})), "c.wav: only 16-bit PCM is read (format 3, 32 bits)");
    // RIFX marks the big-endian form of the container. "WAVE" stands in its right place, so the
    // first tag alone causes the refusal.
    EXPECT_EQ(error("RIFX----WAVE"), "c.wav: not a WAV file");
    // The first 36 bytes are the 12-byte RIFF header and the 24-byte format chunk; the cut falls
    // just before the data chunk.
    EXPECT_EQ(error(wav_bytes({}, 22050).substr(0, 36)), "c.wav: no data chunk");
    // A rate outside 8000-192000 would stretch or squash the clip's time.
    EXPECT_EQ(error(wav_bytes({1, 2}, 0)), "c.wav: sample rate 0 cannot be used");
    EXPECT_EQ(error(wav_bytes({1, 2}, 7999)), "c.wav: sample rate 7999 cannot be used");
    EXPECT_EQ(error(wav_bytes({1, 2}, 192001)), "c.wav: sample rate 192001 cannot be used");
    // The lower limit itself is accepted: 7999 fails and 8000 is read.
    EXPECT_EQ(error(wav_bytes({1, 2}, 8000)), "read");
}

TEST(Wav, QuietEndsAreTrimmedToA50MsMargin) {
    WavClip clip{std::vector<std::int16_t>(22050, 0), 22050};
    for (std::size_t i = 4410; i < 22050 - 4410; ++i) clip.samples[i] = 5000;
    trim_quiet(clip);
    // 4410 samples are 0.2 s of silence at each end. The margin of 50 ms is 1102.5 samples, cut to
    // 1102, so 13230 loud samples and 2204 quiet ones remain, 15434 in all.
    EXPECT_EQ(clip.samples.size(), 22050 - 2 * 4410 + 2 * 1102u);
    // A clip at one low level throughout has no loud part to trim towards; it must keep its full
    // length and not become empty.
    WavClip quiet{std::vector<std::int16_t>(1000, 180), 22050};
    trim_quiet(quiet);
    EXPECT_EQ(quiet.samples.size(), 1000u);
}

// Clips are placed by video frame and mixed at 22050 samples a second. At 30 fps a frame is 735
// samples, so 90 frames make 66150 samples and the clip at frame 30 starts at sample 22050.
TEST(Track, ClipsAreMixedIntoATrackAsLongAsTheVideo) {
    Recorder r;
    r.fps = 30;
    r.frame_count = 90;
    r.clips.push_back({0, std::vector<std::int16_t>(100, 30000), 22050});
    r.clips.push_back({0, std::vector<std::int16_t>(100, 30000), 22050});  // overlaps: clamped, not wrapped
    r.clips.push_back({89, std::vector<std::int16_t>(22050, 7), 22050});  // runs past the end: cut
    r.clips.push_back({30, std::vector<std::int16_t>(441, 1000), 44100});  // resampled to 22050
    std::uint32_t rate = 0;
    std::vector<std::int16_t> track = mix_clips(r, rate);
    EXPECT_EQ(rate, 22050u);
    ASSERT_EQ(track.size(), 66150u);
    // 30000 + 30000 is 60000, beyond 16 bits: clamping gives 32767, where wrapping would give
    // -5536.
    EXPECT_EQ(track[0], 32767);
    EXPECT_EQ(track[22050], 1000);
    EXPECT_EQ(track[22050 + 219], 1000);
    // 441 samples at 44100 last 10 ms, or 220.5 samples at 22050. The clip therefore fills offsets
    // 0 to 219, and silence follows at once.
    EXPECT_EQ(track[22050 + 220], 0);
    // Frame 89 starts at sample 65415, which leaves room for 735 of this clip's 22050 samples; the
    // last one kept ends the track.
    EXPECT_EQ(track.back(), 7);
}

// Holds what one narrate step leaves for the next: the recorder with its clips, texts and end
// frame, the settings, and the flag that the silent-video note was shown. The cache lies in the
// temporary folder and is not created here, so tests can check whether a step makes it.
struct SpeechFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<Recorder> recorder = std::make_unique<Recorder>();
    NarrationSettings settings;
    bool note_shown = false;
    void SetUp() override {
        recorder->fps = 30;
        recorder->frame_width = 8;
        recorder->frame_height = 6;
        recorder->picture = RgbaImage{8, 6, std::vector<std::uint8_t>(8 * 6 * 4, 255)};
        // Half a second is 15 whole frames at 30 fps, which keeps rounding out of the tests that
        // leave this pad alone.
        recorder->narration.pad = 0.5f;
        settings.cache = dir.path / "out" / "tts-cache";
    }
    // Runs one narrate step on the shared recorder. A JSON report means success and a string is
    // the error message; with block set, the step also records frames until its own clip has
    // ended.
    std::variant<qv::JsonValue, std::string> say(std::string_view text, bool block = false) {
        return synthesize_clip({&settings, recorder.get(), &note_shown}, text, std::nullopt, block);
    }
};

TEST_F(SpeechFixture, WithoutAProgramTheTimeComesFromTheWords) {
    settings.unspoken_reason = "no voice is given";
    auto report = say("Drive five km north now");
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(report));
    EXPECT_EQ(qv::json_write(std::get<qv::JsonValue>(report)),
              "{\"seconds\":2.5,\"spoken\":false,\"note\":\"no voice is given: the video stays silent here; the text "
              "goes into the subtitles and the narration script\"}");
    // The words count as 2.0 s and the pad adds 0.5 s: 2.5 s at 30 fps is frame 75. The text
    // itself ends at 2.3 s, frame 69, before the pad is over.
    EXPECT_EQ(recorder->narration_end_frame, 75u);
    EXPECT_EQ(recorder->narration_texts.at(0).end_frame, 69u);
    EXPECT_TRUE(note_shown);
    EXPECT_FALSE(fs::exists(*settings.cache));  // no program: no cache folder
    // A second narrate step first waits for the first one's clip and pause.
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(say("one")));
    EXPECT_EQ(recorder->narration_texts.at(1).start_frame, 75u);
}

// Times reach the frame count through 32-bit floats; a half frame missed by
// a float's error still rounds up, a real fraction below the half does not.
TEST(VideoTime, FramesRoundHalvesUpThroughFloats) {
    // The row at 599.4125 s misses its half by about 0.003 of a frame and must round up; the one
    // at 2.4496 s misses by 0.012 and must not. Negative times give 0, and a time too large for 64
    // bits gives the largest count, since a plain cast would be undefined there.
    struct Case {
        double seconds;
        std::uint32_t fps;
        std::uint64_t frames;
    } cases[] = {
        {double(2.0f) + double(0.45f), 30, 74},  // 73.4999996: the default pad after a 2 s clip
        {double(0.45f), 30, 14},                 // 13.4999996
        {double(599.4125f), 120, 71930},         // 71929.497: a half at the longest hold
        {2.4496, 30, 73},                        // 73.488
        {1.0, 30, 30},
        {0.0, 30, 0},
        {-1.0, 30, 0},
        {1e300, 30, UINT64_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(frames_of(c.seconds, c.fps), c.frames) << c.seconds << " s at " << c.fps;
}

TEST_F(SpeechFixture, TheDefaultPadEndsANarrationOnTheRoundedFrame) {
    recorder->narration.pad = 0.45f;
    settings.unspoken_reason = "no voice is given";
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(say("Drive five km north now")));  // 2.0 s of words
    EXPECT_EQ(recorder->narration_end_frame, 74u);                                    // 2.45 s at 30 fps
    // The same frame as with a pad of 0.5 s: the end of the text does not move with these pads.
    EXPECT_EQ(recorder->narration_texts.at(0).end_frame, 69u);                        // 2.3 s
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(say("one")));
    // The next text starts on the rounded end frame, 74, so no frame is left between the two
    // narrations.
    EXPECT_EQ(recorder->narration_texts.at(1).start_frame, 74u);
}

// A stand-in text-to-speech program: counts its runs and writes the clip
// that `clip.wav` holds to the file it is given.
fs::path stand_in(const fs::path& folder, const std::string& clip) {
    write_file(folder / "clip.wav", clip);
    const fs::path program = folder / "tts";
    // The script appends its standard input to heard.txt and a line to runs.txt, then copies the
    // clip to its second argument. Commands built on it must therefore put {wav} second after the
    // program's name.
    write_file(program,
               "#!/bin/sh\ncat >> '" + (folder / "heard.txt").string() + "'\necho run >> '" +
                   (folder / "runs.txt").string() + "'\ncp '" + (folder / "clip.wav").string() + "' \"$2\"\n",
               true);
    return program;
}

TEST_F(SpeechFixture, ClipsAreSpokenOnceAndKeptInAPrivateCache) {
    std::vector<std::int16_t> samples(22050, 0);
    // A square wave of 8000 between two silent tenths of a second gives the trimming clear edges
    // to find.
    for (std::size_t i = 2205; i < 22050 - 2205; ++i) samples[i] = (i % 40 < 20) ? 8000 : -8000;
    const fs::path program = stand_in(dir.path, wav_bytes(samples, 22050));
    settings.command = std::vector<std::string>{program.string(), "--to", "{wav}", "--also={wav}"};
    settings.pronunciations = {{"km", "kilometres"}};
    // The second round repeats the text with the same settings and must take its clip from the
    // cache, so runs.txt keeps a single line.
    for (int i = 0; i < 2; ++i) {
        auto report = say("Drive 5km north", true);
        ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(report)) << std::get<std::string>(report);
        EXPECT_EQ(qv::json_write(*qv::json_get(std::get<qv::JsonValue>(report), "spoken")), "true");
    }
    EXPECT_EQ(test::slurp(dir.path / "runs.txt"), "run\n");
    // The program hears the spoken form: "5km" is split into number and unit before the
    // pronunciation list turns "km" into "kilometres".
    EXPECT_EQ(test::slurp(dir.path / "heard.txt"), "Drive 5 kilometres north\n");
    // The cached clip is placed in the recording as well, so one run of the program yields two
    // clips.
    ASSERT_EQ(recorder->clips.size(), 2u);
    EXPECT_EQ(recorder->frame_count, recorder->narration_end_frame);  // blocking steps wait for their clip
    struct stat st {};
    ASSERT_EQ(::stat(settings.cache->c_str(), &st), 0);
    // The mask drops the file type bits. What remains must give the owner full access and others
    // none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(*settings.cache)) {
        EXPECT_EQ(entry.path().extension(), ".wav");
        // A ".part" name would be a clip left half written; just the finished file may remain.
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(SpeechFixture, AClipThatCannotBeUsedIsNotKept) {
    // This program succeeds and writes a file, but its clip has a sample rate of 0, so the failure
    // comes from reading the clip.
    const fs::path program = stand_in(dir.path, wav_bytes({1, 2, 3}, 0));
    settings.command = std::vector<std::string>{program.string(), "x", "{wav}"};
    auto report = say("Moran's I is 0.42");
    ASSERT_TRUE(std::holds_alternative<std::string>(report));
    EXPECT_NE(std::get<std::string>(report).find(": sample rate 0 cannot be used"), std::string::npos);
    // is_empty throws if the folder does not exist, so this also shows that the cache was created
    // before the clip was refused.
    EXPECT_TRUE(fs::is_empty(*settings.cache));
    // A program that writes nothing fails the step.
    settings.command = std::vector<std::string>{"/bin/true", "{wav}"};
    // Exit status 0 is not enough: without a sound file the step fails too.
    report = say("Geary's C");
    ASSERT_TRUE(std::holds_alternative<std::string>(report));
    EXPECT_EQ(std::get<std::string>(report),
              "the text-to-speech program /bin/true failed (exit status: 0): it printed no message and wrote no sound");
    // A failing program is named with its exit status, never with an empty ": ".
    settings.command = std::vector<std::string>{"/bin/false", "{wav}"};
    report = say("Geary's C");
    ASSERT_TRUE(std::holds_alternative<std::string>(report));
    EXPECT_EQ(std::get<std::string>(report),
              "the text-to-speech program /bin/false failed (exit status: 1): it printed no message and wrote no sound");
    EXPECT_TRUE(fs::is_empty(*settings.cache));
}

// The piper form of the settings, through a stand-in "piper" on a temporary
// PATH that speaks with espeak-ng.
TEST_F(SpeechFixture, ThePiperFormSpeaksThroughTheProgramOnThePath) {
    if (qv::run_child("espeak-ng", {"--version"}, qv::ChildStreams::Discard).index() != 0) {
        GTEST_SKIP() << "espeak-ng is not installed";
    }
    const fs::path bin = dir.path / "bin";
    fs::create_directories(bin);
    // The script looks for --output_file, keeps the value after it and skips other arguments.
    // Called without that option it ends successfully and makes no sound; otherwise espeak-ng
    // takes its place and reads the text from standard input.
    write_file(bin / "piper",
               "#!/bin/sh\nout=\nwhile [ $# -gt 0 ]; do\n  case \"$1\" in --output_file) out=$2; shift ;; esac\n"
               "  shift\ndone\n[ -n \"$out\" ] || exit 0\nexec espeak-ng -v en-gb -w \"$out\" --stdin\n",
               true);
    write_file(dir.path / "en_GB-test.onnx", "voice");
    // Copied into a string because setenv may invalidate the pointer from getenv. The test for
    // null is needed as a string cannot be built from a null pointer.
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
    qv::JsonParseResult parsed = qv::json_parse(R"({"voice": "en_GB-test.onnx", "length_scale": 1})");
    // The lookup passed here finds nothing, so the settings come from the JSON and the folder
    // alone.
    auto read = read_narration_settings(&parsed.value, dir.path, [](const char*) { return std::nullopt; });
    ASSERT_TRUE(std::holds_alternative<NarrationSettings>(read)) << std::get<std::string>(read);
    NarrationSettings piper = std::get<NarrationSettings>(read);
    EXPECT_EQ(piper.voice_name, "en_GB-test");
    ASSERT_TRUE(piper.command);
    EXPECT_EQ(piper.command->at(0), "piper");
    // The settings just read replace the fixture's, so the temporary cache is carried over first.
    piper.cache = settings.cache;
    settings = piper;
    auto report = say("The shortest path follows the ring road.");
    ::setenv("PATH", old_path.c_str(), 1);
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(report)) << std::get<std::string>(report);
    ASSERT_EQ(recorder->clips.size(), 1u);
    EXPECT_EQ(recorder->clips[0].sample_rate, 22050u);
    EXPECT_GT(recorder->clips[0].samples.size(), 22050u);  // more than a second of speech
}

// A program named in a script or course runs only when the command line
// allows it, and then with PATH, HOME and the locale alone.
TEST_F(SpeechFixture, AProgramNamedInAFileRunsOnlyWhenAllowed) {
    std::vector<std::int16_t> samples(22050, 0);
    for (std::size_t i = 2205; i < 22050 - 2205; ++i) samples[i] = (i % 40 < 20) ? 8000 : -8000;
    const fs::path program = stand_in(dir.path, wav_bytes(samples, 22050));
    write_file(dir.path / "env.sh", "#!/bin/sh\nenv > '" + (dir.path / "env.txt").string() + "'\nexec '" +
                                        program.string() + "' \"$@\"\n",
               true);
    qv::JsonParseResult parsed = qv::json_parse("{\"command\": [\"" + (dir.path / "env.sh").string() +
                                                "\", \"--to\", \"{wav}\"], \"cache\": \"out/tts-cache\"}");
    auto read = read_narration_settings(&parsed.value, dir.path, [](const char*) { return std::nullopt; });
    ASSERT_TRUE(std::holds_alternative<NarrationSettings>(read));
    NarrationSettings from_file = std::get<NarrationSettings>(read);
    EXPECT_TRUE(from_file.command_from_file);

    // confine_narration changes the settings in place, so both halves of the test start from a
    // fresh copy of what was read.
    settings = from_file;
    confine_narration(settings, false, dir.path / "out", "script");
    // The refusal comes when the step runs: confine_narration returns nothing, and the message
    // appears as this step's error.
    auto report = say("Drive north");
    ASSERT_TRUE(std::holds_alternative<std::string>(report));
    EXPECT_EQ(std::get<std::string>(report), "the narration's program \"" + (dir.path / "env.sh").string() +
                                                 "\" is named in the script: it runs only when --allow-commands is "
                                                 "given on the command line");
    EXPECT_FALSE(fs::exists(dir.path / "runs.txt"));

    ::setenv("QARVEN_TEST_SECRET", "s3cret", 1);
    settings = from_file;
    confine_narration(settings, true, dir.path / "out", "script");
    report = say("Drive north");
    ::unsetenv("QARVEN_TEST_SECRET");
    ASSERT_TRUE(std::holds_alternative<qv::JsonValue>(report)) << std::get<std::string>(report);
    const std::string env = test::slurp(dir.path / "env.txt");
    // Finding PATH shows that the list was really written; an empty file would pass the next check
    // for the wrong reason.
    EXPECT_NE(env.find("PATH="), std::string::npos) << env;
    EXPECT_EQ(env.find("QARVEN_TEST_SECRET"), std::string::npos) << env;
}

// A cache named in a file stays inside the output folder, a link inside it
// leading out included; the user's own cache may be anywhere.
TEST_F(SpeechFixture, ACacheNamedInAFileStaysInsideTheOutputFolder) {
    const fs::path program = stand_in(dir.path, wav_bytes(std::vector<std::int16_t>(4410, 3000), 22050));
    const fs::path out = dir.path / "out", elsewhere = dir.path / "elsewhere";
    fs::create_directories(out);
    fs::create_directories(elsewhere);
    // By its text a path through this link lies inside the output folder, but it resolves to the
    // other one. Comparing the names alone would let it through.
    fs::create_directory_symlink(elsewhere, out / "link");
    settings.command = std::vector<std::string>{program.string(), "x", "{wav}"};
    settings.cache_from_file = true;
    settings.cache_inside = out;
    for (const fs::path& cache : {out / "link" / "cache", elsewhere / "cache"}) {
        settings.cache = cache;
        auto report = say("Ring road");
        ASSERT_TRUE(std::holds_alternative<std::string>(report));
        // rfind from position 0 matches at the very start or not at all, so this checks how the
        // message begins.
        EXPECT_EQ(std::get<std::string>(report).rfind("the cache \"" + cache.string() + "\" ", 0), 0u)
            << std::get<std::string>(report);
    }
    // The refusal must come before the folder is created, or "cache" would appear here.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    settings.cache = out / "tts-cache";
    EXPECT_TRUE(std::holds_alternative<qv::JsonValue>(say("Ring road")));
}

// A pronunciation list must be an ordinary file: a FIFO would block the
// run, a device never ends; a folder is named as one.
TEST(NarrationFiles, APronunciationListThatIsNoOrdinaryFileIsRefused) {
    TempDir dir;
    auto error_for = [&](const std::string& file) {
        qv::JsonValue o = qv::json_object();
        qv::json_set(o, "pronunciations", qv::json_string(file));
        auto read = read_narration_settings(&o, dir.path, [](const char*) { return std::nullopt; });
        return std::holds_alternative<std::string>(read) ? std::get<std::string>(read) : std::string("read");
    };
    // Nothing writes to this FIFO, so opening it for plain reading would wait for a writer and
    // hang the test.
    ASSERT_EQ(::mkfifo((dir.path / "words.json").c_str(), 0600), 0);
    EXPECT_EQ(error_for("words.json"), "could not read " + dir.path.string() + "/words.json: not an ordinary file (a FIFO)");
    // Joining an absolute path to a folder gives the absolute path alone, so the message names the
    // device without the temporary folder.
    EXPECT_EQ(error_for("/dev/zero"), "could not read /dev/zero: not an ordinary file (a device)");
    EXPECT_EQ(error_for("."), "could not read " + dir.path.string() + "/.: Is a directory (os error 21)");
}

TEST(Loudness, LoudnormOutputIsReadAsItsParts) {
    // The JSON object follows a log line, as loudnorm prints it, and its numbers are strings;
    // "-inf" must be read as a number too.
    const std::string err = "[Parsed_loudnorm_0 @ 0x1] \n{\n\t\"input_i\" : \"-27.61\",\n\t\"input_tp\" : \"-inf\"\n}\n";
    std::optional<qv::JsonValue> json = read_loudnorm_json(err);
    ASSERT_TRUE(json);
    EXPECT_EQ(loudnorm_number(*json, "input_i"), -27.61);
    EXPECT_TRUE(std::isinf(*loudnorm_number(*json, "input_tp")));
    // A key that is not in the object gives no value, not zero.
    EXPECT_FALSE(loudnorm_number(*json, "input_lra"));
    EXPECT_FALSE(read_loudnorm_json("no object here"));
    EXPECT_EQ(lufs_text(-16), "-16");
    EXPECT_EQ(lufs_text(-14.5), "-14.5");
}

// A narration track that holds only silence is muxed without normalising:
// loudnorm measures -inf, which it would refuse as a measured value.
TEST(Loudness, ASilentTrackIsMuxedUnchanged) {
    TempDir dir;
    test::InstalledFfmpeg installed;
    const std::optional<std::string>& ffmpeg = installed.path;
    if (!ffmpeg) GTEST_SKIP() << "ffmpeg is not installed";
    const fs::path video = dir.path / "v.mp4", track = dir.path / "v.narration.wav";
    auto made = run_ffmpeg(*ffmpeg, {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                                     "color=c=gray:s=64x48:r=10:d=1", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                                     video.string()},
                           "making a video");
    ASSERT_TRUE(std::holds_alternative<FfmpegOutput>(made)) << std::get<std::string>(made);
    write_file(track, wav_bytes(std::vector<std::int16_t>(22050, 0), 22050));
    // The video's path is passed twice, ahead of the track. Its source lasts one second, as do the
    // 22050 silent samples.
    auto muxed = normalise_and_mux(*ffmpeg, video, video, track, 1.0, -16.0f);
    ASSERT_TRUE(std::holds_alternative<MuxResult>(muxed)) << std::get<std::string>(muxed);
    // No loudness is reported for silence; a note takes its place.
    EXPECT_FALSE(std::get<MuxResult>(muxed).loudness);
    EXPECT_TRUE(std::get<MuxResult>(muxed).note);
    // The two entries are the video and its track: the step leaves no temporary file behind and
    // keeps the track.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace desk

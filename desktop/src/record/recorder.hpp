// The recorder: the automated window turned into a video. A recording has
// one frame sink: an ffmpeg child that encodes raw RGBA frames, a folder of
// PNG frames with a concat list (no ffmpeg, or frames only), or nothing
// (frames are only counted). Video time counts frames: a frame is one 1/fps
// slice, however long it took to make.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/src/action/regions.hpp"
#include "desktop/src/app/file_read.hpp"
#include "desktop/src/narrate/narration_settings.hpp"
#include "qv-engine/src/platform/process.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {

class FfmpegProbe;

// An RGBA image, rows from the top, 4 bytes a pixel.
using RgbaImage = WindowPicture;

// A text shown or spoken from one frame up to (not including) another.
struct TimedText {
    std::uint64_t start_frame = 0, end_frame = 0;
    std::string text;
};

struct ChapterMark {
    std::uint64_t frame = 0;
    std::string title;
};

// One spoken clip placed on the timeline.
struct NarrationClip {
    std::uint64_t start_frame = 0;
    std::vector<std::int16_t> samples;  // mono
    std::uint32_t sample_rate = 0;
};

// A rectangle in fractions of the window (0 to 1 across and down).
struct FracRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct CaptionStrip {
    RgbaImage image;
    std::uint64_t start = 0, end = 0;
    std::int32_t x = 0;               // frame pixels
    float normal_y = 0, raised_y = 0;  // frame pixels
    float progress = 0;                // 0 at its normal place, 1 raised
};

// The crossfade from the last title card back to the window.
struct CardFade {
    RgbaImage image;
    std::uint64_t start = 0;
};

struct RecordOptions {
    std::filesystem::path output_file;  // empty: no output
    std::uint32_t fps = 30;             // 1 to 120
    bool show_pointer = true;
    bool frames_only = false;
    bool dark = false;
    // The output folder a name from a script or a control line must stay
    // in, links followed; none for the command line's own name (then the
    // frames folder must stay in the video's folder).
    std::optional<std::filesystem::path> inside;
};

// The ffmpeg child encodes into `part_file`, renamed onto `output_file` once
// the video is whole, so a failed recording never replaces a good video.
struct FfmpegPipe {
    qv::Child child;
    std::filesystem::path output_file, part_file;
    // Its error output so far (the end of it), passed on to ours as it
    // comes: it may name a failure that its exit status does not.
    std::string err_text;
};

struct FramesFolder {
    std::filesystem::path folder;
    std::string list;  // frames.txt so far
    std::filesystem::path output_file;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> pending;  // (digest, repeats) of the last PNG
    std::uint64_t written = 0;
};

struct NoOutput {};

using FrameSink = std::variant<NoOutput, FfmpegPipe, FramesFolder>;

struct PreviousFrame {
    std::vector<std::uint8_t> pixels;
    std::uint64_t digest = 0;
    std::string key;
};

inline constexpr std::uint64_t kDigestStart = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

struct Recorder {
    std::uint32_t fps = 30;
    std::uint32_t frame_width = 0, frame_height = 0;
    bool show_pointer = true, frames_only = false, dark = false;
    FrameSink sink;
    std::uint64_t frame_count = 0;
    std::uint64_t distinct_frames = 0;
    std::uint64_t digest = kDigestStart;
    std::optional<PreviousFrame> previous_frame;
    RgbaImage picture;  // the current window picture, alpha 255
    std::uint64_t picture_generation = 1;
    FracRect zoom_view{0, 0, 1, 1};
    struct Highlight {
        FracRect rect;
        std::uint64_t start = 0, end = 0;
    };
    std::optional<Highlight> highlight;
    struct Click {
        float x = 0, y = 0;
        std::uint64_t start = 0;
    };
    std::optional<Click> click;
    std::optional<std::pair<float, float>> pointer;
    std::optional<FracRect> pointer_box;
    std::optional<CaptionStrip> caption_card;
    std::optional<CardFade> fade;
    std::uint64_t narration_end_frame = 0;
    std::vector<NarrationClip> clips;
    std::vector<TimedText> narration_texts;
    std::vector<TimedText> captions;
    std::vector<ChapterMark> chapter_marks;
    NarrationSettings narration;  // empty until the runner gives it its copy
    std::uint64_t unspoken_count = 0;
    // A frame write that makes no progress this long fails the recording,
    // and so does an encoder that writes nothing this long once its input
    // has ended.
    double frame_stall_seconds = 30.0;
    // Why the frame sink was given up: the recording fails with it.
    std::optional<std::string> sink_failure;
};

// The ffmpeg program to run: QARVEN_FFMPEG when that file exists, else
// "ffmpeg" when it runs with "-version" and exits with 0 within the probe's
// time limit, or when it once did in this process on the same PATH; else
// none.
std::optional<std::string> ffmpeg_available();

// `ffmpeg`: whether ffmpeg is there, asked before (off the window's
// thread); none: asked here.
std::variant<std::unique_ptr<Recorder>, std::string> record_start(const RecordOptions& options, RgbaImage picture,
                                                                  const std::shared_ptr<FfmpegProbe>& ffmpeg = nullptr);

// Hands one composed frame with its key to the sink.
std::optional<std::string> feed_ffmpeg(Recorder& recorder, std::vector<std::uint8_t> pixels, std::string key);

// Ends the recording: owed frames, the video, the side files and the sound
// track. The JSON report, or the error text.
std::variant<qv::JsonValue, std::string> record_stop(std::unique_ptr<Recorder> recorder);

// Why a video that the encoder wrote (and ended with status 0) is not
// whole: a failure named in its error output, or an MP4 file whose boxes
// do not fill it or that has no index ("moov"); none when it is whole.
std::optional<std::string> unfinished_video(const std::filesystem::path& video, std::string_view err_text);

// The digest of one frame's bytes.
std::uint64_t frame_digest(const std::uint8_t* bytes, std::size_t n);

// The path beside `video` named stem + "." + `extension` ('out/demo.mp4'
// and "srt" give 'out/demo.srt'; no file name gives the stem "video").
std::filesystem::path sibling_file_path(const std::filesystem::path& video, std::string_view extension);
// 'out/a.b.mp4' gives 'out/a.b_frames'.
std::filesystem::path frames_folder_for(const std::filesystem::path& video);

// A word quoted for a POSIX shell: left as it is when it holds only safe
// characters, else in single quotes with each ' written as '\''.
std::string shell_quote(std::string_view word);

// The video's file name: 'out/demo.mp4' gives "demo.mp4"; none, "video.mp4".
std::string video_file_name(const std::filesystem::path& output_file);

// The command that makes the video from a frames folder, run inside it.
std::string make_video_command(std::uint32_t fps, const std::filesystem::path& output_file);

// n(d): round(d x fps) frames, negatives as 0; a ramp is at least 1 frame.
std::uint64_t frames_of(double seconds, std::uint32_t fps);
std::uint64_t ramp_of(double seconds, std::uint32_t fps);

// round(x x 10^digits) / 10^digits, halves away from zero, as a JSON number.
qv::JsonValue rounded_number(double x, int digits);

}  // namespace desk

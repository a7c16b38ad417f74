// The recorder's start, its frame sink and its end: the ffmpeg child that
// encodes raw frames, the digests and counters, and the report.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <system_error>

#include <unistd.h>

#include "desktop/src/app/output_files.hpp"
#include "desktop/src/record/compose.hpp"
#include "desktop/src/record/ffmpeg_probe.hpp"
#include "desktop/src/record/frames_folder.hpp"
#include "desktop/src/record/loudness.hpp"
#include "desktop/src/record/narration_track.hpp"
#include "desktop/src/record/recorder.hpp"
#include "desktop/src/record/subtitles.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace fs = std::filesystem;

namespace {

// An encoder past its time limit is asked to end, and killed when it has
// not ended this much later.
constexpr double kEncoderEndGraceSeconds = 2.0;

// The end of the encoder's error output that is kept to read its failure.
constexpr std::size_t kEncoderErrorKept = 64 << 10;

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::string os_error(int err) { return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"; }

// 30 gives "30", 0.3 gives "0.3".
std::string plain_seconds(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", seconds);
    return buf;
}

// The encoder's error output reaches ours as before, and its end is kept.
void take_encoder_output(FfmpegPipe& pipe, std::string_view said) {
    if (said.empty()) return;
    std::fwrite(said.data(), 1, said.size(), stderr);
    std::fflush(stderr);
    pipe.err_text.append(said);
    if (pipe.err_text.size() > kEncoderErrorKept) pipe.err_text.erase(0, pipe.err_text.size() - kEncoderErrorKept);
}

// The side files a new recording rewrites: stale ones from an earlier run
// must not outlive it and be listed as this run's.
void remove_stale_side_files(const fs::path& video) {
    std::error_code ec;
    for (const char* ext : {"srt", "vtt", "chapters.txt", "narration.txt", "narration.wav"}) {
        fs::remove(sibling_file_path(video, ext), ec);
    }
}

// The longest name a recording makes beside its video: a side file's
// temporary name ('.demo.narration.wav.part-XXXXXX') or the working video
// ('demo.part-XXXXXX.mp4'). Checked at the start, so that a name too long
// for the folder fails before the recording rather than after it.
std::optional<std::string> check_working_names(const fs::path& video) {
    const std::string name = video.filename().string();
    const std::string stem = sibling_file_path(video, "x").filename().string();
    const std::size_t longest = std::max(name.size() + 12, 1 + (stem.size() - 2) + 14 + 12);
    fs::path folder = video.has_parent_path() ? video.parent_path() : fs::path(".");
    std::error_code ec;
    while (!fs::exists(folder, ec) && folder.has_relative_path()) folder = folder.parent_path();
    long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0) limit = 255;
    if (longest > static_cast<std::size_t>(limit)) {
        return "\"" + path_text(video.filename()) + "\": the name is too long to record under (its working files "
               "would have names of " + std::to_string(longest) + " bytes, more than the folder's " +
               std::to_string(limit) + "): give a shorter name";
    }
    return std::nullopt;
}

}  // namespace

std::uint64_t frames_of(double seconds, std::uint32_t fps) {
    double x = seconds * static_cast<double>(fps);
    if (!(x > 0)) return 0;
    if (x >= 1.8e19) return UINT64_MAX;
    // Seconds come through 32-bit floats: the pad 0.45 is 0.449999988, and
    // 2.45 s at 30 fps would give 73.4999996 frames and round down. A half
    // missed by no more than the floats' precision (a millionth of the
    // count, at most a hundredth of a frame) rounds away from zero.
    const double whole = std::floor(x);
    const double tolerance = std::min(x * 1e-6, 0.01);
    return static_cast<std::uint64_t>(whole) + (x - whole >= 0.5 - tolerance ? 1u : 0u);
}

std::uint64_t ramp_of(double seconds, std::uint32_t fps) { return std::max<std::uint64_t>(frames_of(seconds, fps), 1); }

qv::JsonValue rounded_number(double x, int digits) {
    double scale = std::pow(10.0, digits);
    double r = std::round(x * scale) / scale;  // std::round: halves away from zero
    return qv::json_from_f64(r);
}

std::uint64_t frame_digest(const std::uint8_t* bytes, std::size_t n) {
    std::uint64_t h = static_cast<std::uint64_t>(n) ^ 0x9e3779b97f4a7c15ull;
    std::size_t words = n / 8;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t w = 0;
        for (int b = 7; b >= 0; --b) w = (w << 8) | bytes[i * 8 + static_cast<std::size_t>(b)];
        h = rotl((h ^ w) * kFnvPrime, 23);
    }
    for (std::size_t i = words * 8; i < n; ++i) h = (h ^ bytes[i]) * kFnvPrime;
    return h;
}

fs::path sibling_file_path(const fs::path& video, std::string_view extension) {
    std::string name = video.filename().string();
    std::string stem;
    if (name.empty() || name == "." ) {
        stem = "video";
    } else if (name == "..") {
        stem = name;
    } else {
        std::size_t dot = name.rfind('.');
        stem = (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
    }
    fs::path folder = name.empty() || name == "." ? video : video.parent_path();
    return folder / (stem + "." + std::string(extension));
}

fs::path frames_folder_for(const fs::path& video) {
    fs::path beside = sibling_file_path(video, "x");
    std::string name = beside.filename().string();
    return beside.parent_path() / (name.substr(0, name.size() - 2) + "_frames");
}

std::optional<std::string> ffmpeg_available() {
    if (const char* env = std::getenv("QARVEN_FFMPEG")) {
        std::error_code ec;
        (void)fs::status(env, ec);
        if (!ec && fs::exists(env, ec)) return std::string(env);
    }
    // Once found on a PATH, ffmpeg stays found for that PATH: a later probe
    // on a busy machine can run out of time and take it for a missing one
    // (a course asks for each lesson). A missing one is asked for again.
    static std::mutex found_mutex;
    static std::optional<std::string> found_on_path;
    const char* path_env = std::getenv("PATH");
    const std::string path = path_env ? path_env : "";
    {
        std::lock_guard<std::mutex> lock(found_mutex);
        if (found_on_path == path) return std::string("ffmpeg");
    }
    auto probe = qv::run_captured("ffmpeg", {"-version"}, std::nullopt, qv::probe_seconds());
    const qv::CapturedRun* run = std::get_if<qv::CapturedRun>(&probe);
    if (!run || run->done.timed_out || run->done.exit.signalled || run->done.exit.code != 0) return std::nullopt;
    std::lock_guard<std::mutex> lock(found_mutex);
    found_on_path = path;
    return std::string("ffmpeg");
}

std::variant<std::unique_ptr<Recorder>, std::string> record_start(const RecordOptions& options, RgbaImage picture,
                                                                  const std::shared_ptr<FfmpegProbe>& probe) {
    FrameSink sink = NoOutput{};
    if (!options.output_file.empty()) {
        if (std::optional<std::string> e = check_working_names(options.output_file)) return *e;
        // Frames only need no encoder: it is not looked for.
        std::optional<std::string> ffmpeg = options.frames_only ? std::nullopt
                                            : probe                ? probe->wait()
                                                                   : ffmpeg_available();
        remove_stale_side_files(options.output_file);
        if (ffmpeg && !options.frames_only) {
            std::error_code ec;
            if (options.output_file.has_parent_path()) fs::create_directories(options.output_file.parent_path(), ec);
            auto work = make_working_file(options.output_file, "part");
            if (std::string* e = std::get_if<std::string>(&work)) return *e;
            fs::path part = std::get<fs::path>(work);
            qv::ChildSpec spec;
            spec.program = *ffmpeg;
            spec.args = {"-y", "-hide_banner", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "rgba", "-s",
                         std::to_string(picture.width) + "x" + std::to_string(picture.height), "-framerate",
                         std::to_string(options.fps), "-i", "-", "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v",
                         "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p", "-movflags",
                         "+faststart", "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact",
                         // The muxer is named: the working file's extension is not the video's.
                         "-f", "mp4", path_text(part)};
            spec.in = qv::ChildStream::Pipe;
            spec.out = qv::ChildStream::Null;
            spec.err = qv::ChildStream::Pipe;  // read for failures, and passed on
            auto started = qv::spawn_child(spec);
            if (qv::SpawnError* e = std::get_if<qv::SpawnError>(&started)) {
                fs::remove(part, ec);
                return "could not start ffmpeg: " + e->message;
            }
            sink = FfmpegPipe{std::get<qv::Child>(std::move(started)), options.output_file, part, {}};
        } else {
            const fs::path video_folder =
                options.output_file.has_parent_path() ? options.output_file.parent_path() : fs::path(".");
            auto folder = start_frames_folder(options.output_file, options.inside.value_or(video_folder));
            if (std::string* e = std::get_if<std::string>(&folder)) return *e;
            sink = std::get<FramesFolder>(std::move(folder));
        }
    }
    auto recorder = std::make_unique<Recorder>();
    recorder->fps = options.fps;
    recorder->frame_width = picture.width;
    recorder->frame_height = picture.height;
    recorder->show_pointer = options.show_pointer;
    recorder->frames_only = options.frames_only;
    recorder->dark = options.dark;
    recorder->sink = std::move(sink);
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    recorder->picture = std::move(picture);
    return recorder;
}

std::optional<std::string> feed_ffmpeg(Recorder& r, std::vector<std::uint8_t> pixels, std::string key) {
    std::uint64_t d = (r.previous_frame && r.previous_frame->key == key) ? r.previous_frame->digest
                                                                        : frame_digest(pixels.data(), pixels.size());
    r.digest = (r.digest ^ d) * kFnvPrime;
    if (r.sink_failure) return r.sink_failure;
    if (FfmpegPipe* pipe = std::get_if<FfmpegPipe>(&r.sink)) {
        if (pipe->child.in_fd < 0) return std::string("ffmpeg is closed");
        std::string said;
        std::optional<std::string> e =
            qv::write_to_child(pipe->child, pixels.data(), pixels.size(), r.frame_stall_seconds, &said);
        take_encoder_output(*pipe, said);
        if (e) {
            // The encoder is ended now and its working file removed: waiting
            // for it to finish would hang with it.
            said.clear();
            (void)qv::wait_child(pipe->child, qv::WaitLimit{0.0, nullptr, kEncoderEndGraceSeconds}, nullptr, &said);
            take_encoder_output(*pipe, said);
            std::error_code ec;
            fs::remove(pipe->part_file, ec);
            r.sink = NoOutput{};
            r.sink_failure = "ffmpeg stopped taking frames: " + *e;
            return r.sink_failure;
        }
    } else if (FramesFolder* folder = std::get_if<FramesFolder>(&r.sink)) {
        if (std::optional<std::string> e = frames_folder_take(*folder, r.fps, r.frame_width, r.frame_height, pixels, d)) {
            return e;
        }
    }
    if (!r.previous_frame || d != r.previous_frame->digest) ++r.distinct_frames;
    r.previous_frame = PreviousFrame{std::move(pixels), d, std::move(key)};
    ++r.frame_count;
    return std::nullopt;
}

namespace {

// True each time the file has changed (size or time of change) since the
// last ask: an encoder that still writes its video is still working.
std::function<bool()> file_changes(const fs::path& file) {
    auto state = [file] {
        std::error_code ec;
        return std::pair<std::uintmax_t, fs::file_time_type>{fs::file_size(file, ec), fs::last_write_time(file, ec)};
    };
    auto last = std::make_shared<std::pair<std::uintmax_t, fs::file_time_type>>(state());
    return [state, last] {
        auto now = state();
        if (now == *last) return false;
        *last = now;
        return true;
    };
}

std::optional<std::string> finish_ffmpeg_sink(Recorder& r, FfmpegPipe& pipe, qv::JsonValue& report) {
    pipe.child.close_input();
    // Bounded like the frame writes: an encoder that writes nothing to its
    // video for the stall limit is ended, however long it has worked.
    std::string said;
    auto waited = qv::wait_child(pipe.child,
                                 qv::WaitLimit{r.frame_stall_seconds, file_changes(pipe.part_file), kEncoderEndGraceSeconds},
                                 nullptr, &said);
    take_encoder_output(pipe, said);
    std::error_code ec;
    if (qv::SpawnError* e = std::get_if<qv::SpawnError>(&waited)) {
        fs::remove(pipe.part_file, ec);
        return "ffmpeg: " + e->message;
    }
    const qv::ChildDone& done = std::get<qv::ChildDone>(waited);
    std::optional<std::string> how;
    if (done.timed_out) {
        how = "it wrote nothing for " + plain_seconds(r.frame_stall_seconds) + " s and was ended";
    } else if (done.exit.signalled || done.exit.code != 0) {
        how = qv::exit_status_text(done.exit);
    } else {
        how = unfinished_video(pipe.part_file, pipe.err_text);
    }
    if (how) {
        fs::remove(pipe.part_file, ec);
        return "ffmpeg could not write " + path_text(pipe.output_file) + " (" + *how + ")";
    }
    // The narration goes into the working video, and the whole video
    // replaces an earlier one only then: a failure leaves neither a silent
    // video nor the track behind.
    auto track = mix_narration_track(r, pipe.output_file);
    if (std::string* e = std::get_if<std::string>(&track)) {
        fs::remove(pipe.part_file, ec);
        return *e;
    }
    const std::optional<fs::path>& track_path = std::get<std::optional<fs::path>>(track);
    std::optional<MuxResult> mux;
    if (track_path) {
        std::optional<std::string> ffmpeg = ffmpeg_available();
        auto muxed = ffmpeg ? normalise_and_mux(*ffmpeg, pipe.part_file, pipe.output_file, *track_path,
                                                double(r.frame_count) / std::max<std::uint32_t>(r.fps, 1),
                                                r.narration.loudness)
                            : std::variant<MuxResult, std::string>(std::string("ffmpeg went away"));
        fs::remove(pipe.part_file, ec);
        fs::remove(*track_path, ec);
        if (std::string* e = std::get_if<std::string>(&muxed)) return *e;
        mux = std::get<MuxResult>(std::move(muxed));
    } else if (::rename(pipe.part_file.c_str(), pipe.output_file.c_str()) != 0) {
        int err = errno;
        fs::remove(pipe.part_file, ec);
        return "could not replace " + path_text(pipe.output_file) + ": " + os_error(err);
    }
    qv::json_set(report, "file", qv::json_string(path_text(pipe.output_file)));
    if (std::optional<std::string> e = write_subtitles_and_chapters(r, pipe.output_file, report)) return e;
    if (!mux) return std::nullopt;
    qv::JsonValue audio = qv::json_object();
    qv::json_set(audio, "codec", qv::json_string("aac"));
    qv::json_set(audio, "rate", qv::json_from_i64(48000));
    qv::json_set(audio, "loudness_target_lufs",
                 r.narration.loudness ? qv::json_from_f64(*r.narration.loudness) : qv::json_null());
    qv::json_set(audio, "loudness_lufs", mux->loudness ? rounded_number(*mux->loudness, 1) : qv::json_null());
    if (mux->note) qv::json_set(audio, "note", qv::json_string(*mux->note));
    qv::json_set(report, "audio", std::move(audio));
    return std::nullopt;
}

}  // namespace

std::variant<qv::JsonValue, std::string> record_stop(std::unique_ptr<Recorder> recorder) {
    Recorder& r = *recorder;
    if (r.sink_failure) return *r.sink_failure;
    std::uint64_t owed = r.narration_end_frame > r.frame_count ? r.narration_end_frame - r.frame_count : 0;
    if (r.caption_card && r.caption_card->end > r.frame_count) {
        owed = std::max(owed, r.caption_card->end - r.frame_count);
    }
    for (std::uint64_t i = 0; i < owed; ++i) {
        if (std::optional<std::string> e = compose_frame(r)) return *e;
    }
    const std::uint32_t fps = std::max<std::uint32_t>(r.fps, 1);
    qv::JsonValue report = qv::json_object();
    qv::json_set(report, "frames", qv::json_from_i64(static_cast<std::int64_t>(r.frame_count)));
    qv::json_set(report, "fps", qv::json_from_i64(r.fps));
    qv::json_set(report, "seconds", rounded_number(static_cast<double>(r.frame_count) / fps, 3));
    qv::json_set(report, "width", qv::json_from_i64(r.frame_width));
    qv::json_set(report, "height", qv::json_from_i64(r.frame_height));
    qv::json_set(report, "distinct_frames", qv::json_from_i64(static_cast<std::int64_t>(r.distinct_frames)));
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(r.digest));
    qv::json_set(report, "digest", qv::json_string(hex));
    FrameSink sink = std::exchange(r.sink, NoOutput{});
    if (FfmpegPipe* pipe = std::get_if<FfmpegPipe>(&sink)) {
        if (std::optional<std::string> e = finish_ffmpeg_sink(r, *pipe, report)) return *e;
    } else if (FramesFolder* folder = std::get_if<FramesFolder>(&sink)) {
        if (std::optional<std::string> e = finish_frames_folder(r, *folder, report)) return *e;
    }
    return report;
}

}  // namespace desk

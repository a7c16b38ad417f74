/*
 * Turns a narration track and a picture-only pass of the video into one finished file, choosing
 * the audio filter from what ffmpeg measured. Measurements arrive as text on ffmpeg's error
 * output: run_ffmpeg returns it, read_loudnorm_json cuts the JSON report out of it, and
 * loudnorm_number reads single values from that. normalise_and_mux drives these steps in order:
 * measure, mux, check, and for short tracks perhaps mux and check once more. Errors travel up as
 * the string side of each variant, while a video that was made but has odd loudness gets a note in
 * its MuxResult. mux_command builds text and runs nothing.
 */
#include "desktop/src/record/loudness.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "desktop/src/app/output_files.hpp"
#include "desktop/src/record/recorder.hpp"
#include "qv-engine/src/platform/process.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace desk {

namespace fs = std::filesystem;

namespace {

// Below this the track holds no speech to measure (loudnorm gives -inf or
// values it then refuses as measured_I).
constexpr double kSilentLufs = -70.0;

// Two decimals are enough for the filter arguments: a gain of 7.5 becomes "7.50".
std::string two_decimals(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", x);
    return buf;
}

// print_format=json makes loudnorm write its measurements as a JSON object to the error output,
// where read_loudnorm_json looks for them. The true-peak and range values match those of the later
// linear pass.
std::string measure_filter(double target) {
    return "loudnorm=I=" + lufs_text(target) + ":TP=-1.5:LRA=11:print_format=json";
}

}  // namespace

// The cast to float matters: to_chars then gives the shortest digits that read back as that float,
// so a target of -14.1f prints as "-14.1" and not with the extra digits it gains as a double.
// Fixed format keeps exponents out of the filter string.
std::string lufs_text(double x) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(x), std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::variant<FfmpegOutput, std::string> run_ffmpeg(const std::string& program, const std::vector<std::string>& args,
                                                   std::string_view phase) {
    // The time limit holds for this one run, so a caller that makes several runs can wait several
    // times as long.
    auto run = qv::run_captured(program, args, std::nullopt, kFfmpegRunSeconds);
    if (qv::SpawnError* e = std::get_if<qv::SpawnError>(&run)) return "could not start ffmpeg: " + e->message;
    qv::CapturedRun& done = std::get<qv::CapturedRun>(run);
    // A timeout, a signal and a non-zero exit code all count as failure. The timeout is named
    // first below, because the exit status of a run that was cut short would not explain it.
    if (done.done.timed_out || done.done.exit.signalled || done.done.exit.code != 0) {
        std::string how = done.done.timed_out
                              ? "it did not finish within " + std::to_string(int(kFfmpegRunSeconds)) + " s"
                              : qv::exit_status_text(done.done.exit);
        std::string line = qv::last_error_line(done.err_text);
        return "ffmpeg failed while " + std::string(phase) + " (" + how + ")" + (line.empty() ? "" : ": " + line);
    }
    std::string text;
    // Rebuilds the text code point by code point, since ffmpeg may echo file names or tags with
    // arbitrary bytes. utf8_next moves pos forward, which is what ends the loop.
    for (std::size_t pos = 0; pos < done.err_text.size();) qv::utf8_append(text, qv::utf8_next(done.err_text, pos));
    return FfmpegOutput{std::move(text)};
}

std::optional<qv::JsonValue> read_loudnorm_json(std::string_view err_text) {
    // Searches from the end, because other log text with braces may come before the report. Taking
    // the first '}' after the last '{' works only while the report is a flat object; with a nested
    // one the cut would start at the inner object.
    std::size_t open = err_text.rfind('{');
    if (open == std::string_view::npos) return std::nullopt;
    std::size_t close = err_text.find('}', open);
    if (close == std::string_view::npos) return std::nullopt;
    qv::JsonParseResult parsed = qv::json_parse(err_text.substr(open, close - open + 1));
    if (parsed.error) return std::nullopt;
    return std::move(parsed.value);
}

// Accepts a JSON number or a string holding one, since loudnorm writes its values in quotes, as in
// "input_i" : "-23.50". A missing key, another kind, empty text or NaN gives nothing. Infinity is
// refused as a JSON number but passed on from a string, so callers must test for it: "-inf" is how
// a silent track shows itself.
std::optional<double> loudnorm_number(const qv::JsonValue& object, std::string_view key) {
    const qv::JsonValue* v = qv::json_get(object, key);
    if (!v) return std::nullopt;
    if (v->kind == qv::JsonKind::Number) {
        std::optional<double> x = qv::json_number_f64(*v);
        return x && std::isfinite(*x) ? x : std::nullopt;
    }
    if (v->kind != qv::JsonKind::String) return std::nullopt;
    std::string text(qv::uni_trim_white_space(v->text));
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double x = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so "-23.5 LUFS" is refused. strtod also reads hexadecimal
    // forms such as "0x1p3", which the letter check rules out; "inf" has none of those letters and
    // passes.
    if (end != text.c_str() + text.size() || text.find_first_of("xXpP") != std::string::npos) return std::nullopt;
    if (std::isnan(x)) return std::nullopt;
    return x;
}

namespace {

// The integrated loudness loudnorm measures in `file` (its audio).
std::variant<double, std::string> measured_loudness(const std::string& ffmpeg, const fs::path& file,
                                                    std::string_view phase) {
    // The target of -16 has no influence here: input_i describes the audio going in, before any
    // normalising. -vn leaves the picture undecoded, and the null output discards the result. The
    // returned loudness may be -inf.
    auto checked = run_ffmpeg(ffmpeg, {"-hide_banner", "-nostats", "-i", path_text(file), "-vn", "-af",
                                       measure_filter(-16), "-f", "null", "-"},
                              phase);
    if (std::string* e = std::get_if<std::string>(&checked)) return *e;
    std::optional<qv::JsonValue> json = read_loudnorm_json(std::get<FfmpegOutput>(checked).err_text);
    std::optional<double> loudness = json ? loudnorm_number(*json, "input_i") : std::nullopt;
    if (!loudness) return std::string("loudnorm gave no measurement");
    return *loudness;
}

// A gain in dB, then a limiter holding the peaks at -1.5 dBFS.
std::string gain_filter(double gain) {
    // 0.841395 is -1.5 dB as a linear factor, 10^(-1.5/20). level=false turns off the limiter's
    // automatic make-up gain, which would otherwise raise the output again and undo the chosen
    // loudness.
    return "volume=" + two_decimals(gain) + "dB,alimiter=limit=0.841395:level=false,aresample=48000";
}

}  // namespace

// Without a target the track is only resampled and muxed, and the result stays empty. With one, up
// to five ffmpeg runs follow: measure, mux, check, and for a short track a second mux and check.
std::variant<MuxResult, std::string> normalise_and_mux(const std::string& ffmpeg, const fs::path& video_in,
                                                       const fs::path& video_out, const fs::path& track,
                                                       double track_seconds, std::optional<float> target) {
    MuxResult result;
    std::string filter = "aresample=48000";
    std::optional<double> gain;
    if (target) {
        auto measured = run_ffmpeg(ffmpeg, {"-hide_banner", "-nostats", "-i", path_text(track), "-af",
                                            measure_filter(*target), "-f", "null", "-"},
                                   "measuring the narration's loudness");
        if (std::string* e = std::get_if<std::string>(&measured)) return *e;
        std::optional<qv::JsonValue> json = read_loudnorm_json(std::get<FfmpegOutput>(measured).err_text);
        if (!json) return std::string("loudnorm gave no measurement");
        double values[5];
        // The order is fixed: values[0] to values[4] are used by index below, both for the gain
        // and for the linear pass.
        const char* keys[5] = {"input_i", "input_tp", "input_lra", "input_thresh", "target_offset"};
        for (int i = 0; i < 5; ++i) {
            std::optional<double> x = loudnorm_number(*json, keys[i]);
            if (!x) return "loudnorm gave no " + std::string(keys[i]);
            values[i] = *x;
        }
        bool measurable = true;
        for (double v : values) measurable = measurable && std::isfinite(v);
        // Infinite values have to be caught before any filter is built, as they would end up as
        // "inf" in its arguments. The note set here also skips the final check further down.
        if (!measurable || values[0] < kSilentLufs) {
            result.note = "the narration is silent: its loudness was left as it is";
        } else if (track_seconds < kShortTrackSeconds) {
            // Short tracks get a plain gain: measured at -23.5 with a target of -16, the gain is
            // 7.5 dB.
            gain = *target - values[0];
            filter = gain_filter(*gain);
        } else {
            // The second loudnorm pass is given the first pass's figures, which linear=true needs
            // to apply one constant gain instead of adjusting over time. The resampling follows
            // because loudnorm may put out a much higher sample rate.
            filter = "loudnorm=I=" + lufs_text(*target) + ":TP=-1.5:LRA=11:measured_I=" + two_decimals(values[0]) +
                     ":measured_TP=" + two_decimals(values[1]) + ":measured_LRA=" + two_decimals(values[2]) +
                     ":measured_thresh=" + two_decimals(values[3]) + ":offset=" + two_decimals(values[4]) +
                     ":linear=true,aresample=48000";
        }
    }
    const std::string adding = "adding the narration to " + path_text(video_out);
    // Can run twice. Each call starts from video_in and the unfiltered track, so a correction
    // replaces the first filter instead of stacking on it. The picture is copied, not encoded
    // again, and -shortest ends the file with the shorter stream.
    auto mux = [&](const std::string& af) -> std::optional<std::string> {
        auto work = make_working_file(video_out, "mux");
        if (std::string* e = std::get_if<std::string>(&work)) return *e;
        const fs::path out = std::get<fs::path>(work);
        auto muxed = run_ffmpeg(ffmpeg, {"-y", "-hide_banner", "-loglevel", "error", "-i", path_text(video_in), "-i",
                                         path_text(track), "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-af", af,
                                         "-c:a", "aac", "-b:a", "160k", "-ar", "48000", "-ac", "2", "-shortest",
                                         "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact",
                                         "-movflags", "+faststart", "-f", "mp4", path_text(out)},
                                adding);
        std::error_code ec;
        if (std::string* e = std::get_if<std::string>(&muxed)) {
            fs::remove(out, ec);
            return *e;
        }
        // rename puts the finished file in place in one step, so a reader of video_out never sees
        // a half-written one. It needs both paths on the same file system.
        if (::rename(out.c_str(), video_out.c_str()) != 0) {
            // errno is saved before the removal, which could overwrite it.
            std::error_code err(errno, std::generic_category());
            fs::remove(out, ec);
            return "could not replace " + path_text(video_out) + ": " + err.message();
        }
        return std::nullopt;
    };
    if (std::optional<std::string> e = mux(filter)) return *e;
    // A track that was left as it is has no target to be checked against, so loudness stays unset.
    if (!target || result.note) return result;
    const std::string checking = "checking the loudness of " + path_text(video_out);
    auto loudness = measured_loudness(ffmpeg, video_out, checking);
    // From here on video_out is already in place; an error returned now concerns the check, not
    // the mux.
    if (std::string* e = std::get_if<std::string>(&loudness)) return *e;
    // The limiter takes a little off a loud track: one correction brings it back.
    if (gain && std::isfinite(std::get<double>(loudness)) && std::fabs(std::get<double>(loudness) - *target) > 0.5) {
        *gain += *target - std::get<double>(loudness);
        // The gain is the total for the untouched track. With a target of -16 and a result of
        // -17.2, a gain of 7.5 grows to 8.7 dB. This happens once, with no further search.
        if (std::optional<std::string> e = mux(gain_filter(*gain))) return *e;
        loudness = measured_loudness(ffmpeg, video_out, checking);
        if (std::string* e = std::get_if<std::string>(&loudness)) return *e;
    }
    const double lufs = std::get<double>(loudness);
    if (!std::isfinite(lufs)) {
        result.note = "the narration's loudness could not be measured in the finished video";
    } else {
        result.loudness = lufs;
        // The tolerance is wider than the 0.5 LU that triggers a correction. A result of -17.3 for
        // a target of -16 is noted as 1.3 LU off.
        if (std::fabs(lufs - *target) > 1.0) {
            char note[160];
            std::snprintf(note, sizeof note, "the narration came out at %.1f LUFS, %.1f LU from the target", lufs,
                          std::fabs(lufs - *target));
            result.note = note;
        }
    }
    return result;
}

// Uses loudnorm in a single pass without measured values, so its result can differ from that of
// normalise_and_mux. Names and the filter are quoted for the shell.
std::string mux_command(const fs::path& video, const fs::path& track, std::optional<float> target) {
    std::string filter = target ? "loudnorm=I=" + lufs_text(*target) + ":TP=-1.5:LRA=11,aresample=48000"
                                : std::string("aresample=48000");
    // Named from the frames folder, where make_video has just been run.
    auto beside = [](const fs::path& file) { return shell_quote("../" + path_text(file.filename())); };
    return "ffmpeg -i " + shell_quote("../" + video_file_name(video)) + " -i " + beside(track) + " -map 0:v -map 1:a -c:v copy -af " +
           shell_quote(filter) + " -c:a aac -b:a 160k -ac 2 -shortest " +
           beside(sibling_file_path(video, "narrated.mp4"));
}

}  // namespace desk

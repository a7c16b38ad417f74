// The narration track muxed into the video as AAC, normalised to a loudness
// target with ffmpeg's loudnorm filter (a measuring pass, a linear pass with
// the measured values, and a check of the finished video).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "qv-engine/src/text/json.hpp"

namespace desk {

// Every ffmpeg run here ends within this many seconds.
inline constexpr double kFfmpegRunSeconds = 600.0;

struct FfmpegOutput {
    std::string err_text;
};
// Runs ffmpeg once; its error output, or "could not start ffmpeg: {}" /
// "ffmpeg failed while {phase} ({}): {}" (without its last error line when
// it wrote none).
std::variant<FfmpegOutput, std::string> run_ffmpeg(const std::string& program, const std::vector<std::string>& args,
                                                   std::string_view phase);

std::optional<qv::JsonValue> read_loudnorm_json(std::string_view err_text);
std::optional<double> loudnorm_number(const qv::JsonValue& object, std::string_view key);
// -16 as '-16', -14.5 as '-14.5'.
std::string lufs_text(double x);

struct MuxResult {
    std::optional<double> loudness;  // of the finished video, when a target was given
    std::optional<std::string> note;
};

// Below this many seconds loudnorm's two passes cannot normalise a track
// (its 3 s window leaves it nearly silent): such a track is brought to the
// target by a measured gain and a peak limiter instead.
inline constexpr double kShortTrackSeconds = 10.0;

// Muxes `track` (`track_seconds` long) and the video `video_in` into a new
// working file renamed onto `video_out`; the working file never outlives a
// failure. A silent track is muxed unchanged: its loudness cannot be
// measured, so it is not normalised. The finished video's loudness is
// measured; one that misses the target by more than 1 LU gets a note.
std::variant<MuxResult, std::string> normalise_and_mux(const std::string& ffmpeg, const std::filesystem::path& video_in,
                                                       const std::filesystem::path& video_out,
                                                       const std::filesystem::path& track, double track_seconds,
                                                       std::optional<float> target);

// The mux as a command for a POSIX shell, run in the frames folder after
// make_video: the video, the track and '<stem>.narrated.mp4' beside it,
// named from there.
std::string mux_command(const std::filesystem::path& video, const std::filesystem::path& track,
                        std::optional<float> target);

}  // namespace desk

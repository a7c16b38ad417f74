// The narration track: every spoken clip placed at its start frame in one
// 16-bit mono WAV file exactly as long as the video.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "desktop/src/record/recorder.hpp"

namespace desk {

// The mixed samples at the first clip's rate (`rate` is set to it).
std::vector<std::int16_t> mix_clips(const Recorder& recorder, std::uint32_t& rate);
// A whole WAV file: the 44-byte header and the samples.
std::string wav_bytes(const std::vector<std::int16_t>& samples, std::uint32_t rate);
// The track's path beside the video, nothing when no clip was spoken, or the
// error text.
std::variant<std::optional<std::filesystem::path>, std::string> mix_narration_track(const Recorder& recorder,
                                                                                      const std::filesystem::path& video);

}  // namespace desk

// The frames-only sink: every distinct frame written once as a PNG file and
// a concat list, frames.txt, saying how long each lasts, so that ffmpeg can
// make the video later (the report carries the command).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "desktop/src/record/recorder.hpp"

namespace desk {

// Makes the folder beside the video, refused when it (a planted link
// included) leads outside `inside`; the error "could not make {}: {}".
std::variant<FramesFolder, std::string> start_frames_folder(const std::filesystem::path& output_file,
                                                            const std::filesystem::path& inside);

// One frame of digest `d`: a repeat of the last PNG only lengthens it.
std::optional<std::string> frames_folder_take(FramesFolder& folder, std::uint32_t fps, std::uint32_t width,
                                              std::uint32_t height, const std::vector<std::uint8_t>& pixels,
                                              std::uint64_t d);

// Writes the side files, the sound track and frames.txt, and adds the
// folder's keys to the report.
std::optional<std::string> finish_frames_folder(Recorder& recorder, FramesFolder& folder, qv::JsonValue& report);

}  // namespace desk

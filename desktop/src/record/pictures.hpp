// The pictures of a lesson, made from its finished video with ffmpeg frame
// grabs: a 1280x720 thumbnail with the title, and a 2360x1024 contact sheet
// of 24 frames taken evenly through the video, each labelled with its time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop/src/record/recorder.hpp"

namespace desk {

std::optional<std::string> draw_thumbnail(const std::string& ffmpeg, const std::filesystem::path& video, double at,
                                          std::string_view title, std::string_view kicker,
                                          const std::filesystem::path& work_folder, const std::filesystem::path& out);
std::optional<std::string> draw_contact_sheet(const std::string& ffmpeg, const std::filesystem::path& video,
                                              double seconds, const std::filesystem::path& work_folder,
                                              const std::filesystem::path& out);

// The first moment at or after `at` whose frame the next frame repeats: a
// still picture, not a crossfade or a gliding pointer. `at` itself when it
// is still, when no still frame follows within a few seconds, or when the
// video cannot be read.
double first_still_moment(const std::string& ffmpeg, const std::filesystem::path& video, double at, std::uint32_t fps);

// The thumbnail's card document (the title wrapped to fit 700 pixels).
std::string thumbnail_svg(std::string_view title, std::string_view kicker);
// '1:05.3' for 65.3 s.
std::string contact_label(double seconds);

std::variant<RgbaImage, std::string> read_png_picture(const std::filesystem::path& path);
std::optional<std::string> write_png_picture(const RgbaImage& picture, const std::filesystem::path& path);

}  // namespace desk

// Writing RGBA pixels as a PNG file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace desk {

// `rows_bottom_up` for pixels read back from OpenGL. The error text, or nothing.
std::optional<std::string> write_png_rgba(const std::filesystem::path& file, int width, int height,
                                          const std::uint8_t* rgba, bool rows_bottom_up);

}  // namespace desk

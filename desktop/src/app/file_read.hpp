// Reading a whole file that a person or another file named: only an
// ordinary file (a FIFO would block, a device such as /dev/zero never ends),
// capped, and a folder refused as one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace desk {

// The largest script, course, lesson or pronunciation list read.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{16} << 20;

// The whole file into `text`; false with `error` set otherwise: the system's
// text ("Is a directory (os error 21)" for a folder), "not an ordinary file
// (a FIFO)" (or a device, a socket), or "larger than {} MiB" once
// `max_bytes` is passed.
bool read_capped_file(const std::filesystem::path& path, std::size_t max_bytes, std::string& text,
                      std::string& error);

// A path as text, with bytes that are not UTF-8 replaced.
std::string path_text(const std::filesystem::path& path);

}  // namespace desk

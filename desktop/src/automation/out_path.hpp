// Files that scripts and control lines write: names stay inside the run's
// output folder, and every file is written whole (a temporary file in the
// same folder, then renamed over the name).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace desk {

// `file` joined onto `out_dir`, or the error text when the name would leave
// the folder (an absolute name, a ".." component) or is empty. Nothing on
// the disk is touched.
std::variant<std::filesystem::path, std::string> resolve_out_path(const std::filesystem::path& out_dir,
                                                                  std::string_view file);

// Calls `write_temp` with a fresh name beside `file`, then renames that file
// to `file`; a reader never sees half a file. The error text, or nothing.
std::optional<std::string> write_file_whole(
    const std::filesystem::path& file,
    const std::function<std::optional<std::string>(const std::filesystem::path& temp)>& write_temp);
// The same for bytes in hand.
std::optional<std::string> write_text_whole(const std::filesystem::path& file, std::string_view bytes);

}  // namespace desk

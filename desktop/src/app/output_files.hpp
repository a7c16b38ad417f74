// Files that scripts and control lines write (screenshots, state reports):
// names resolved inside the run's output folder, contents written whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace desk {

// The file a step names, inside `out_dir`: a relative name is joined onto
// it and, once every check has passed, its missing folders are made. An
// absolute name, a name that climbs out through "..", or one that a link
// inside the folder leads out of is refused with a message, unless `trusted`
// (a name from the command line); so is a check that cannot be made. An
// existing file is replaced only when it is an ordinary file with a write
// permission (never a link, a pipe or a read-only file).
std::variant<std::filesystem::path, std::string> output_path(const std::filesystem::path& out_dir,
                                                             std::string_view file, bool trusted);

// Refuses `path` (a file or a folder, made or not) when the deepest part of
// it that exists, links followed, lies outside `out_dir`: "{quoted} leads
// outside the output folder: ...", or "{quoted} could not be checked: ...".
std::optional<std::string> check_stays_inside(const std::filesystem::path& out_dir, const std::filesystem::path& path,
                                              const std::string& quoted);

// A new, empty file beside `path` for a program to write into and rename
// onto it: 'out/demo.mp4' and "part" give 'out/demo.part-Ab12Cd.mp4'. It
// is created new, so a planted link is never written through.
std::variant<std::filesystem::path, std::string> make_working_file(const std::filesystem::path& path,
                                                                   std::string_view tag);

// Writes `bytes` to a temporary file beside `path`, then renames it over
// `path`, so a reader never sees half a file. The system's error text, or
// nothing.
std::optional<std::string> write_file_whole(const std::filesystem::path& path, std::string_view bytes);

// The same for an RGBA image (rows from the top) as a PNG.
std::optional<std::string> write_png_whole(const std::filesystem::path& path, std::uint32_t width,
                                           std::uint32_t height, const std::uint8_t* rgba);

// "could not write {path}: {error}".
std::string could_not_write_error(const std::filesystem::path& path, std::string_view error);

}  // namespace desk

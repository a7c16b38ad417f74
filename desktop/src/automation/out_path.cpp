/*
 * Checks output names by their text and writes files through a temporary neighbour.
 * write_file_whole picks the temporary name, lets a callback fill it and renames it into place;
 * write_text_whole supplies the callback for plain bytes. On either failure the temporary file is
 * removed and the error text returned.
 */
#include "desktop/src/automation/out_path.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace desk {

std::variant<std::filesystem::path, std::string> resolve_out_path(const std::filesystem::path& out_dir,
                                                                  std::string_view file) {
    if (file.empty()) return std::string("give a file name");
    std::string quoted = "\"" + std::string(file) + "\"";
    const char* remedy = " leaves the output folder: give a name inside --out, without a leading / or \"..\"";
    // C file functions stop at a NUL, so the name opened would be shorter than the name checked
    // here.
    if (file.find('\0') != std::string_view::npos) return quoted + ": a file name holds no NUL character";
    std::filesystem::path name(file);
    if (name.is_absolute() || name.has_root_path()) return quoted + remedy;
    // Whole components are compared: "a/../b" is refused, while "a..b" passes.
    for (const std::filesystem::path& part : name)
        if (part == "..") return quoted + remedy;
    return out_dir / name;
}

std::optional<std::string> write_file_whole(
    const std::filesystem::path& file,
    const std::function<std::optional<std::string>(const std::filesystem::path& temp)>& write_temp) {
    static std::atomic<unsigned> serial{0};
    std::filesystem::path temp = file;
    // The process id separates programs and the counter separates calls within one, so "a.png" may
    // become "a.png.part-123-0". Appending to the name keeps it in the same folder, as the rename
    // needs.
    temp += ".part-" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
    if (std::optional<std::string> error = write_temp(temp)) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return error;
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        // The reason is fetched before the removal, which may change errno.
        std::string reason = std::strerror(errno);
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return "could not write " + file.string() + ": " + reason;
    }
    return std::nullopt;
}

std::optional<std::string> write_text_whole(const std::filesystem::path& file, std::string_view bytes) {
    return write_file_whole(file, [&](const std::filesystem::path& temp) -> std::optional<std::string> {
        std::FILE* out = std::fopen(temp.c_str(), "wbx");
        if (out == nullptr) return "could not write " + file.string() + ": " + std::strerror(errno);
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        int saved = errno;
        // fclose stands first so that the file is closed even after a short write; buffered bytes
        // that fail to reach the disk show up here.
        ok = std::fclose(out) == 0 && ok;
        if (!ok) return "could not write " + file.string() + ": " + std::strerror(saved ? saved : errno);
        return std::nullopt;
    });
}

}  // namespace desk

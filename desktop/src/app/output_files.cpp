#include "desktop/src/app/output_files.hpp"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "desktop/src/app/png_write.hpp"

namespace desk {

namespace {

namespace fs = std::filesystem;

std::string os_error(int err) { return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"; }

// True when `inner` is `outer` or lies below it (both lexically normal).
bool is_within(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

// A temporary file beside `path`, opened for writing; its name in `temp`.
int open_temporary_beside(const fs::path& path, std::string& temp) {
    fs::path folder = path.parent_path();
    temp = (folder / ("." + path.filename().string() + ".part-XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd >= 0) ::fchmod(fd, 0644);
    return fd;
}

std::optional<std::string> rename_into_place(const std::string& temp, const fs::path& path) {
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return os_error(err);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> check_stays_inside(const fs::path& out_dir, const fs::path& path, const std::string& quoted) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec).lexically_normal();
    if (ec) return quoted + " could not be checked: " + ec.message();
    const fs::path out_abs = fs::absolute(out_dir, ec).lexically_normal();
    if (ec) return quoted + " could not be checked: " + ec.message();
    if (!is_within(absolute, out_abs)) {
        return quoted + " is outside the output folder: give a file name inside it (--out)";
    }
    // The deepest folder that exists on the way, links followed, must lie
    // inside the output folder. A check that fails refuses.
    fs::path existing = absolute;
    struct stat probe {};
    while (::lstat(existing.c_str(), &probe) != 0) {
        if (errno != ENOENT || !existing.has_relative_path()) {
            return quoted + " could not be checked: " + os_error(errno);
        }
        existing = existing.parent_path();
    }
    // An output folder not made yet: nothing below `existing` exists, so
    // no link can lead out of it.
    if (is_within(out_abs, existing.lexically_normal())) return std::nullopt;
    fs::path real_out = fs::canonical(out_abs, ec);
    fs::path real_existing = ec ? fs::path() : fs::canonical(existing, ec);
    if (ec) return quoted + " could not be checked: " + ec.message();
    if (!is_within(real_existing.lexically_normal(), real_out.lexically_normal())) {
        return quoted + " leads outside the output folder: give a file name inside it (--out)";
    }
    return std::nullopt;
}

std::variant<fs::path, std::string> make_working_file(const fs::path& path, std::string_view tag) {
    const std::string name = path.filename().string();
    std::size_t dot = name.rfind('.');
    const bool has_ext = dot != std::string::npos && dot != 0;
    const std::string stem = has_ext ? name.substr(0, dot) : (name.empty() ? "video" : name);
    const std::string ext = has_ext ? name.substr(dot) : std::string();
    std::string temp = (path.parent_path() / (stem + "." + std::string(tag) + "-XXXXXX" + ext)).string();
    // mkstemps creates the file new (O_EXCL): a planted link is never followed.
    int fd = ::mkstemps(temp.data(), static_cast<int>(ext.size()));
    if (fd < 0) return "could not make a working file beside " + path.string() + ": " + os_error(errno);
    ::fchmod(fd, 0644);
    ::close(fd);
    return fs::path(temp);
}

std::variant<fs::path, std::string> output_path(const fs::path& out_dir, std::string_view file, bool trusted) {
    const std::string quoted = "\"" + std::string(file) + "\"";
    fs::path name{std::string(file)};
    fs::path joined = name;
    if (!trusted) {
        auto refuse = [&] { return quoted + " is outside the output folder: give a file name inside it (--out)"; };
        if (name.is_absolute() || name.has_root_name() || name.has_root_directory()) return refuse();
        for (const fs::path& part : name) {
            if (part == "..") return refuse();
        }
        joined = out_dir / name;
    } else if (name.is_relative()) {
        joined = out_dir / name;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(joined, ec).lexically_normal();
    if (ec) return quoted + " could not be checked: " + ec.message();
    const fs::path parent = absolute.parent_path();
    if (!trusted) {
        // Everything is checked before anything is made: a link inside the
        // output folder would lead the folders made below, and the file,
        // elsewhere.
        if (std::optional<std::string> e = check_stays_inside(out_dir, parent, quoted)) return *e;
    }
    // The file is replaced whole by a rename: only an ordinary file that may
    // be written is replaced, never a link, a pipe, a device or a read-only file.
    struct stat st {};
    if (::lstat(absolute.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            return quoted + " is not an ordinary file: give the name of a new or ordinary file (--out)";
        }
        // No write bit at all is read-only even to a process that could
        // write it anyway (root).
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(absolute.c_str(), W_OK) != 0) {
            return quoted + " is read-only: give the name of a file that may be written (--out)";
        }
    } else if (errno != ENOENT && errno != ENOTDIR) {
        return quoted + " could not be checked: " + os_error(errno);
    }
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure is reported by the write
    return joined;
}

std::optional<std::string> write_file_whole(const fs::path& path, std::string_view bytes) {
    std::string temp;
    int fd = open_temporary_beside(path, temp);
    if (fd < 0) return os_error(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return os_error(err);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return os_error(err);
    }
    return rename_into_place(temp, path);
}

std::optional<std::string> write_png_whole(const fs::path& path, std::uint32_t width, std::uint32_t height,
                                           const std::uint8_t* rgba) {
    std::string temp;
    int fd = open_temporary_beside(path, temp);
    if (fd < 0) return os_error(errno);
    ::close(fd);
    if (std::optional<std::string> error =
            write_png_rgba(temp, static_cast<int>(width), static_cast<int>(height), rgba, false)) {
        ::unlink(temp.c_str());
        // The writer names the temporary file; the caller names the real one.
        std::string prefix = "could not write " + temp + ": ";
        return error->rfind(prefix, 0) == 0 ? error->substr(prefix.size()) : *error;
    }
    return rename_into_place(temp, path);
}

std::string could_not_write_error(const fs::path& path, std::string_view error) {
    return "could not write " + path.string() + ": " + std::string(error);
}

}  // namespace desk

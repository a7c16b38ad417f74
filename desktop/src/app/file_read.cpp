/*
 * Reads a file into memory under a size limit and turns paths into displayable text. The reader
 * opens first and then judges the open descriptor, so the file that was checked is the one read.
 * Only a regular file goes on to the chunked loop, and failures come back as false with a message
 * built by the small helpers.
 */
#include "desktop/src/app/file_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

std::string os_error_text(int err) { return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"; }

std::string size_text(std::size_t bytes) {
    // The shift rounds down: a limit of 16 << 20 reads "16 MiB", and one and a half MiB would read
    // "1 MiB".
    if (bytes >= (std::size_t{1} << 20)) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

std::string file_kind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

}  // namespace

bool read_capped_file(const std::filesystem::path& path, std::size_t max_bytes, std::string& text,
                      std::string& error) {
    // Without blocking: a FIFO would hold the open until some writer came.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = os_error_text(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = os_error_text(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        error = S_ISDIR(st.st_mode) ? os_error_text(EISDIR) : "not an ordinary file (" + file_kind(st.st_mode) + ")";
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    text.clear();
    char chunk[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = os_error_text(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // Checked before appending, so a file of exactly max_bytes passes and the text never grows
        // beyond the limit.
        if (text.size() + static_cast<std::size_t>(n) > max_bytes) {
            error = "larger than " + size_text(max_bytes);
            ::close(fd);
            text.clear();
            return false;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

std::string path_text(const std::filesystem::path& path) {
    const std::string& raw = path.native();
    std::string out;
    // The loop has no step of its own; utf8_next moves pos forward.
    for (std::size_t pos = 0; pos < raw.size();) qv::utf8_append(out, qv::utf8_next(raw, pos));
    return out;
}

}  // namespace desk

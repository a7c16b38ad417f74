// Whether a video that the encoder ended with status 0 is whole. A full
// disk makes ffmpeg fail to write the file's end and still exit with 0:
// its error output says so, and the MP4 file is cut short or has no index.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "desktop/src/record/recorder.hpp"

namespace desk {

namespace {

// Lines of ffmpeg's error output that mean the file was not written.
constexpr std::array<std::string_view, 6> kFailureWords = {
    "Error writing trailer", "No space left on device", "Disk quota exceeded",
    "File too large",        "Input/output error",      "Conversion failed"};

// The last line of `err_text` that names a failure, trimmed; empty when none does.
std::string failure_line(std::string_view err_text) {
    std::string found;
    std::size_t start = 0;
    while (start < err_text.size()) {
        std::size_t end = err_text.find('\n', start);
        if (end == std::string_view::npos) end = err_text.size();
        std::string_view line = err_text.substr(start, end - start);
        for (std::string_view word : kFailureWords) {
            if (line.find(word) != std::string_view::npos) {
                found = qv::last_error_line(line);
                break;
            }
        }
        start = end + 1;
    }
    return found;
}

std::uint64_t big_endian(const unsigned char* bytes, int n) {
    std::uint64_t x = 0;
    for (int i = 0; i < n; ++i) x = (x << 8) | bytes[i];
    return x;
}

bool read_at(int fd, unsigned char* into, std::size_t n, std::uint64_t at) {
    while (n > 0) {
        ssize_t got = ::pread(fd, into, n, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        n -= static_cast<std::size_t>(got);
        at += static_cast<std::uint64_t>(got);
    }
    return true;
}

// The top-level boxes of an MP4 file must fill it exactly, and one of them
// must be the index ("moov") that a player needs.
std::optional<std::string> mp4_fault(const std::filesystem::path& video) {
    int fd = ::open(video.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return "it cannot be read: " + std::string(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::string("it is not an ordinary file");
    }
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    std::optional<std::string> fault;
    bool index = false;
    std::uint64_t at = 0;
    while (!fault && at < size) {
        unsigned char head[16];
        if (size - at < 8 || !read_at(fd, head, 8, at)) {
            fault = "it ends inside a box header";
            break;
        }
        std::uint64_t box = big_endian(head, 4), header = 8;
        std::string type;
        for (int i = 4; i < 8; ++i) type += (head[i] >= 0x20 && head[i] < 0x7f) ? static_cast<char>(head[i]) : '?';
        if (box == 1) {
            if (size - at < 16 || !read_at(fd, head + 8, 8, at + 8)) {
                fault = "it ends inside a box header";
                break;
            }
            box = big_endian(head + 8, 8);
            header = 16;
        } else if (box == 0) {
            box = size - at;  // the last box runs to the end
        }
        if (box < header) {
            fault = "its \"" + type + "\" box at byte " + std::to_string(at) + " has a wrong size";
        } else if (box > size - at) {
            fault = "it ends inside its \"" + type + "\" box";
        } else {
            index = index || type == "moov";
            at += box;
        }
    }
    ::close(fd);
    if (!fault && size == 0) fault = "it is empty";
    if (!fault && !index) fault = "it has no index (no \"moov\" box)";
    return fault;
}

}  // namespace

std::optional<std::string> unfinished_video(const std::filesystem::path& video, std::string_view err_text) {
    std::string said = failure_line(err_text);
    if (!said.empty()) return said;
    if (std::optional<std::string> fault = mp4_fault(video)) {
        return "it ended with status 0, but the video is not whole: " + *fault;
    }
    return std::nullopt;
}

}  // namespace desk

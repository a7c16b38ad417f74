#include "desktop/src/app/log.hpp"

#include <backtrace.h>
#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "desktop/src/app/data.hpp"
#include "desktop/src/app/renderer.hpp"
#include "geospatial-analytics/src/model_id.hpp"
#include "qv-engine/src/platform/thread.hpp"

namespace desk {

std::string app_title() {
    // A panic while this thread reads the index: it has no rows to offer.
    if (reading_index_on_this_thread()) return "QARVEN";
    for (const IndexModel& row : force_bundled_index()) {
        if (row.id == geo::kModelId) return "QARVEN " + row.display;
    }
    return "QARVEN";
}

std::string app_id() { return "qarven-geospatial-analytics"; }

std::string utc_stamp_of(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    std::int64_t days = seconds / 86400;
    std::int64_t rem = seconds % 86400;
    int hour = static_cast<int>(rem / 3600), minute = static_cast<int>(rem % 3600 / 60),
        second = static_cast<int>(rem % 60);
    // Days to a civil date: eras of 400 years starting on 0000-03-01.
    std::int64_t z = days + 719468;
    std::int64_t era = z / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t year = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    if (month <= 2) ++year;
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02d:%02d:%02d", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day), hour, minute, second);
    return text;
}

std::string utc_stamp() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return utc_stamp_of(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

namespace {

// Opens for writing a regular file only, without following a symbolic link
// at the last component, so that nobody can redirect our writes into another
// file through a link planted in the folder. The open never waits: a FIFO
// (or a device) in the file's place would block every run on its first log
// line, so it is opened non-blocking and then refused.
int open_no_follow(const std::filesystem::path& path, int flags) {
    if (path.empty()) return -1;  // no data folder: nowhere to write
    int fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

void append_log_line_at(const std::filesystem::path& log_path, std::string_view message) {
    struct stat st;
    if (::lstat(log_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uintmax_t>(st.st_size) > kLogLimitBytes) {
        ::unlink(log_path.c_str());
    }
    int fd = open_no_follow(log_path, O_APPEND);
    if (fd < 0) return;
    std::string line = utc_stamp();
    line += ' ';
    line += message;
    line += '\n';
    (void)write_all(fd, line);
    ::close(fd);
}

void append_log_line(std::string_view message) {
    const std::filesystem::path& folder = force_data_folder();
    if (folder.empty()) return;  // no folder of ours: the line goes nowhere
    append_log_line_at(folder / "qarven.log", message);
}

std::string crash_report_text(const qv::PanicInfo& info, std::string_view thread_name, std::string_view renderer,
                              std::string_view time_stamp, std::string_view backtrace) {
    std::string out = app_title();
    out += " " + std::string(kAppVersion) + " (linux x86_64)\n";
    out += "renderer: " + std::string(renderer) + "\n";
    out += "time: " + std::string(time_stamp) + "\n";
    out += "kind: panic\n";
    out += "thread: " + std::string(thread_name) + "\n";
    out += "message: " + (info.has_message ? std::string(info.message) : std::string("(no message)")) + "\n";
    out += "at: " + std::string(info.where.file_name()) + ":" + std::to_string(info.where.line()) + ":" +
           std::to_string(info.where.column()) + "\n";
    out += "\nbacktrace:\n";
    out += backtrace;
    if (out.back() != '\n') out += '\n';
    return out;
}

namespace {

struct BacktraceText {
    backtrace_state* state = nullptr;
    std::string text;
    int frame = 0;
};

std::string demangled(const char* name) {
    if (!name) return "<unknown>";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

backtrace_state* backtrace_state_once() {
    // libbacktrace keeps its state for the process's life, by design.
    static backtrace_state* state = backtrace_create_state(nullptr, 1, nullptr, nullptr);
    return state;
}

// The symbol-table name of the function holding `pc`, or null.
const char* symbol_name(backtrace_state* state, uintptr_t pc) {
    const char* name = nullptr;
    backtrace_syminfo(
        state, pc,
        [](void* data, uintptr_t, const char* symname, uintptr_t, uintptr_t) {
            *static_cast<const char**>(data) = symname;
        },
        [](void*, const char*, int) {}, &name);
    return name;
}

}  // namespace

std::string capture_backtrace() {
    BacktraceText bt;
    backtrace_state* state = backtrace_state_once();
    if (!state) return "<backtrace unavailable>\n";
    bt.state = state;
    backtrace_full(
        state, 0,
        [](void* data, uintptr_t pc, const char* file, int line, const char* function) -> int {
            auto* out = static_cast<BacktraceText*>(data);
            char head[48];
            std::snprintf(head, sizeof head, "%4d: %#014lx - ", out->frame++, static_cast<unsigned long>(pc));
            out->text += head;
            // Without debug information (a Release build) the name comes from
            // the symbol table, which every build we ship keeps.
            if (!function) function = symbol_name(out->state, pc);
            out->text += demangled(function);
            out->text += '\n';
            if (file) out->text += "             at " + std::string(file) + ":" + std::to_string(line) + "\n";
            return 0;
        },
        [](void*, const char*, int) {}, &bt);
    return bt.text;
}

bool write_crash_report(const std::filesystem::path& folder, const qv::PanicInfo& info) {
    if (folder.empty()) return false;
    std::string thread = qv::thread_display_name();
    std::string backtrace = capture_backtrace();
    std::string digits;
    for (char c : utc_stamp()) {
        if (c >= '0' && c <= '9') digits += c;
    }
    std::filesystem::path path = folder / ("crash-" + digits + ".log");
    std::string report = crash_report_text(info, thread, renderer_name(current_renderer()), utc_stamp(), backtrace);
    int fd = open_no_follow(path, O_TRUNC);
    if (fd < 0) return false;
    bool ok = write_all(fd, report);
    ok = (::close(fd) == 0) && ok;
    if (!ok) return false;
    std::string message = info.has_message ? std::string(info.message) : std::string("(no message)");
    std::string location = std::string(info.where.file_name()) + ":" + std::to_string(info.where.line()) + ":" +
                           std::to_string(info.where.column());
    append_log_line_at(folder / "qarven.log",
                       "panic in thread " + thread + ": " + message + " (" + location + "); report " + path.string());
    return true;
}

void install_panic_hook() {
    qv::PanicHook previous = qv::take_panic_hook();
    qv::set_panic_hook([previous](const qv::PanicInfo& info) {
        try {
            write_crash_report(force_data_folder(), info);
        } catch (...) {
            // A report that cannot be made leaves the previous hook to speak.
        }
        previous(info);
    });
}

}  // namespace desk

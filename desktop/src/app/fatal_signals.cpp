#include "desktop/src/app/fatal_signals.hpp"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <ctime>
#include <exception>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

#include "desktop/src/app/log.hpp"
#include "desktop/src/app/renderer.hpp"
#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/src/platform/thread.hpp"

namespace desk {

namespace {

// Fixed when the handlers are installed: the handlers allocate nothing.
constexpr std::size_t kPathMax = 4096;
char g_folder[kPathMax];  // the data folder, with a trailing '/'
char g_heading[512];      // "{title} {version} (linux x86_64)\n"
std::atomic<bool> g_reporting{false};
// Set once a report of this crash is written (or the panic hook wrote one):
// the abort that follows does not write a second one over it.
std::atomic<bool> g_reported{false};

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The actions in force before ours (the default one; a sanitizer's own),
// put back before the signal is delivered again.
struct sigaction g_previous[std::size(kFatalSignals)];

// A fixed-size text built without allocating.
struct Text {
    char data[kPathMax + 256];
    std::size_t size = 0;
    Text& add(const char* s) {
        while (*s != '\0' && size + 1 < sizeof data) data[size++] = *s++;
        data[size] = '\0';
        return *this;
    }
    Text& add(std::string_view s) {
        for (char c : s) {
            if (size + 1 >= sizeof data) break;
            data[size++] = c;
        }
        data[size] = '\0';
        return *this;
    }
    Text& digits(unsigned long value, int width) {
        char buffer[24];
        int n = 0;
        do {
            buffer[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 && n < 24);
        while (n < width && n < 24) buffer[n++] = '0';
        while (n > 0 && size + 1 < sizeof data) data[size++] = buffer[--n];
        data[size] = '\0';
        return *this;
    }
    Text& hex(std::uintptr_t value) {
        add("0x");
        char buffer[2 * sizeof value];
        int n = 0;
        do {
            buffer[n++] = "0123456789abcdef"[value & 15u];
            value >>= 4;
        } while (value != 0);
        while (n > 0 && size + 1 < sizeof data) data[size++] = buffer[--n];
        data[size] = '\0';
        return *this;
    }
};

void write_text(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}
void write_text(int fd, const Text& text) { write_text(fd, text.data, text.size); }

struct CivilTime {
    unsigned long year, month, day, hour, minute, second;
};

// The same calendar as utc_stamp_of, without formatting functions.
CivilTime civil_now() {
    long long seconds = static_cast<long long>(::time(nullptr));
    if (seconds < 0) seconds = 0;
    long long days = seconds / 86400, rem = seconds % 86400;
    long long z = days + 719468, era = z / 146097, doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    long long month = mp < 10 ? mp + 3 : mp - 9;
    long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<unsigned long>(year), static_cast<unsigned long>(month),
            static_cast<unsigned long>(doy - (153 * mp + 2) / 5 + 1), static_cast<unsigned long>(rem / 3600),
            static_cast<unsigned long>(rem % 3600 / 60), static_cast<unsigned long>(rem % 60)};
}

void add_stamp(Text& text, const CivilTime& t, bool digits_only) {
    const char* date = digits_only ? "" : "-";
    const char* time = digits_only ? "" : ":";
    text.digits(t.year, 4).add(date).digits(t.month, 2).add(date).digits(t.day, 2).add(digits_only ? "" : " ");
    text.digits(t.hour, 2).add(time).digits(t.minute, 2).add(time).digits(t.second, 2);
}

const char* signal_name(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGILL: return "SIGILL (illegal instruction)";
        case SIGFPE: return "SIGFPE (arithmetic fault)";
        case SIGABRT: return "SIGABRT (abort)";
        default: return "fatal signal";
    }
}

// Writes the report and its log line; only async-signal-safe calls. `kind`
// and `message` are the report's lines; the faulting address is shown when given.
void write_fatal_report(const char* kind, std::string_view message, const void* const* address) {
    const CivilTime now = civil_now();
    Text path;
    path.add(g_folder).add("crash-");
    add_stamp(path, now, true);
    path.add(".log");
    int fd = ::open(path.data, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return;
    std::string_view thread = qv::current_thread_name();
    if (thread.empty()) thread = qv::is_main_thread() ? "main" : "unnamed";
    Text head;
    head.add(g_heading).add("renderer: ").add(renderer_name(current_renderer())).add("\ntime: ");
    add_stamp(head, now, false);
    head.add("\nkind: ").add(kind).add("\nthread: ").add(thread).add("\nmessage: ").add(message).add("\n");
    if (address != nullptr) head.add("address: ").hex(reinterpret_cast<std::uintptr_t>(*address)).add("\n");
    head.add("\nbacktrace:\n");
    write_text(fd, head);
    void* frames[64];
    int count = ::backtrace(frames, 64);  // loaded at install: no allocation here
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
    g_reported.store(true);

    Text line;
    add_stamp(line, now, false);
    line.add(" ").add(kind).add(" in thread ").add(thread).add(": ").add(message).add("; report ").add(path.data).add("\n");
    Text log_path;
    log_path.add(g_folder).add("qarven.log");
    int log = ::open(log_path.data, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (log >= 0) {
        write_text(log, line);
        ::close(log);
    }
}

void on_fatal_signal(int signal, siginfo_t* info, void*) {
    // One report per process: a second crashing thread waits for the first
    // to end the process.
    if (!g_reporting.exchange(true)) {
        if (!g_reported.load()) {
            const bool faulting = signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE;
            const void* address = info != nullptr ? info->si_addr : nullptr;
            write_fatal_report("signal", signal_name(signal), faulting && info != nullptr && info->si_code > 0 ? &address : nullptr);
        }
        for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
            if (kFatalSignals[i] != signal) continue;
            struct sigaction previous = g_previous[i];
            if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) previous.sa_handler = SIG_DFL;
            ::sigaction(signal, &previous, nullptr);
        }
        // A fault of an instruction comes back at once when the handler
        // returns; a signal that was sent is sent again.
        if (info == nullptr || info->si_code <= 0) ::raise(signal);
        return;
    }
    for (;;) ::pause();
}

std::string demangled_type(const std::type_info* type) {
    if (type == nullptr) return "unknown";
    int status = 0;
    char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name != nullptr ? name : type->name();
    std::free(name);
    return out;
}

[[noreturn]] void on_terminate() {
    // Not a signal handler: the message may be built with allocations.
    std::string message = "terminate called without an active exception";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const qv::Panic&) {
            g_reported.store(true);  // the panic hook has written its report
        } catch (const std::exception& e) {
            message = "uncaught " + demangled_type(abi::__cxa_current_exception_type()) + ": " + e.what();
        } catch (...) {
            message = "uncaught exception of type " + demangled_type(abi::__cxa_current_exception_type());
        }
    }
    if (!g_reported.load() && !g_reporting.exchange(true)) {
        write_fatal_report("uncaught exception", message, nullptr);
        g_reporting.store(false);
    }
    std::abort();
}

}  // namespace

void install_fatal_handlers(const std::filesystem::path& folder) {
    static std::atomic<bool> installed{false};
    std::string base = folder.string();
    if (base.empty() || base.size() + 64 >= kPathMax || installed.exchange(true)) return;
    if (base.back() != '/') base += '/';
    std::memcpy(g_folder, base.c_str(), base.size() + 1);
    std::string heading = app_title() + " " + std::string(kAppVersion) + " (linux x86_64)\n";
    heading.resize(std::min(heading.size(), sizeof g_heading - 1));
    std::memcpy(g_heading, heading.c_str(), heading.size() + 1);
    // The first backtrace loads the unwinder, which allocates: not in a handler.
    void* frames[4];
    ::backtrace(frames, 4);
    // An alternate stack, so that a stack overflow is reported too.
    static char alternate[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) ::sigaction(kFatalSignals[i], &action, &g_previous[i]);
    std::set_terminate(on_terminate);
}

}  // namespace desk

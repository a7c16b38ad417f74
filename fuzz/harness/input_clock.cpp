/*
 * Puts a limit on the CPU time of one input through the process's profiling timer. Building an
 * InputClock installs the SIGPROF handler on first use, writes the message into a static buffer
 * and only then starts the timer; its destructor stops it. A timer that runs out first makes the
 * handler print the message and abort.
 */
#include "fuzz/harness/input_clock.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sys/time.h>
#include <unistd.h>

namespace qv_fuzz {

namespace {

// Written before the watchdog is armed, read by its handler.
char g_slow_message[160];
int g_slow_message_size = 0;

// The text is formatted beforehand, since snprintf may not be called from a signal handler.
void on_slow(int) {
    if (g_slow_message_size > 0) {
        const ssize_t written = ::write(2, g_slow_message, static_cast<std::size_t>(g_slow_message_size));
        (void)written;
    }
    std::abort();
}

void set_watchdog(std::uint32_t ms) {
    // The interval stays zero, so the timer fires once; 0 ms disarms it. 2500 ms becomes 2 s and
    // 500000 µs.
    itimerval t{};
    t.it_value.tv_sec = static_cast<time_t>(ms / 1000);
    t.it_value.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    ::setitimer(ITIMER_PROF, &t, nullptr);
}

}  // namespace

std::uint32_t input_limit_ms() {
    if (const char* text = std::getenv("QV_FUZZ_INPUT_MS")) {
        char* end = nullptr;
        const unsigned long ms = std::strtoul(text, &end, 10);
        // The whole value must parse: "250ms" stops at the m and falls back to the build's limit.
        if (end != text && *end == '\0' && ms > 0 && ms < 86'400'000) return static_cast<std::uint32_t>(ms);
    }
    return QV_FUZZ_INPUT_MS;
}

double process_cpu_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

InputClock::InputClock(std::uint32_t limit_ms) : start_ms_(process_cpu_ms()) {
    static const bool installed = [] {
        struct sigaction action{};
        action.sa_handler = on_slow;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGPROF, &action, nullptr) == 0;
    }();
    (void)installed;
    g_slow_message_size = std::snprintf(g_slow_message, sizeof g_slow_message,
                                        "\nfuzz finding: slow input: still running after %u ms of CPU, its limit\n",
                                        static_cast<unsigned>(limit_ms));
    // snprintf returns the length it wanted, so a cut message must not make the handler read past
    // the buffer.
    if (g_slow_message_size >= static_cast<int>(sizeof g_slow_message)) g_slow_message_size = sizeof g_slow_message - 1;
    set_watchdog(limit_ms);
}

InputClock::~InputClock() { set_watchdog(0); }

void disarm_input_watchdog() { set_watchdog(0); }

double InputClock::elapsed_ms() const { return process_cpu_ms() - start_ms_; }

}  // namespace qv_fuzz

// The bounded run of one fuzz target without libFuzzer: every seed, then a
// number of deterministic mutations of them. Each input is timed in CPU
// time against the per-input limit (QV_FUZZ_INPUT_MS, or the build's own):
// a crash, a broken promise or an input still running at the limit names
// the input (on standard error, and whole in fuzz-crash-<target>.bin).
//
//   fuzz_replay_<target> [--mutations N] [--seconds T] [--seed S] [--write-seeds DIR] [--fork] [--slowest N]
//   fuzz_replay_<target> --input FILE...
//
// --seconds stops the run once T seconds of wall time have passed since it
// began (whichever of the count and the time comes first): a loaded machine
// runs fewer inputs rather than run out of its test's time. The seeds run
// first, so they are the last to be cut; the run says how many it reached.
// --slowest lists the N slowest inputs with their CPU times at the end.
// --input runs the named files alone, as they are (a finding of libFuzzer
// replayed).
// --fork runs each input in a child process and goes on past a crash: it
// lists every input that crashed, and fails at the end if any did.
// --known-crash NAME counts a segmentation fault inside the function NAME
// (a fault already being mended) and goes on with the next input; every
// other crash still stops the run.
//
// QV_FUZZ_LONG=1 runs every seed source in full and 100 times the
// mutations. --write-seeds writes the seeds as files (libFuzzer's corpus)
// and runs nothing.
#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fuzz/harness/input_clock.hpp"
#include "fuzz/harness/mutator.hpp"
#include "fuzz/harness/seed_sources.hpp"
#include "fuzz/harness/target.hpp"

namespace {

const char* g_input = nullptr;
std::size_t g_input_size = 0;
const char* g_known_crash = nullptr;
sigjmp_buf g_resume;

void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// A fault in the known function, found among the frames of the fault.
bool in_known_crash() {
    if (!g_known_crash) return false;
    void* frames[12];
    const int n = ::backtrace(frames, 12);
    for (int i = 0; i < n; ++i) {
        Dl_info info;
        if (::dladdr(frames[i], &info) && info.dli_sname && std::strstr(info.dli_sname, g_known_crash)) return true;
    }
    return false;
}

// Async-signal-safe: the input, escaped, on standard error and whole in a file.
void on_crash(int sig) {
    if ((sig == SIGSEGV || sig == SIGBUS) && in_known_crash()) siglongjmp(g_resume, 1);
    static const char kHead[] = "\nfuzz: stopped on this input (also in " QV_FUZZ_CRASH_FILE "):\n";
    write_all(2, kHead, sizeof kHead - 1);
    for (std::size_t i = 0; g_input && i < g_input_size && i < 4096; ++i) {
        const unsigned char c = static_cast<unsigned char>(g_input[i]);
        char buf[4];
        if (c == '\n') write_all(2, "\\n", 2);
        else if (c == '\\') write_all(2, "\\\\", 2);
        else if (c >= 0x20 && c < 0x7f) write_all(2, reinterpret_cast<const char*>(&c), 1);
        else {
            static const char hex[] = "0123456789abcdef";
            buf[0] = '\\';
            buf[1] = 'x';
            buf[2] = hex[c >> 4];
            buf[3] = hex[c & 15];
            write_all(2, buf, 4);
        }
    }
    write_all(2, "\n", 1);
    const int fd = ::open(QV_FUZZ_CRASH_FILE, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        write_all(fd, g_input, g_input_size);
        ::close(fd);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The slowest inputs run in this process, slowest first, with their CPU
// milliseconds; at most g_slowest_kept of them.
std::vector<std::pair<double, std::string>> g_slowest;
std::size_t g_slowest_kept = 1;

void run(const std::string& input) {
    g_input = input.data();
    g_input_size = input.size();
    const double start = qv_fuzz::process_cpu_ms();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    const double ms = qv_fuzz::process_cpu_ms() - start;
    if (g_slowest.size() < g_slowest_kept || ms > g_slowest.back().first) {
        auto at = std::find_if(g_slowest.begin(), g_slowest.end(), [&](const auto& s) { return s.first < ms; });
        g_slowest.insert(at, {ms, input});
        if (g_slowest.size() > g_slowest_kept) g_slowest.pop_back();
    }
}

// In a child process; true when it ended by a signal or a failure status.
bool crashed_in_child(const std::string& input) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        run(input);
        std::fflush(nullptr);
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return true;
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace

int main(int argc, char** argv) {
    const auto began = std::chrono::steady_clock::now();
    const char* long_env = std::getenv("QV_FUZZ_LONG");
    const bool long_run = long_env && std::strcmp(long_env, "1") == 0;
    std::size_t mutations = 3000;
    double seconds = 0;  // no time limit
    std::uint64_t seed = 52;
    std::string seeds_out;
    bool forked = false;
    std::vector<std::string> input_files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc) mutations = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--seconds" && i + 1 < argc) seconds = std::strtod(argv[++i], nullptr);
        else if (arg == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--write-seeds" && i + 1 < argc) seeds_out = argv[++i];
        else if (arg == "--fork") forked = true;
        else if (arg == "--slowest" && i + 1 < argc) g_slowest_kept = std::max<std::size_t>(1, std::strtoull(argv[++i], nullptr, 10));
        else if (arg == "--known-crash" && i + 1 < argc) g_known_crash = argv[++i];
        else if (arg == "--input" && i + 1 < argc) {
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) input_files.emplace_back(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--mutations N] [--seconds T] [--seed S] [--write-seeds DIR] [--fork] [--known-crash NAME] [--slowest N]\n"
                         "       %s --input FILE...\n",
                         argv[0], argv[0]);
            return 2;
        }
    }
    if (long_run) mutations *= 100;

    std::vector<std::string> seeds;
    if (input_files.empty()) {
        seeds = qv_fuzz::target_seeds(long_run || !seeds_out.empty());
    } else {
        for (const std::string& file : input_files) {
            if (!std::filesystem::is_regular_file(file)) {
                std::fprintf(stderr, "no input file %s\n", file.c_str());
                return 2;
            }
            seeds.push_back(qv_fuzz::file_text(file));
        }
        mutations = 0;
    }
    if (!seeds_out.empty()) {
        std::filesystem::create_directories(seeds_out);
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            std::ofstream(std::filesystem::path(seeds_out) / ("seed-" + std::to_string(i)), std::ios::binary)
                << seeds[i];
        }
        std::printf("%zu seeds written to %s\n", seeds.size(), seeds_out.c_str());
        return 0;
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds: is QV_SOURCE_DIR the source tree?\n");
        return 1;
    }
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) std::signal(sig, on_crash);
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

    std::size_t crashes = 0;
    std::size_t known = 0;
    auto take = [&](const std::string& input) {
        if (forked) {
            if (crashed_in_child(input)) ++crashes;
            return;
        }
        if (sigsetjmp(g_resume, 1) != 0) {
            qv_fuzz::disarm_input_watchdog();
            ++known;
            return;
        }
        run(input);
    };
    auto out_of_time = [&] {
        return seconds > 0 &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() >= seconds;
    };
    std::size_t seeded = 0;
    for (; seeded < seeds.size() && !out_of_time(); ++seeded) take(seeds[seeded]);
    if (seeded < seeds.size()) {
        std::printf("the time of %.0f s ran out after %zu of %zu seeds\n", seconds, seeded, seeds.size());
    }
    qv_fuzz::Random random(seed);
    std::size_t mutated = 0;
    for (; mutated < mutations && !out_of_time(); ++mutated) {
        const std::string& base = seeds[random.below(seeds.size())];
        const std::string& other = seeds[random.below(seeds.size())];
        take(qv_fuzz::mutate(base, other, random));
    }
    std::printf("%zu seeds and %zu mutations run; %zu crashed\n", seeded, mutated, crashes);
    if (mutated < mutations) {
        std::printf("the time of %.0f s ran out after %zu of %zu mutations\n", seconds, mutated, mutations);
    }
    if (!forked && !g_slowest.empty()) {
        std::printf("slowest input %.0f ms of CPU (limit %u ms)\n", g_slowest.front().first,
                    static_cast<unsigned>(qv_fuzz::input_limit_ms()));
        if (g_slowest_kept > 1) {
            for (const auto& [ms, input] : g_slowest) std::printf("%8.1f ms  %.200s\n", ms, input.c_str());
        }
    }
    if (known > 0) std::printf("%zu inputs met the known fault in %s\n", known, g_known_crash);
    return crashes == 0 ? 0 : 1;
}

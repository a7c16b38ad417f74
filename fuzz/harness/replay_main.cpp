// The bounded run of one fuzz target without libFuzzer: every seed, then a
// number of deterministic mutations of them. A crash names the input that
// caused it (on standard error, and whole in fuzz-crash-<target>.bin).
//
//   fuzz_replay_<target> [--mutations N] [--seed S] [--write-seeds DIR] [--fork]
//
// --fork runs each input in a child process and goes on past a crash: it
// lists every input that crashed, and fails at the end if any did.
// --known-crash NAME counts a segmentation fault inside the function NAME
// (a fault already being mended) and goes on with the next input; every
// other crash still stops the run.
//
// QV_FUZZ_LONG=1 runs every seed source in full and 100 times the
// mutations. --write-seeds writes the seeds as files (libFuzzer's corpus)
// and runs nothing.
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

#include "fuzz/harness/mutator.hpp"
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
    static const char kHead[] = "\nfuzz: crashed on this input (also in " QV_FUZZ_CRASH_FILE "):\n";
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

void run(const std::string& input) {
    g_input = input.data();
    g_input_size = input.size();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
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
    const char* long_env = std::getenv("QV_FUZZ_LONG");
    const bool long_run = long_env && std::strcmp(long_env, "1") == 0;
    std::size_t mutations = 3000;
    std::uint64_t seed = 52;
    std::string seeds_out;
    bool forked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc) mutations = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--write-seeds" && i + 1 < argc) seeds_out = argv[++i];
        else if (arg == "--fork") forked = true;
        else if (arg == "--known-crash" && i + 1 < argc) g_known_crash = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--mutations N] [--seed S] [--write-seeds DIR] [--fork] [--known-crash NAME]\n", argv[0]);
            return 2;
        }
    }
    if (long_run) mutations *= 100;

    const std::vector<std::string> seeds = qv_fuzz::target_seeds(long_run || !seeds_out.empty());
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
            ++known;
            return;
        }
        run(input);
    };
    for (const std::string& s : seeds) take(s);
    qv_fuzz::Random random(seed);
    for (std::size_t i = 0; i < mutations; ++i) {
        const std::string& base = seeds[random.below(seeds.size())];
        const std::string& other = seeds[random.below(seeds.size())];
        take(qv_fuzz::mutate(base, other, random));
    }
    std::printf("%zu seeds and %zu mutations run; %zu crashed\n", seeds.size(), mutations, crashes);
    if (known > 0) std::printf("%zu inputs met the known fault in %s\n", known, g_known_crash);
    return crashes == 0 ? 0 : 1;
}

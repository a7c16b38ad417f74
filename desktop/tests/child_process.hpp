// Runs the built program as a child process with a private data folder and
// collects its standard output, standard error and exit status.
#pragma once

#include <sys/wait.h>
#include <spawn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace desk::test {

struct ChildRun {
    std::string out;
    std::string err;
    int status = -1;  // exit code, or -signal
};

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A fresh folder under the system's temporary folder, removed on destruction.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qarven-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// `env` replaces the whole environment: only what a test names is set.
inline ChildRun run_program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                            const std::filesystem::path& scratch) {
    std::vector<std::string> argv_text = {QARVEN_PROGRAM};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text;
    for (const auto& [k, v] : env) env_text.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::filesystem::path out_path = scratch / "stdout.txt", err_path = scratch / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ChildRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = slurp(out_path);
    run.err = slurp(err_path);
    return run;
}

// Shell scripts standing in for programs, found first on PATH while this
// lives, with the time limit of the programs' "are you there" probes set to
// `probe_seconds`.
struct ProgramsOnPath {
    TempDir dir;
    std::string old_path;
    explicit ProgramsOnPath(double probe_seconds) {
        const char* path = std::getenv("PATH");
        old_path = path ? path : "/usr/bin:/bin";
        ::setenv("PATH", (dir.path.string() + ":" + old_path).c_str(), 1);
        ::setenv("QARVEN_PROBE_TIMEOUT", std::to_string(probe_seconds).c_str(), 1);
    }
    ~ProgramsOnPath() {
        ::setenv("PATH", old_path.c_str(), 1);
        ::unsetenv("QARVEN_PROBE_TIMEOUT");
    }
    void add(const std::string& name, const std::string& script) {
        const std::filesystem::path program = dir.path / name;
        std::ofstream(program) << "#!/bin/sh\n" << script;
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
};

// The installed ffmpeg, found on PATH by its file and named to the program
// through QARVEN_FFMPEG while this lives: the program's own "are you there"
// probe is bounded in time, and on a busy machine it can miss an ffmpeg that
// is there. `path` is empty when none is installed.
struct InstalledFfmpeg {
    std::optional<std::string> path;
    InstalledFfmpeg() {
        const char* found = std::getenv("PATH");
        const std::string dirs = found ? found : "/usr/bin:/bin";
        for (std::size_t start = 0; start <= dirs.size() && !path;) {
            std::size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            const std::filesystem::path program = std::filesystem::path(dirs.substr(start, end - start)) / "ffmpeg";
            std::error_code ec;
            if (end > start && std::filesystem::is_regular_file(program, ec) && ::access(program.c_str(), X_OK) == 0) {
                path = program.string();
            }
            start = end + 1;
        }
        if (path) ::setenv("QARVEN_FFMPEG", path->c_str(), 1);
    }
    ~InstalledFfmpeg() {
        if (path) ::unsetenv("QARVEN_FFMPEG");
    }
    InstalledFfmpeg(const InstalledFfmpeg&) = delete;
    InstalledFfmpeg& operator=(const InstalledFfmpeg&) = delete;
};

}  // namespace desk::test

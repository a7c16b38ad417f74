// Child processes started with posix_spawn from an argument vector (never a
// shell string), with the standard streams inherited, and waited for.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv {

// How a waited-for child ended.
struct ChildExit {
    bool signalled = false;  // ended by a signal
    int code = 0;            // exit code when not signalled, else the signal number
};

// The system's error text when the child could not be started.
struct SpawnError {
    std::string message;
};

enum class ChildStreams : unsigned char { Inherit, Discard };

// Starts `program` (looked up on PATH when it has no "/") with `args` after
// the program name and waits for it. Discard connects the child's standard
// input, output and error to /dev/null.
std::variant<ChildExit, SpawnError> run_child(const std::string& program, const std::vector<std::string>& args,
                                              ChildStreams streams = ChildStreams::Inherit);

// The path of the running executable, or nothing when the system cannot tell.
std::string current_executable_path();

}  // namespace qv

// [SECTION] Children with pipes and time limits

namespace qv {

// Where one standard stream of a child goes.
enum class ChildStream : unsigned char { Null, Pipe, Inherit };

struct ChildSpec {
    std::string program;  // looked up on PATH when it has no "/"
    std::vector<std::string> args;
    ChildStream in = ChildStream::Null;
    ChildStream out = ChildStream::Null;
    ChildStream err = ChildStream::Inherit;
    // "NAME=value" entries; none: this process's environment.
    std::optional<std::vector<std::string>> env;
};

// PATH, HOME, LANG and the locale variables (LC_*) of this process: what a
// helper program needs, and nothing a file could have it read.
std::vector<std::string> minimal_environment();

// This process's environment with `name` set to `value`.
std::vector<std::string> environment_with(std::string_view name, std::string_view value);

// A started child: its pid and the parent's ends of the piped streams (-1
// when a stream is not piped). Closes its pipes when destroyed; a child that
// was never waited for is waited for then, for at most a few seconds.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    ~Child();

    int pid = -1;
    int in_fd = -1, out_fd = -1, err_fd = -1;
    bool waited = false;

    void close_input();
};

// Starts the child. A write to a pipe whose reader has gone comes back as
// an error (EPIPE), never as the end of this process.
std::variant<Child, SpawnError> spawn_child(const ChildSpec& spec);

// Writes all bytes to the child's standard input; the system's error text
// on failure (a child that has ended gives the broken-pipe text). A child
// that takes none of the bytes for `stall_seconds` fails the write with
// "it took no data for {} s". When its error output is piped, it is read
// meanwhile and appended to `err_text` (or dropped when that is null), so
// a child never blocks on it while the writer waits.
std::optional<std::string> write_to_child(Child& child, const void* data, std::size_t size,
                                          double stall_seconds = 30.0, std::string* err_text = nullptr);

// How a child ended within its time limit.
struct ChildDone {
    ChildExit exit;
    bool timed_out = false;  // killed after the time limit
};

// Waits for the child for at most `seconds`, reading its piped standard
// output and error to their ends meanwhile so it never blocks on a full pipe:
// each chunk goes to `on_out` / is appended to `err_text`. A child still
// running at the limit is killed. The system's error text when waiting fails.
std::variant<ChildDone, SpawnError> wait_child(Child& child, double seconds,
                                               const std::function<void(std::string_view)>& on_out,
                                               std::string* err_text);

// How long a child may take, for a child that may work for long but must
// not hang.
struct WaitLimit {
    double seconds = 0;
    // Asked about once a second (a third of a shorter limit): true when the
    // child has shown progress
    // since the last ask (it wrote to its file, say); the limit then
    // counts again from that moment. None: the limit counts from the start.
    std::function<bool()> progressed;
    // At the limit the child is asked to end (SIGTERM) and killed (SIGKILL)
    // when it has not ended this many seconds later; 0: killed at once.
    double term_grace_seconds = 0;
};
std::variant<ChildDone, SpawnError> wait_child(Child& child, const WaitLimit& limit,
                                               const std::function<void(std::string_view)>& on_out,
                                               std::string* err_text);

// Runs a child with `input` on its standard input (none: the null device),
// its standard output discarded and its error captured; waits at most
// `seconds`, the writing of the input included (a child that never reads
// it is ended at the limit). `env`: as in ChildSpec.
struct CapturedRun {
    ChildDone done;
    std::string err_text;
};
std::variant<CapturedRun, SpawnError> run_captured(const std::string& program, const std::vector<std::string>& args,
                                                   const std::optional<std::string>& input, double seconds,
                                                   const std::optional<std::vector<std::string>>& env = std::nullopt);

// How long a program asked whether it is there ("-version", "--help") may
// take: QARVEN_PROBE_TIMEOUT seconds when that is a positive number, else 5.
double probe_seconds();

// "exit status: 1", or "signal: 9 (SIGKILL)".
std::string exit_status_text(const ChildExit& exit);

// The last line of a program's error output: invalid UTF-8 replaced,
// trimmed, without its line end; empty when there is none.
std::string last_error_line(std::string_view err_text);

}  // namespace qv

/*
 * Starts child processes, exchanges data with them through pipes under time limits, and reports
 * how they ended. spawn_child yields a Child that owns the process id and the parent's pipe ends;
 * write_to_child and wait_child then work on it, and run_captured chains these steps for a single
 * run. Error output is read while input is being written, so a child that prints many errors does
 * not block on a full pipe and stop reading. The waited flag records that the process has been
 * reaped, after which the destructor leaves its id alone.
 */
#include "qv-engine/src/platform/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "qv-engine/src/text/utf8.hpp"

extern char** environ;

namespace qv {

namespace {

// The text std::io errors show: "No such file or directory (os error 2)".
std::string system_error_text(int err) {
    return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")";
}

}  // namespace

std::variant<ChildExit, SpawnError> run_child(const std::string& program, const std::vector<std::string>& args,
                                              ChildStreams streams) {
    // The pointers borrow from program and args, which must stay unchanged until the spawn
    // returns. Two arguments need four slots: the program name, both arguments and the closing
    // null.
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without these actions the child shares the parent's three standard streams.
    if (streams == ChildStreams::Discard) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number instead of setting errno.
    if (rc != 0) return SpawnError{system_error_text(rc)};
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return SpawnError{system_error_text(errno)};
    }
    if (WIFEXITED(status)) return ChildExit{false, WEXITSTATUS(status)};
    return ChildExit{true, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

std::string current_executable_path() {
    std::string buffer(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no terminator and cuts a long path silently, so a result that fills the buffer
    // counts as a failure. The longest path accepted is 4095 bytes.
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

// [SECTION] Children with pipes and time limits

namespace {

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    // The -1 makes a second close of the same variable harmless, which the destructor and the
    // error paths rely on.
    fd = -1;
}

// Writes to a pipe whose reader has gone must fail with EPIPE rather than
// end the process.
void ignore_broken_pipes() {
    // The signal disposition belongs to the whole process, so setting it once is enough.
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
}

using Steady = std::chrono::steady_clock;

Steady::time_point deadline_after(double seconds) {
    return Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
}

int milliseconds_until(Steady::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    // The cap makes a long wait wake at least once a second, so callers can check their limits
    // again. With 2500 ms left the result is 1000; after the deadline it is 0. Less than a whole
    // millisecond also gives 0, which is why callers raise the result to 1 before they poll.
    return static_cast<int>(std::clamp<long long>(left, 0, 1000));
}

std::string seconds_text(double seconds) {
    char buf[32];
    // %g drops trailing zeros: 5.0 becomes "5" and 0.5 stays "0.5".
    std::snprintf(buf, sizeof buf, "%g", seconds);
    return buf;
}

ChildExit exit_of(int status) {
    if (WIFEXITED(status)) return ChildExit{false, WEXITSTATUS(status)};
    return ChildExit{true, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

}  // namespace

Child::Child(Child&& other) noexcept
    : pid(other.pid), in_fd(other.in_fd), out_fd(other.out_fd), err_fd(other.err_fd), waited(other.waited) {
    // The source is left owning nothing, so its destructor neither closes the descriptors nor
    // waits for the process that moved.
    other.pid = -1;
    other.in_fd = other.out_fd = other.err_fd = -1;
    other.waited = true;
}

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        // Destroying the old value closes its pipes and may wait several seconds for its child.
        // The move constructor is noexcept, so the object cannot be left destroyed.
        this->~Child();
        new (this) Child(std::move(other));
    }
    return *this;
}

Child::~Child() {
    // Closing the input first lets a child that reads to the end of its input finish by itself
    // during the wait below.
    close_fd(in_fd);
    close_fd(out_fd);
    close_fd(err_fd);
    if (pid > 0 && !waited) {
        // Its input has ended; give it a moment to finish, then end it.
        for (int i = 0; i < 50; ++i) {
            int status = 0;
            // Zero means still running; a reaped child and an error both end the wait. Fifty
            // rounds of 100 ms give about five seconds before SIGKILL.
            if (::waitpid(pid, &status, WNOHANG) != 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

void Child::close_input() { close_fd(in_fd); }

std::variant<Child, SpawnError> spawn_child(const ChildSpec& spec) {
    // Done before any pipe is opened, so that a write to a dead child comes back as an error
    // value.
    ignore_broken_pipes();
    // -1 marks an end that is not open, so close_all can run at any stage.
    int pipes[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    const ChildStream streams[3] = {spec.in, spec.out, spec.err};
    auto close_all = [&] {
        for (auto& p : pipes) {
            close_fd(p[0]);
            close_fd(p[1]);
        }
    };
    for (int i = 0; i < 3; ++i) {
        // Close-on-exec keeps the parent's ends out of this child and of others started meanwhile.
        // A stray copy of a write end would keep its reader from ever seeing the end of the data.
        if (streams[i] == ChildStream::Pipe && ::pipe2(pipes[i], O_CLOEXEC) != 0) {
            // Saved first, because the closes may overwrite errno.
            int err = errno;
            close_all();
            return SpawnError{system_error_text(err)};
        }
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates placed on descriptors 0 to 2 do not carry close-on-exec, so they survive into
    // the new program while the original pipe ends close. A stream that is neither Null nor Pipe
    // gets no action and is shared with the parent.
    for (int i = 0; i < 3; ++i) {
        if (streams[i] == ChildStream::Null) {
            posix_spawn_file_actions_addopen(&actions, i, "/dev/null", i == 0 ? O_RDONLY : O_WRONLY, 0);
        } else if (streams[i] == ChildStream::Pipe) {
            // The child's end: the read end for its input, the write end otherwise.
            posix_spawn_file_actions_adddup2(&actions, pipes[i][i == 0 ? 0 : 1], i);
        }
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(spec.program.c_str()));
    for (const std::string& a : spec.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // An empty list still gets its closing null and starts the child with no variables at all; an
    // absent list passes on the parent's environment.
    if (spec.env) {
        for (const std::string& entry : *spec.env) envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
    }
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, spec.program.c_str(), &actions, nullptr, argv.data(), spec.env ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        close_all();
        return SpawnError{system_error_text(rc)};
    }
    Child child;
    child.pid = pid;
    if (streams[0] == ChildStream::Pipe) {
        // The child has its own copy of this end. The parent must drop its one, or writes after
        // the child's death would not fail with EPIPE.
        close_fd(pipes[0][0]);
        child.in_fd = pipes[0][1];
        // Writes never block: a child that stops reading is noticed in time.
        ::fcntl(child.in_fd, F_SETFL, ::fcntl(child.in_fd, F_GETFL) | O_NONBLOCK);
    }
    if (streams[1] == ChildStream::Pipe) {
        // While the parent held this write end, reading the child's output would never reach its
        // end. The same goes for the error pipe.
        close_fd(pipes[1][1]);
        child.out_fd = pipes[1][0];
    }
    if (streams[2] == ChildStream::Pipe) {
        close_fd(pipes[2][1]);
        child.err_fd = pipes[2][0];
    }
    return child;
}

namespace {

// Reads what the child's error output holds now, without waiting; closes
// it at its end.
void drain_error_output(Child& child, std::string* err_text) {
    char buffer[65536];
    while (child.err_fd >= 0) {
        pollfd fd{child.err_fd, POLLIN, 0};
        // This pipe is in blocking mode, so each read waits for poll to report data or a hang-up.
        if (::poll(&fd, 1, 0) <= 0 || fd.revents == 0) return;
        ssize_t got = ::read(child.err_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            close_fd(child.err_fd);
            return;
        }
        // Without a place to put it the text is still read and dropped, which keeps the child from
        // stalling on a full pipe.
        if (err_text != nullptr) err_text->append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

// Returns nothing on success and a message on failure, when part of the data may already have been
// written. The limit covers a pause, not the whole transfer: with 5 s, a child that takes some
// bytes every 4 s can go on indefinitely.
std::optional<std::string> write_to_child(Child& child, const void* data, std::size_t size, double stall_seconds,
                                          std::string* err_text) {
    if (child.in_fd < 0) return system_error_text(EPIPE);
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    Steady::time_point stall = deadline_after(stall_seconds);
    while (done < size) {
        // A child blocked on writing errors would not read its input, so its error pipe is emptied
        // before each attempt.
        drain_error_output(child, err_text);
        ssize_t n = ::write(child.in_fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // The pipe is full. Wait until the child reads or prints errors, then try again from the
        // same offset.
        if (n < 0 && errno == EAGAIN) {
            if (Steady::now() >= stall) return "it took no data for " + seconds_text(stall_seconds) + " s";
            pollfd fds[2] = {{child.in_fd, POLLOUT, 0}, {child.err_fd, POLLIN, 0}};
            if (::poll(fds, child.err_fd >= 0 ? 2 : 1, std::max(milliseconds_until(stall), 1)) < 0 && errno != EINTR) {
                return system_error_text(errno);
            }
            continue;
        }
        if (n < 0) return system_error_text(errno);
        done += static_cast<std::size_t>(n);
        stall = deadline_after(stall_seconds);
    }
    drain_error_output(child, err_text);
    return std::nullopt;
}

namespace {

// Ends a child that outlived its limit: SIGTERM first when it is given a
// grace, SIGKILL when it is still there after it.
ChildExit end_child(Child& child, double grace_seconds) {
    int status = 0;
    // A grace of zero goes straight to SIGKILL, as does a SIGTERM that could not be sent.
    if (grace_seconds > 0 && ::kill(child.pid, SIGTERM) == 0) {
        const Steady::time_point deadline = deadline_after(grace_seconds);
        for (;;) {
            pid_t rc = ::waitpid(child.pid, &status, WNOHANG);
            if (rc == child.pid) {
                child.waited = true;
                return exit_of(status);
            }
            if ((rc < 0 && errno != EINTR) || Steady::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ::kill(child.pid, SIGKILL);
    // SIGKILL cannot be caught, so this wait blocks only until the system has ended the child.
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    child.waited = true;
    // A child that ended just before the SIGKILL still reports its real status here.
    return exit_of(status);
}

}  // namespace

std::variant<ChildDone, SpawnError> wait_child(Child& child, double seconds,
                                               const std::function<void(std::string_view)>& on_out,
                                               std::string* err_text) {
    // No progress callback and no grace: the limit is fixed and the child is killed as soon as it
    // passes.
    return wait_child(child, WaitLimit{seconds, nullptr, 0}, on_out, err_text);
}

// Works in two stages under one deadline: read both pipes until they close, then wait for the
// exit. The flag in ChildDone is true when the limit ended the child. Output reaches on_out in
// pieces of at most 64 KiB that may split a line or a character.
std::variant<ChildDone, SpawnError> wait_child(Child& child, const WaitLimit& limit,
                                               const std::function<void(std::string_view)>& on_out,
                                               std::string* err_text) {
    Steady::time_point deadline = deadline_after(limit.seconds);
    // Progress is looked for about once a second, and often enough to be
    // seen within a short limit.
    const double look = std::min(1.0, limit.seconds / 3);
    Steady::time_point next_look = deadline_after(look);
    // A child that shows progress earns the whole limit again.
    auto deadline_passed = [&] {
        const Steady::time_point now = Steady::now();
        // Progress is asked for before the deadline is compared, so a report that is due can still
        // save the child. With a limit of 30 s, progress seen at 20 s moves the deadline to 50 s.
        if (limit.progressed && now >= next_look) {
            next_look = deadline_after(look);
            if (limit.progressed()) deadline = deadline_after(limit.seconds);
        }
        return now >= deadline;
    };
    bool timed_out = false;
    char buffer[65536];
    // Read both pipes to their ends (or the time limit) before waiting.
    while ((child.out_fd >= 0 || child.err_fd >= 0) && !timed_out) {
        pollfd fds[2];
        int n = 0;
        // Open pipes are packed to the front, so slot 0 may hold either one; the descriptor, not
        // the index, tells them apart below.
        if (child.out_fd >= 0) fds[n++] = {child.out_fd, POLLIN, 0};
        if (child.err_fd >= 0) fds[n++] = {child.err_fd, POLLIN, 0};
        if (deadline_passed()) {
            timed_out = true;
            break;
        }
        // Sleeping at most a second keeps the progress checks going even when the child prints
        // nothing.
        int rc = ::poll(fds, static_cast<nfds_t>(n), std::max(milliseconds_until(deadline), 1));
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return SpawnError{system_error_text(errno)};
        for (int i = 0; i < n; ++i) {
            if (fds[i].revents == 0) continue;
            ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            const bool is_out = fds[i].fd == child.out_fd;
            // Zero is the end of the stream and a negative count a real error. Either way the pipe
            // is finished, and once both are closed the outer loop ends.
            if (got <= 0) {
                close_fd(is_out ? child.out_fd : child.err_fd);
                continue;
            }
            std::string_view chunk(buffer, static_cast<std::size_t>(got));
            if (is_out) {
                if (on_out) on_out(chunk);
            } else if (err_text != nullptr) {
                err_text->append(chunk);
            }
        }
    }
    int status = 0;
    while (!timed_out) {
        // A child may close its outputs and keep running, so the exit is polled every 5 ms and the
        // deadline still applies.
        pid_t rc = ::waitpid(child.pid, &status, WNOHANG);
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return SpawnError{system_error_text(errno)};
        if (rc == child.pid) {
            child.waited = true;
            return ChildDone{exit_of(status), false};
        }
        if (deadline_passed()) {
            timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Reached only after a timeout. Output still in the pipes is discarded with them.
    ChildExit ended = end_child(child, limit.term_grace_seconds);
    close_fd(child.out_fd);
    close_fd(child.err_fd);
    return ChildDone{ended, true};
}

namespace {

// Writes `input` to the child while reading its error output, until all is
// written, the child stops reading (it has ended) or the deadline passes.
std::optional<SpawnError> feed_input(Child& child, std::string_view input, Steady::time_point deadline,
                                     std::string& err_text) {
    char buffer[65536];
    // Input may be written only in part each round; the view shrinks by what the pipe took, and
    // the loop ends once it is empty.
    while (!input.empty() && child.in_fd >= 0 && Steady::now() < deadline) {
        pollfd fds[2] = {{child.in_fd, POLLOUT, 0}, {child.err_fd, POLLIN, 0}};
        int rc = ::poll(fds, child.err_fd >= 0 ? 2 : 1, std::max(milliseconds_until(deadline), 1));
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return SpawnError{system_error_text(errno)};
        if (child.err_fd >= 0 && fds[1].revents != 0) {
            ssize_t got = ::read(child.err_fd, buffer, sizeof buffer);
            if (got > 0) err_text.append(buffer, static_cast<std::size_t>(got));
            // Closing at the end of the stream takes the pipe out of the next poll, which would
            // otherwise return at once each time.
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) close_fd(child.err_fd);
        }
        if (fds[0].revents == 0) continue;
        ssize_t n = ::write(child.in_fd, input.data(), input.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) break;  // a child that ignores its input just sees it end
        input.remove_prefix(static_cast<std::size_t>(n));
    }
    // The child sees its input end even when the deadline cut it short. That case is no error
    // here; the caller's wait then has no time left and ends the child.
    child.close_input();
    return std::nullopt;
}

}  // namespace

std::variant<CapturedRun, SpawnError> run_captured(const std::string& program, const std::vector<std::string>& args,
                                                   const std::optional<std::string>& input, double seconds,
                                                   const std::optional<std::vector<std::string>>& env) {
    // Standard output is discarded and error output captured. Without input the child reads
    // /dev/null, so it cannot wait on the parent's terminal.
    ChildSpec spec{program, args, input ? ChildStream::Pipe : ChildStream::Null, ChildStream::Null,
                   ChildStream::Pipe, env};
    auto started = spawn_child(spec);
    if (SpawnError* e = std::get_if<SpawnError>(&started)) return *e;
    Child& child = std::get<Child>(started);
    CapturedRun run;
    // One deadline covers feeding and waiting: of 10 s, feeding that takes 4 s leaves 6 s for the
    // rest.
    const Steady::time_point deadline = deadline_after(seconds);
    if (input) {
        if (std::optional<SpawnError> e = feed_input(child, *input, deadline, run.err_text)) return *e;
    }
    const double left = std::chrono::duration<double>(deadline - Steady::now()).count();
    auto done = wait_child(child, std::max(left, 0.0), nullptr, &run.err_text);
    if (SpawnError* e = std::get_if<SpawnError>(&done)) return *e;
    run.done = std::get<ChildDone>(done);
    return run;
}

std::vector<std::string> minimal_environment() {
    std::vector<std::string> kept;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        std::string_view e(*entry);
        // An entry without an equals sign is taken whole as the name, since substr accepts npos as
        // its length.
        std::string_view name = e.substr(0, e.find('='));
        if (name == "PATH" || name == "HOME" || name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_")) {
            kept.emplace_back(e);
        }
    }
    return kept;
}

std::vector<std::string> environment_with(std::string_view name, std::string_view value) {
    std::vector<std::string> env;
    // The equals sign belongs to the prefix, so setting PATH replaces "PATH=..." but keeps
    // "PATH_X=...".
    const std::string prefix = std::string(name) + "=";
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with(prefix)) env.emplace_back(*entry);
    }
    env.push_back(prefix + std::string(value));
    return env;
}

double probe_seconds() {
    if (const char* env = std::getenv("QARVEN_PROBE_TIMEOUT")) {
        char* end = nullptr;
        double x = std::strtod(env, &end);
        // The whole text must be a finite number above zero: "2.5" is taken, while "5s", "0", "-1"
        // and "inf" fall back to the default.
        if (end != env && *end == '\0' && x > 0 && std::isfinite(x)) return x;
    }
    return 5.0;
}

std::string exit_status_text(const ChildExit& exit) {
    if (!exit.signalled) return "exit status: " + std::to_string(exit.code);
    // The name comes without its SIG prefix and is null for an unknown number: 9 gives "signal: 9
    // (SIGKILL)".
    const char* name = sigabbrev_np(exit.code);
    return "signal: " + std::to_string(exit.code) + (name ? std::string(" (SIG") + name + ")" : std::string());
}

std::string last_error_line(std::string_view err_text) {
    std::string text;
    // Rebuilds the text one decoded character at a time; the loop ends only because utf8_next
    // moves pos forward.
    for (std::size_t pos = 0; pos < err_text.size();) utf8_append(text, utf8_next(err_text, pos));
    std::size_t b = text.find_first_not_of(" \t\r\n\f\v");
    // Trimming comes before the search for the last newline, so "a\nb\n" gives "b" rather than an
    // empty line. Text of nothing but white space gives an empty result.
    if (b == std::string::npos) return {};
    std::size_t e = text.find_last_not_of(" \t\r\n\f\v");
    text = text.substr(b, e - b + 1);
    std::size_t nl = text.rfind('\n');
    std::string line = nl == std::string::npos ? text : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace qv

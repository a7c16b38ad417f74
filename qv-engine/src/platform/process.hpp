// Child processes started with posix_spawn from an argument vector (never a
// shell string), with the standard streams inherited, and waited for.
#pragma once

#include <string>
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

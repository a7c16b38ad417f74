// Broken invariants stop the current thread of work through a panic: an
// exception carrying the message and where it was raised. It is caught at
// every thread entry and in the self-test's guard; failures that callers are
// meant to handle are returned as values instead.
//
// Before the exception leaves qv::panic, the process's panic hook runs on the
// panicking thread (where a backtrace still shows the cause). The default
// hook prints the usual message to standard error; the application installs
// its own, which writes a crash report and then calls the one it replaced.
#pragma once

#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv {

class Panic : public std::runtime_error {
public:
    Panic(std::string message, std::source_location where)
        : std::runtime_error(message), where_(where) {}
    const std::source_location& where() const { return where_; }

private:
    std::source_location where_;
};

[[noreturn]] void panic(std::string message,
                        std::source_location where = std::source_location::current());

// What a hook is told about one panic.
struct PanicInfo {
    std::string_view message;  // meaningful when has_message
    bool has_message = true;   // false for a payload that is not text
    std::source_location where;
};

using PanicHook = std::function<void(const PanicInfo&)>;

// Replaces the process's hook; an empty hook means the default one.
void set_panic_hook(PanicHook hook);
// Removes the process's hook and returns it (the default hook when none was
// set); the default hook is in force afterwards.
PanicHook take_panic_hook();
// Prints "thread '{name}' panicked at {file}:{line}:{column}:" and the
// message to standard error.
void default_panic_hook(const PanicInfo& info);
// Runs the current hook; a panic raised inside a hook is not hooked again.
void run_panic_hook(const PanicInfo& info);

}  // namespace qv

/*
 * Keeps one panic hook for the whole process behind a mutex and runs it on the panicking thread
 * before the exception is thrown. The hook is held by shared pointer, so one that is running stays
 * alive while another thread replaces or takes it.
 */
#include "qv-engine/src/platform/panic.hpp"

#include <cstdio>
#include <memory>
#include <mutex>

#include "qv-engine/src/platform/thread.hpp"

namespace qv {

namespace {

std::mutex g_hook_mutex;
std::shared_ptr<const PanicHook> g_hook;  // null: the default hook
thread_local bool t_in_hook = false;

}  // namespace

void set_panic_hook(PanicHook hook) {
    auto next = hook ? std::make_shared<const PanicHook>(std::move(hook)) : nullptr;
    std::lock_guard lock(g_hook_mutex);
    g_hook = std::move(next);
}

PanicHook take_panic_hook() {
    std::shared_ptr<const PanicHook> previous;
    {
        std::lock_guard lock(g_hook_mutex);
        previous = std::move(g_hook);
        g_hook = nullptr;
    }
    if (previous) return *previous;
    return default_panic_hook;
}

void default_panic_hook(const PanicInfo& info) {
    std::string name = thread_display_name();
    std::string_view message = info.has_message ? info.message : std::string_view("Box<dyn Any>");
    std::fprintf(stderr, "thread '%s' panicked at %s:%u:%u:\n%.*s\n", name.c_str(), info.where.file_name(),
                 static_cast<unsigned>(info.where.line()), static_cast<unsigned>(info.where.column()),
                 static_cast<int>(message.size()), message.data());
}

void run_panic_hook(const PanicInfo& info) {
    // A panic raised by this thread's own running hook goes straight to its throw, so a failing
    // hook cannot recurse.
    if (t_in_hook) return;
    std::shared_ptr<const PanicHook> hook;
    {
        std::lock_guard lock(g_hook_mutex);
        // Copied out so the hook runs without the lock and may itself set or take the hook.
        hook = g_hook;
    }
    t_in_hook = true;
    try {
        if (hook) {
            (*hook)(info);
        } else {
            default_panic_hook(info);
        }
    } catch (...) {
    }
    t_in_hook = false;
}

void panic(std::string message, std::source_location where) {
    // The info only views the message, so the hook must run before the message is moved away.
    run_panic_hook(PanicInfo{message, true, where});
    throw Panic(std::move(message), where);
}

}  // namespace qv

/*
 * Runs a function on a new pthread and keeps what the thread needs, and how it ended, in one
 * reference-counted state. spawn_thread fills that state and leaves one reference with the new
 * thread and one with the returned Thread, so either side may finish first. thread_entry names the
 * thread, runs the body and notes a panic, which join reads once the thread has ended.
 */
#include "qv-engine/src/platform/thread.hpp"

#include <unistd.h>
#include <sys/syscall.h>

#include <cstring>
#include <exception>
#include <source_location>

#include "qv-engine/src/platform/panic.hpp"

namespace qv {

namespace {

thread_local std::string t_thread_name;

}  // namespace

struct Thread::State {
    ThreadOptions options;
    std::function<void()> body;
    // Written by the thread and read in join only after pthread_join, which orders the two, so it
    // needs no atomic.
    bool panicked = false;
};

namespace {

void* thread_entry(void* raw) {
    // The handle owns a second reference, so the state outlives this thread.
    auto* state = static_cast<Thread::State*>(raw);
    t_thread_name = state->options.name;
    if (!t_thread_name.empty()) {
        // The kernel keeps at most 15 bytes of a name.
        pthread_setname_np(pthread_self(), t_thread_name.substr(0, 15).c_str());
    }
    try {
        state->body();
    } catch (const Panic&) {
        state->panicked = true;  // the hook ran where the panic was raised
    } catch (...) {
        state->panicked = true;
        run_panic_hook(PanicInfo{"", false, std::source_location::current()});
    }
    // Destroys the captures on this thread, before join can return, instead of leaving them to
    // whoever drops the last reference.
    state->body = nullptr;
    return nullptr;
}

}  // namespace

Thread::Thread(Thread&& other) noexcept : handle_(other.handle_), state_(std::move(other.state_)) {}

Thread& Thread::operator=(Thread&& other) noexcept {
    if (this != &other) {
        // Overwriting a handle that is still joinable would leave its thread neither joined nor
        // detached, so its resources would stay taken.
        if (joinable()) detach();
        handle_ = other.handle_;
        state_ = std::move(other.state_);
    }
    return *this;
}

Thread::~Thread() {
    if (joinable()) detach();
}

bool Thread::join() {
    if (!state_) return false;
    pthread_join(handle_, nullptr);
    bool ok = !state_->panicked;
    state_.reset();
    return ok;
}

void Thread::detach() {
    if (!state_) return;
    pthread_detach(handle_);
    state_.reset();
}

std::optional<Thread> spawn_thread(ThreadOptions options, std::function<void()> body) {
    auto state = std::make_shared<Thread::State>();
    state->options = std::move(options);
    state->body = std::move(body);
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return std::nullopt;
    if (state->options.stack_size != 0 && pthread_attr_setstacksize(&attr, state->options.stack_size) != 0) {
        pthread_attr_destroy(&attr);
        return std::nullopt;
    }
    Thread thread;
    // A detached thread drops its handle, so the running thread keeps its own
    // reference through a heap copy released on exit.
    auto* keep = new std::shared_ptr<Thread::State>(state);
    int rc = pthread_create(
        &thread.handle_, &attr,
        [](void* raw) -> void* {
            auto* held = static_cast<std::shared_ptr<Thread::State>*>(raw);
            std::shared_ptr<Thread::State> own = std::move(*held);
            delete held;
            return thread_entry(own.get());
        },
        keep);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        // The thread never ran, so the heap reference that it would have deleted is freed here.
        delete keep;
        return std::nullopt;
    }
    thread.state_ = std::move(state);
    return thread;
}

std::string_view current_thread_name() { return t_thread_name; }

// On Linux the first thread's kernel id equals the process id.
bool is_main_thread() { return static_cast<pid_t>(syscall(SYS_gettid)) == getpid(); }

std::string thread_display_name() {
    if (!t_thread_name.empty()) return t_thread_name;
    return is_main_thread() ? "main" : "unnamed";
}

}  // namespace qv

// Threads with a stack size and a name (pthread attributes), and the name of
// the calling thread for panic reports.
//
// A thread's body runs under a guard: a qv::Panic (whose hook has already
// run) or any other exception ends the thread, not the process, and join()
// reports it. An exception that is not a panic goes through the panic hook
// with no message first, so it is recorded like a panic.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pthread.h>

namespace qv {

struct ThreadOptions {
    std::size_t stack_size = 0;  // bytes; 0 keeps the platform's default
    std::string name;            // empty: an unnamed thread
};

// A started thread. Destroying a joinable handle detaches the thread.
class Thread {
public:
    Thread() = default;
    Thread(Thread&& other) noexcept;
    Thread& operator=(Thread&& other) noexcept;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread();

    bool joinable() const { return state_ != nullptr; }
    // Waits for the thread; true when its body returned normally, false when
    // it ended with a panic.
    bool join();
    void detach();

    struct State;

private:
    friend std::optional<Thread> spawn_thread(ThreadOptions options, std::function<void()> body);
    pthread_t handle_{};
    std::shared_ptr<State> state_;
};

// Starts `body` on a new thread; nothing when the thread cannot be started.
std::optional<Thread> spawn_thread(ThreadOptions options, std::function<void()> body);

// The calling thread's name as given to spawn_thread: empty when unnamed.
std::string_view current_thread_name();

// True on the process's first thread.
bool is_main_thread();

// The name a panic report shows: the given name, else "main" on the main
// thread, else "unnamed".
std::string thread_display_name();

}  // namespace qv

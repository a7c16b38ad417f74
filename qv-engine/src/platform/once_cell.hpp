// A value built once on first use and shared read-only afterwards.
//
// Unlike std::call_once with a throwing callable, a build that ends in an
// exception (a qv::Panic) leaves the cell empty and lets a later caller, or
// one of the callers waiting meanwhile, build again. Concurrent first callers
// block without spinning while one of them builds; once built, reading costs
// one acquire load.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace qv {

template <class T>
class OnceCell {
public:
    OnceCell() = default;
    OnceCell(const OnceCell&) = delete;
    OnceCell& operator=(const OnceCell&) = delete;
    ~OnceCell() {
        if (state_.load(std::memory_order_acquire) == State::Built) std::destroy_at(slot());
    }

    // The value, or null while it has not been built.
    const T* get() const {
        return state_.load(std::memory_order_acquire) == State::Built ? slot() : nullptr;
    }

    // The value, built by `build()` (returning a T) when the cell is empty.
    // An exception from `build` passes to this caller and leaves the cell empty.
    template <class Build>
    const T& get_or_init(Build&& build) {
        if (const T* value = get()) return *value;
        {
            std::unique_lock lock(mutex_);
            for (;;) {
                State state = state_.load(std::memory_order_relaxed);
                if (state == State::Built) return *slot();
                if (state == State::Empty) break;
                changed_.wait(lock);
            }
            state_.store(State::Building, std::memory_order_relaxed);
        }
        try {
            ::new (static_cast<void*>(storage_)) T(std::forward<Build>(build)());
        } catch (...) {
            finish(State::Empty);
            throw;
        }
        finish(State::Built);
        return *slot();
    }

private:
    enum class State : std::uint8_t { Empty, Building, Built };

    void finish(State state) {
        {
            std::lock_guard lock(mutex_);
            state_.store(state, std::memory_order_release);
        }
        changed_.notify_all();
    }

    T* slot() { return std::launder(reinterpret_cast<T*>(storage_)); }
    const T* slot() const { return std::launder(reinterpret_cast<const T*>(storage_)); }

    std::atomic<State> state_{State::Empty};
    std::mutex mutex_;
    std::condition_variable changed_;
    alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace qv

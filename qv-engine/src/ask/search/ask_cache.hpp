// The process-wide cache of ask indexes: up to 64 entries keyed by the
// identity of a pack (its address) and its fingerprint, each holding a shared
// handle to the index built from it. Callers take a handle and drop it when
// done; an evicted index lives on while a caller still holds it.
//
// The lock is held only to look up and to insert, never while an index is
// built. A caller that misses while another is already building the same
// (pack, fingerprint) waits for that build instead of starting its own, so
// threads asking at once build once. A build that panics leaves nothing
// behind: the panic goes to its caller, and the next caller builds again.
// A lock that was held by a panicking thread is poisoned: from then on the
// look-up is skipped and each call builds and returns an index of its own,
// leaving the cache as it was.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "qv-engine/src/ask/search/ask_index.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

using AskIndexHandle = std::shared_ptr<const AskIndex>;

inline constexpr std::size_t kAskIndexCacheEntries = 64;

// A mutex that records a panic thrown while it was held.
class PoisonMutex {
public:
    class Guard {
    public:
        explicit Guard(PoisonMutex& m) : owner_(m), lock_(m.mutex_), exceptions_(std::uncaught_exceptions()) {}
        ~Guard() {
            if (std::uncaught_exceptions() > exceptions_) owner_.poisoned_ = true;
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

        bool poisoned() const { return owner_.poisoned_; }
        std::unique_lock<std::mutex>& lock() { return lock_; }

    private:
        PoisonMutex& owner_;
        std::unique_lock<std::mutex> lock_;
        int exceptions_;
    };

    // Clears the mark; the caller holds the guard.
    void clear_poison(Guard&) { poisoned_ = false; }

private:
    std::mutex mutex_;
    bool poisoned_ = false;  // read and written under mutex_
};

class AskIndexCache {
public:
    using Builder = std::function<AskIndex(const ModelPack&)>;

    // An empty cache over build_ask_index, or over another builder (tests).
    AskIndexCache();
    explicit AskIndexCache(Builder builder);

    // The index of `pack`, built on a miss.
    AskIndexHandle get(const ModelPack& pack);

    std::size_t size();
    bool poisoned();
    void clear_poison();

    // Runs fn while holding the lock: a panic out of fn poisons the lock.
    void run_locked(const std::function<void()>& fn);

private:
    struct Entry {
        const ModelPack* identity;
        std::uint64_t fingerprint;
        AskIndexHandle index;
    };
    struct Pending {
        const ModelPack* identity;
        std::uint64_t fingerprint;
    };

    AskIndexHandle build(const ModelPack& pack);
    bool is_pending(const ModelPack* identity, std::uint64_t fingerprint) const;
    void end_pending(const ModelPack* identity, std::uint64_t fingerprint);

    Builder builder_;
    PoisonMutex mutex_;
    std::condition_variable built_;
    std::deque<Entry> entries_;     // oldest first
    std::vector<Pending> pending_;  // builds under way
};

// ASK_INDEX_CACHE: created on first use, exactly once.
AskIndexCache& ask_index_cache();

// The shared ask index of `pack` from the process-wide cache.
AskIndexHandle shared_ask_index(const ModelPack& pack);

}  // namespace qv

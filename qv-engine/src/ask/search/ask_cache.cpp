/*
 * Shares ask indexes between concurrent callers. A call to get looks for a stored entry, then
 * either waits for a build under way or registers itself in pending_ and builds with the lock
 * released. The builder takes the lock again to withdraw its registration, wake the waiters and
 * store the result.
 */
#include "qv-engine/src/ask/search/ask_cache.hpp"

#include <algorithm>

namespace qv {

AskIndexCache::AskIndexCache() : AskIndexCache(build_ask_index) {}

AskIndexCache::AskIndexCache(Builder builder) : builder_(std::move(builder)) {}

AskIndexHandle AskIndexCache::build(const ModelPack& pack) {
    return std::make_shared<const AskIndex>(builder_(pack));
}

// Reads pending_, so the caller must hold mutex_.
bool AskIndexCache::is_pending(const ModelPack* identity, std::uint64_t fingerprint) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) {
        return p.identity == identity && p.fingerprint == fingerprint;
    });
}

void AskIndexCache::end_pending(const ModelPack* identity, std::uint64_t fingerprint) {
    std::erase_if(pending_, [&](const Pending& p) { return p.identity == identity && p.fingerprint == fingerprint; });
    // Waiters for different packs share built_, so all are woken and each looks again for its own
    // pair.
    built_.notify_all();
}

AskIndexHandle AskIndexCache::get(const ModelPack& pack) {
    const ModelPack* identity = &pack;
    const std::uint64_t fingerprint = pack_fingerprint(pack);

    bool cache_it = false;
    {
        PoisonMutex::Guard guard(mutex_);
        while (!guard.poisoned()) {
            for (const Entry& e : entries_) {
                if (e.identity == identity && e.fingerprint == fingerprint) return e.index;
            }
            if (!is_pending(identity, fingerprint)) {
                pending_.push_back(Pending{identity, fingerprint});
                cache_it = true;
                break;
            }
            // Another caller is building this index: wait for it rather than build twice.
            built_.wait(guard.lock());
        }
    }
    if (!cache_it) return build(pack);

    AskIndexHandle index;
    try {
        index = build(pack);
    } catch (...) {
        {
            // This block releases the guard before the rethrow below; leaving it by the exception
            // would poison the mutex.
            PoisonMutex::Guard guard(mutex_);
            end_pending(identity, fingerprint);
        }
        throw;
    }

    AskIndexHandle evicted;  // released after the lock
    PoisonMutex::Guard guard(mutex_);
    // Comes before the poison check so that waiters wake in either case; after a poisoning they
    // leave the loop and build their own.
    end_pending(identity, fingerprint);
    if (guard.poisoned()) return index;
    // Evicts by age of insertion, not by use: with 64 entries stored, the next one pushes out the
    // front.
    if (entries_.size() >= kAskIndexCacheEntries) {
        evicted = std::move(entries_.front().index);
        entries_.pop_front();
    }
    entries_.push_back(Entry{identity, fingerprint, index});
    return index;
}

std::size_t AskIndexCache::size() {
    PoisonMutex::Guard guard(mutex_);
    return entries_.size();
}

bool AskIndexCache::poisoned() {
    PoisonMutex::Guard guard(mutex_);
    return guard.poisoned();
}

void AskIndexCache::clear_poison() {
    PoisonMutex::Guard guard(mutex_);
    mutex_.clear_poison(guard);
}

void AskIndexCache::run_locked(const std::function<void()>& fn) {
    PoisonMutex::Guard guard(mutex_);
    fn();
}

AskIndexCache& ask_index_cache() {
    static AskIndexCache cache;
    return cache;
}

AskIndexHandle shared_ask_index(const ModelPack& pack) { return ask_index_cache().get(pack); }

}  // namespace qv

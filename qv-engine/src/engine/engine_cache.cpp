// The per-thread slot of the last solved answer: the compute path fills it,
// the figure entry of the same thread reuses it for an identical request.
#include <optional>

#include "qv-engine/src/engine/engine.hpp"

namespace qv {

namespace {

// Created empty on first use in a thread, dropped with the thread.
std::optional<AnswerCacheEntry>& answer_slot() {
    thread_local std::optional<AnswerCacheEntry> slot;
    return slot;
}

}  // namespace

std::string answer_cache_key(const JsonValue& request) {
    // Written member by member, the text json_write gives the array of the
    // three, without copying the request's inputs into one first.
    std::string key;
    key.push_back('[');
    const char* separator = "";
    for (std::string_view member : {"key", "inputs", "target"}) {
        key += separator;
        separator = ",";
        if (const JsonValue* v = json_get(request, member)) {
            json_write_to(key, *v);
        } else {
            key += "null";
        }
    }
    key.push_back(']');
    return key;
}

void remember_answer(const JsonValue& request, EngineAnswer&& answer, std::uint64_t solve_steps) {
    std::optional<AnswerCacheEntry>& slot = answer_slot();
    if (answer.outcome != kSolved) {
        slot.reset();
        return;
    }
    slot = AnswerCacheEntry{std::move(answer), answer_cache_key(request), solve_steps};
}

void remember_answer(const JsonValue& request, const EngineAnswer& answer, std::uint64_t solve_steps) {
    remember_answer(request, answer.outcome == kSolved ? clone_answer(answer) : EngineAnswer{}, solve_steps);
}

std::optional<AnswerCacheEntry> cached_answer(const JsonValue& request) {
    const std::optional<AnswerCacheEntry>& slot = answer_slot();
    if (!slot || slot->key != answer_cache_key(request)) return std::nullopt;
    return *slot;
}

void forget_answer() { answer_slot().reset(); }

}  // namespace qv

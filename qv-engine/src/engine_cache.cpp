// The per-thread slot of the last solved answer: the compute path fills it,
// the figure entry of the same thread reuses it for an identical request.
#include <optional>

#include "qv-engine/src/engine.hpp"

namespace qv {

namespace {

// Created empty on first use in a thread, dropped with the thread.
std::optional<AnswerCacheEntry>& answer_slot() {
    thread_local std::optional<AnswerCacheEntry> slot;
    return slot;
}

JsonValue member_or_null(const JsonValue& request, std::string_view key) {
    const JsonValue* v = json_get(request, key);
    return v ? *v : JsonValue();
}

}  // namespace

std::string answer_cache_key(const JsonValue& request) {
    JsonValue triple = json_array();
    json_push(triple, member_or_null(request, "key"));
    json_push(triple, member_or_null(request, "inputs"));
    json_push(triple, member_or_null(request, "target"));
    return json_write(triple);
}

void remember_answer(const JsonValue& request, const EngineAnswer& answer, std::uint64_t solve_steps) {
    std::optional<AnswerCacheEntry>& slot = answer_slot();
    if (answer.outcome != kSolved) {
        slot.reset();
        return;
    }
    slot = AnswerCacheEntry{clone_answer(answer), answer_cache_key(request), solve_steps};
}

std::optional<AnswerCacheEntry> cached_answer(const JsonValue& request) {
    const std::optional<AnswerCacheEntry>& slot = answer_slot();
    if (!slot || slot->key != answer_cache_key(request)) return std::nullopt;
    return *slot;
}

void forget_answer() { answer_slot().reset(); }

}  // namespace qv

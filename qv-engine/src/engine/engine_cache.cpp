// The per-thread slot of the last solved answer: the compute path fills it,
// the figure entry of the same thread reuses it for an identical request.
//
// A request read with number blocks (read_request_line) is remembered
// without copying the blocks' text into the key: the key marks where each
// block stands and the slot keeps the blocks themselves, so a list of
// thousands of numbers costs the key nothing. A lookup writes its own key
// whole and compares it piece by piece, blocks included: exact, no hash.
#include <memory>
#include <optional>
#include <vector>

#include "qv-engine/src/engine/engine.hpp"

namespace qv {

namespace {

// A byte that compact JSON never holds (control characters in strings are
// written escaped): where a number block stands in a remembered key.
constexpr char kBlockMark = '\x01';

using Blocks = std::vector<std::shared_ptr<const JsonNumbers>>;

struct Slot {
    std::optional<AnswerCacheEntry> entry;  // its key marks the blocks
    Blocks blocks;                          // in the order of the marks
};

// Created empty on first use in a thread, dropped with the thread.
Slot& answer_slot() {
    thread_local Slot slot;
    return slot;
}

// The text answer_cache_key writes; with `blocks`, the number blocks that are
// members of the inputs object are marked and gathered instead of written.
std::string cache_key(const JsonValue& request, Blocks* blocks) {
    // Written member by member, the text json_write gives the array of the
    // three, without copying the request's inputs into one first.
    std::string key;
    key.push_back('[');
    const char* separator = "";
    for (std::string_view member : {"key", "inputs", "target"}) {
        key += separator;
        separator = ",";
        const JsonValue* v = json_get(request, member);
        if (!v) {
            key += "null";
        } else if (blocks && member == "inputs" && v->kind == JsonKind::Object) {
            key.push_back('{');
            for (std::size_t i = 0; i < v->members.size(); ++i) {
                if (i) key.push_back(',');
                json_write_string(key, v->members[i].key);
                key.push_back(':');
                if (const std::shared_ptr<const JsonNumbers>& block = v->members[i].value.numbers) {
                    key.push_back(kBlockMark);
                    blocks->push_back(block);
                } else {
                    json_write_to(key, v->members[i].value);
                }
            }
            key.push_back('}');
        } else {
            json_write_to(key, *v);
        }
    }
    key.push_back(']');
    return key;
}

// Whether `whole` is `marked` with each mark replaced by its block's text.
bool same_key(std::string_view whole, std::string_view marked, const Blocks& blocks) {
    std::size_t next_block = 0;
    for (;;) {
        const std::size_t mark = marked.find(kBlockMark);
        const std::string_view piece = marked.substr(0, mark);
        if (whole.substr(0, piece.size()) != piece) return false;
        whole.remove_prefix(piece.size());
        if (mark == std::string_view::npos) return whole.empty();
        if (next_block == blocks.size()) return false;
        const std::string_view text = blocks[next_block++]->text();
        if (whole.substr(0, text.size()) != text) return false;
        whole.remove_prefix(text.size());
        marked.remove_prefix(mark + 1);
    }
}

}  // namespace

std::string answer_cache_key(const JsonValue& request) { return cache_key(request, nullptr); }

void remember_answer(const JsonValue& request, EngineAnswer&& answer, std::uint64_t solve_steps) {
    Slot& slot = answer_slot();
    slot.blocks.clear();
    if (answer.outcome != kSolved) {
        slot.entry.reset();
        return;
    }
    std::string key = cache_key(request, &slot.blocks);
    slot.entry = AnswerCacheEntry{std::move(answer), std::move(key), solve_steps};
}

void remember_answer(const JsonValue& request, const EngineAnswer& answer, std::uint64_t solve_steps) {
    remember_answer(request, answer.outcome == kSolved ? clone_answer(answer) : EngineAnswer{}, solve_steps);
}

std::optional<AnswerCacheEntry> cached_answer(const JsonValue& request) {
    const Slot& slot = answer_slot();
    if (!slot.entry) return std::nullopt;
    std::string key = answer_cache_key(request);
    if (!same_key(key, slot.entry->key, slot.blocks)) return std::nullopt;
    return AnswerCacheEntry{slot.entry->answer, std::move(key), slot.entry->solve_steps};
}

void forget_answer() {
    Slot& slot = answer_slot();
    slot.entry.reset();
    slot.blocks.clear();
}

}  // namespace qv

// Solving one capability: the one entry that tries procedures before
// relations, the compute path of a request, and the per-thread cache of the
// last solved answer. The records of requests and answers are in
// answer/answer.hpp.
//
// [SECTION] Answer cache
// [SECTION] Solving
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "qv-engine/src/answer/answer.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/engine/domain_model.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Answer cache
// ---------------------------------------------------------------------------

struct AnswerCacheEntry {
    EngineAnswer answer;
    std::string key;               // the request's cache key
    std::uint64_t solve_steps = 0; // runtime work steps of the solve
};

// The compact JSON text of [key, inputs, target] of a request object, members
// as the request wrote them, a missing member null.
std::string answer_cache_key(const JsonValue& request);

// After a compute request: keeps (key, a copy of the answer, steps) in the
// calling thread's slot when the answer is SOLVED, otherwise empties it.
void remember_answer(const JsonValue& request, const EngineAnswer& answer, std::uint64_t solve_steps);
// The same for an answer the caller no longer needs: it is kept without a copy.
void remember_answer(const JsonValue& request, EngineAnswer&& answer, std::uint64_t solve_steps);

// A copy of the calling thread's entry when its key equals the request's.
std::optional<AnswerCacheEntry> cached_answer(const JsonValue& request);

// Empties the calling thread's slot.
void forget_answer();

// ---------------------------------------------------------------------------
// [SECTION] Solving
// ---------------------------------------------------------------------------

// The one entry for computing: procedures are tried before relations; every
// refusal is an answer with an outcome code and a message.
EngineAnswer solve_capability(const DomainModel& model, std::string_view key,
                              const std::vector<NamedInput>& inputs,
                              const std::optional<std::string>& target);

// The compute path of one request object: solve_capability with its "key"
// (not a string: the empty key), its inputs as request_named_inputs reads them
// and its "target" (not a string: none), then remember_answer with the work
// steps of the solve. Returns answer_to_json of the answer.
std::string answer_compute_request(const DomainModel& model, const JsonValue& request,
                                   std::size_t max_inputs = std::numeric_limits<std::size_t>::max());

// The most entries all the arrays and objects of one compute request need:
// four times the longest list (or matrix, by its entries) an input of the
// pack allows, and never below 1024; the largest lists and matrix of one
// capability hold about a quarter of it. A reader of requests refuses a
// larger request while reading it, so an oversized list or matrix costs work
// in proportion to this bound, not to its size.
std::size_t request_entry_limit(const ModelPack& pack);

// One request line read as JSON under `max_entries` (json_parse's bound),
// the lists and matrices of numbers a compute request gives as members of its
// "inputs" object read straight into doubles (number blocks). Everything
// else, refusals and their positions included, reads as json_parse reads it.
JsonParseResult read_request_line(std::string_view line, std::size_t max_entries);
// The same for a line handed over: its number blocks keep their part of it
// rather than a copy of their text.
JsonParseResult read_request_line(std::shared_ptr<const std::string> line, std::size_t max_entries);

// The first procedure whose key equals `key` byte for byte, or null.
const Procedure* find_procedure_by_key(const std::vector<Procedure>& procedures, std::string_view key);

// The procedure path of solve_capability (the target is not looked at).
EngineAnswer read_capability_inputs(const DomainModel& model, std::string_view key,
                                    const std::vector<NamedInput>& inputs);
// The same for a procedure already found by its key.
EngineAnswer read_procedure_inputs(const DomainModel& model, const Procedure& procedure, std::string_view key,
                                   const std::vector<NamedInput>& inputs);

}  // namespace qv

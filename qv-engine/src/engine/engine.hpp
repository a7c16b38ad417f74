// The records that cross the engine's boundary when one capability is solved:
// named input values in, an answer record with an outcome code out, the JSON
// form of answers, and the per-thread cache of the last solved answer.
//
// [SECTION] Requests
// [SECTION] Answers
// [SECTION] JSON form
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

#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/engine/domain_model.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Requests
// ---------------------------------------------------------------------------

// One value given for one input. The variant index is the tag:
//   Json    -> a JSON value unchanged (null, booleans, arrays, objects)
//   Text    -> a text
//   Integer -> a signed 64-bit integer
//   Float   -> a 64-bit float
// A Json value is either owned or borrowed from the request it was read from
// (index 4): a list of thousands of numbers is read where the request holds
// it, never copied. A borrowed value lives no longer than its request. A
// Json value read as a number block (read_request_line) is seen by as_json
// with its items; number_block gives its doubles.
struct InputValue {
    enum class Kind : std::uint8_t { Json = 0, Text, Integer, Float };
    using Storage = std::variant<JsonValue, std::string, std::int64_t, double, const JsonValue*>;
    Storage value;

    static InputValue json(JsonValue v) { return {Storage(std::in_place_index<0>, std::move(v))}; }
    static InputValue text(std::string s) { return {Storage(std::in_place_index<1>, std::move(s))}; }
    static InputValue integer(std::int64_t i) { return {Storage(std::in_place_index<2>, i)}; }
    static InputValue real(double x) { return {Storage(std::in_place_index<3>, x)}; }
    // A Json value that refers to `v` in place; `v` must outlive it.
    static InputValue json_in_place(const JsonValue& v) { return {Storage(std::in_place_index<4>, &v)}; }

    Kind kind() const { return value.index() == 4 ? Kind::Json : static_cast<Kind>(value.index()); }
    const JsonValue& as_json() const { return json_unpacked(stored_json()); }
    // The number block of a Json value, or null.
    const JsonNumbers* number_block() const {
        if (value.index() != 0 && value.index() != 4) return nullptr;
        return stored_json().numbers.get();
    }
    const std::string& as_text() const { return std::get<1>(value); }
    std::int64_t as_integer() const { return std::get<2>(value); }
    double as_float() const { return std::get<3>(value); }

private:
    const JsonValue& stored_json() const { return value.index() == 4 ? *std::get<4>(value) : std::get<0>(value); }
};

struct NamedInput {
    std::string name;
    InputValue value;
};

// A request value: strings become Text; numbers Integer when their text is a
// 64-bit integer, otherwise Float (NaN when the text does not read or is not
// finite); null, booleans, arrays and objects stay Json.
InputValue json_to_input_value(const JsonValue& v);
// The same, with arrays and objects left in place in `v` (json_in_place):
// for values read while `v` lives.
InputValue json_to_input_value_in_place(const JsonValue& v);

// "inputs" of a request: an object (member name to value, in order) or an
// array of [name, value] pairs, read leniently (an element that is not an
// array, or whose first item is not a string, gives the empty name; a missing
// second item reads as null); any other form is no inputs. The first
// `max_inputs` are read, the rest ignored.
std::vector<NamedInput> request_named_inputs(const JsonValue& request,
                                             std::size_t max_inputs = std::numeric_limits<std::size_t>::max());
// The same with arrays and objects left in place in `request`
// (json_in_place), for a caller that is done with the inputs before the
// request goes: a list of thousands of numbers is then never copied.
std::vector<NamedInput> request_named_inputs_in_place(
    const JsonValue& request, std::size_t max_inputs = std::numeric_limits<std::size_t>::max());

// ---------------------------------------------------------------------------
// [SECTION] Answers
// ---------------------------------------------------------------------------

// Outcome codes, carried as texts.
inline constexpr std::string_view kSolved = "SOLVED";
inline constexpr std::string_view kNeedsInput = "NEEDS_INPUT";
inline constexpr std::string_view kInvalidInput = "INVALID_INPUT";
inline constexpr std::string_view kOutOfScope = "OUT_OF_SCOPE";
inline constexpr std::string_view kInternalError = "INTERNAL_ERROR";
inline constexpr std::string_view kAmbiguous = "AMBIGUOUS";
inline constexpr std::string_view kUnrecognizedFormat = "UNRECOGNIZED_FORMAT";

struct AnswerValue {
    std::string name;
    JsonValue value;
    std::string unit;  // SI unit of the output's kind; empty for plain numbers, texts, unknown kinds
};

// An input the answer was computed from (kept in memory only).
struct AnswerInput {
    std::string name;
    std::string unit;
    double value = 0.0;  // NaN for an input that is not a number
    std::string text;    // the text of an input read as text; empty for numbers
};

// Fields in the order of the JSON form; inputs_used is never written.
struct EngineAnswer {
    std::string outcome;
    std::string message;
    std::optional<double> value;
    std::optional<std::string> unit;
    std::optional<std::string> solved_for;
    std::vector<std::pair<std::string, double>> si;
    std::vector<AnswerValue> values;
    std::optional<std::string> target;
    std::string phrase;
    std::vector<std::string> assumptions;
    std::string name;
    std::string equation;
    std::vector<AnswerInput> inputs_used;
};

// An answer carrying only the outcome and the message.
EngineAnswer answer_with_outcome(std::string_view outcome, std::string message);

EngineAnswer clone_answer(const EngineAnswer& answer);

// The display text of the named value: yes/no, a number to 6 significant
// digits, a string as it is, arrays and objects as compact JSON; nothing for
// null, an unreadable or non-finite number, or a name not in the list.
std::optional<std::string> input_display_text(const std::vector<AnswerValue>& values,
                                              std::string_view name);

// ---------------------------------------------------------------------------
// [SECTION] JSON form
// ---------------------------------------------------------------------------

// Compact, members in the order outcome, message, value, unit (always
// written), then solved_for, si, values, target, phrase, assumptions, name,
// equation (left out when absent or empty).
std::string answer_to_json(const EngineAnswer& answer);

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
